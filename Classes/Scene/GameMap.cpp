#include "Classes/Scene/GameMap.h"

#include <cfloat>
#include <cmath>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/Logic/Message/GameLogicProtocol.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Scene/Animation/BaseAnimation.h"
#include "Classes/Scene/BulletThread.h"
#include "Classes/Scene/Effect/ParticleEffect.h"
#include "Classes/Scene/NPC.h"
#include "Classes/Scene/NpcMessageAnalysis.h"
#include "Classes/Scene/NpcMgr.h"
#include "Classes/Scene/SceneEvents.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"
#include "engine/skeleton/SkeletonDataCache.h"

using zef::logic::message::BaseMessage;
using zef::logic::message::TimeLineMessage;

std::map<int, TiXmlElement*> GameMap::m_mapParticleEffect;

namespace {
// Tags of the battle nodes in MidLayer.
constexpr int kLivingTagOffset = 200;
}  // namespace

GameMap::GameMap() {
  Layer::init();
  scaleToMax(this);
  m_npcTimeLineDic = engine::Dictionary::create();
  m_npcTimeLineDic->retain();
  m_pendingBullets = engine::Array::create();
  m_pendingBullets->retain();
  m_waitingEffects = engine::Array::create();
  m_waitingEffects->retain();
  m_activeEffects = engine::Array::create();
  m_activeEffects->retain();
  m_bulletPool = engine::Array::create();
  m_bulletPool->retain();
}

GameMap::~GameMap() {
  clearListenersOnUs();
  ENGINE_SAFE_RELEASE_NULL(m_TimeLineQueue);
  ENGINE_SAFE_RELEASE_NULL(m_pendingBullets);
  dropEffects(m_activeEffects);
  dropEffects(m_waitingEffects);
  ENGINE_SAFE_RELEASE_NULL(m_bulletPool);
  ENGINE_SAFE_RELEASE_NULL(m_npcTimeLineDic);
  deleteMessage();
  NpcMgr::sharedNpcMgr()->removeALL();
  engine::SkeletonDataCache::getInstance()->purge();
  std::vector<zef::ue::NpcMessageAnalysis*> players;
  players.swap(m_npcAnalysisPool);
  for (zef::ue::NpcMessageAnalysis* player : players) player->release();
}

GameMap* GameMap::create() {
  auto* layer = new GameMap();
  layer->autorelease();
  return layer;
}

bool GameMap::init(engine::Dictionary* dictionary) {
  (void)dictionary;
  m_isFallDown = false;
  m_cameraFallowBombId = -1;
  m_camereaFlowLiving = -1;
  setIsWattingTokenPass(false);
  setTouchEnabled(true);
  return false;
}

bool GameMap::isUsOrOurPlayer(const engine::Ref* target) const {
  if (target == nullptr) return false;
  if (target == this) return true;
  for (const zef::ue::NpcMessageAnalysis* player : m_npcAnalysisPool) {
    if (target == player) return true;
  }
  return false;
}

void GameMap::clearListenersOnUs() {
  NpcMgr::sharedNpcMgr()->forEach([this](NPC* npc) {
    if (isUsOrOurPlayer(npc->getListener())) npc->setActionCompleteListener(nullptr, nullptr);
  });
  engine::Layer* mid = getMidLayer();
  if (mid == nullptr) return;
  for (engine::Node* child : mid->getChildren()) {
    if (auto* npc = dynamic_cast<NPC*>(child)) {
      if (isUsOrOurPlayer(npc->getListener())) npc->setActionCompleteListener(nullptr, nullptr);
    } else if (auto* animation = dynamic_cast<BaseAnimation*>(child)) {
      if (isUsOrOurPlayer(animation->getListenerTarget())) animation->setListener(nullptr, nullptr);
    }
  }
}

void GameMap::dropEffects(engine::Array*& effects) {
  if (effects == nullptr) return;
  for (unsigned int i = 0; i < effects->count(); ++i) {
    if (auto* effect = dynamic_cast<ParticleEffect*>(effects->objectAtIndex(i))) effect->removeFromParent();
  }
  ENGINE_SAFE_RELEASE_NULL(effects);
}

zef::logic::GameLogicProtocol* GameMap::getGameLogicProtocol() { return m_GameLogicProtocol.get(); }

void GameMap::setGameLogicProtocol(zef::logic::GameLogicProtocol* protocol) {
  m_GameLogicProtocol.reset(protocol);
}

void GameMap::setTimeLineQueue(engine::Dictionary* queue) {
  if (queue == m_TimeLineQueue) return;
  ENGINE_SAFE_RETAIN(queue);
  ENGINE_SAFE_RELEASE(m_TimeLineQueue);
  m_TimeLineQueue = queue;
}

zef::ue::BulletThread* GameMap::getBulletInPool(int bulletId) {
  if (m_bulletPool == nullptr) return nullptr;
  for (unsigned int i = 0; i < m_bulletPool->count(); ++i) {
    auto* player = dynamic_cast<zef::ue::BulletThread*>(m_bulletPool->objectAtIndex(i));
    if (player == nullptr) break;
    if (player->getBulletID() == bulletId) return player;
  }
  return nullptr;
}

zef::ue::NpcMessageAnalysis* GameMap::getNpcMsgAnalysisInPool() {
  for (zef::ue::NpcMessageAnalysis* player : m_npcAnalysisPool) {
    if (player->getNpcId() == -1) return player;
  }
  return nullptr;
}

void GameMap::addNpcAnalysis(zef::ue::NpcMessageAnalysis* player) {
  if (player == nullptr) return;
  player->retain();
  m_npcAnalysisPool.push_back(player);
}

void GameMap::registerWithTouchDispatcher() {
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 100, false);
}

bool GameMap::touchBegan(engine::Touch* touch, engine::Event* event) {
  (void)touch;
  (void)event;
  return false;
}

void GameMap::touchMoved(engine::Touch* touch, engine::Event* event) {
  (void)touch;
  (void)event;
}

void GameMap::touchEnded(engine::Touch* touch, engine::Event* event) {
  (void)touch;
  (void)event;
}

void GameMap::touchCancelled(engine::Touch* touch, engine::Event* event) {
  (void)touch;
  (void)event;
}

void GameMap::afterAIFALL(engine::Node* node) {
  (void)node;
  m_isFallDown = false;
}

void GameMap::afterNpcFall(engine::Node* node) {
  auto* npc = dynamic_cast<NPC*>(node);
  if (npc == nullptr) {
    engine::log("GameMap::afterNpcFall: not a monster node");
    return;
  }
  npc->call("fallDown");
}

void GameMap::moveCameraToPos(const engine::Point& point, float time) {
  // Whole seconds: the scripts rely on the truncation.
  const int milliseconds = scene::saturatingInt(time * 1000.0f);
  engine::LuaValueDict table;
  table["x"] = engine::LuaValue::floatValue(point.x);
  table["y"] = engine::LuaValue::floatValue(point.y);
  table["t"] = engine::LuaValue::intValue(milliseconds / 1000);
  zef::net::XClient::sharedClient()->executeScriptHandler("game.battle.moveCameraToPos",
                                                          engine::LuaValue::dictValue(table));
}

engine::Node* GameMap::getPlayerNode(int livingId) {
  engine::Layer* mid = getMidLayer();
  if (mid == nullptr) return nullptr;
  return mid->getChildByTag(livingId + kLivingTagOffset);
}

engine::Point GameMap::getPlayerPostion(int livingId) {
  engine::Node* node = getPlayerNode(livingId);
  if (node == nullptr) return engine::Point{0, 0};
  engine::Point position = node->getPosition();
  if (auto* npc = dynamic_cast<NPC*>(node)) {
    node->retain();  // the script may take the node out meanwhile
    const float height = npc->getHotHeight();
    node->release();
    position.y = static_cast<float>(static_cast<double>(position.y) + 0.8 * height);
  }
  return position;
}

void GameMap::setCameraToPlayer(int livingId, float time) {
  if (livingId == -1) return;
  const engine::Point p = getPlayerPostion(livingId);
  if (std::fabs(p.x) <= FLT_EPSILON && std::fabs(p.y) <= FLT_EPSILON) return;
  if (p.y > 5000) return;
  moveCameraToPos(p, time);
}

void GameMap::onNirvanaAnimationOver(BaseAnimation* animation, int index, bool finished) {
  (void)animation;
  (void)index;
  (void)finished;
}

void GameMap::addPlayer(const engine::Point& point, int id) {
  (void)point;
  (void)id;
}

void GameMap::addPlayer(const engine::Point& point, int id, const std::string& name, bool a, bool b,
                        int c) {
  (void)point;
  (void)id;
  (void)name;
  (void)a;
  (void)b;
  (void)c;
}

void GameMap::DigHole(engine::Sprite* fore, engine::Sprite* hole, engine::Sprite* rim,
                      const engine::Point& point) {
  (void)fore;
  (void)hole;
  (void)rim;
  (void)point;
}

void GameMap::maskFore(engine::Sprite* fore, engine::Sprite* mask, const engine::Point& point) {
  (void)fore;
  (void)mask;
  (void)point;
}

void GameMap::maskForeBorder(engine::Sprite* fore, engine::Sprite* mask, const engine::Point& point) {
  (void)fore;
  (void)mask;
  (void)point;
}

engine::Sprite* GameMap::createMask(engine::Sprite* brush, engine::Sprite* fore,
                                    const engine::Point& point) {
  (void)brush;
  (void)fore;
  (void)point;
  return nullptr;
}

void GameMap::keep(BaseMessage* message) {
  if (message == nullptr) return;
  for (const KeptMessage& kept : m_keptMessages) {
    if (kept.message == message && BaseMessage::isAlive(message, kept.id)) return;
  }
  m_keptMessages.push_back({message, message->getID()});
}

void GameMap::addMessage(BaseMessage* message, bool flag) {
  (void)flag;
  if (message == nullptr) return;
  switch (message->m_MessageType) {
    case BaseMessage::TIMELINE:
    case BaseMessage::AI_TIMELINE:
    case BaseMessage::NPC_TIMELINE: {
      auto* line = dynamic_cast<TimeLineMessage*>(message);
      if (line == nullptr) {
        engine::log("GameMap::addMessage: a line type without a line, kept as a message");
        break;
      }
      m_currentTimeLine = line;
      m_currentTimeLineId = line->getID();
      keep(line);
      keepLineEntries(line);
      return;
    }
    default:
      break;
  }
  keep(message);
}

void GameMap::keepLineEntries(TimeLineMessage* line) {
  for (BaseMessage* entry : line->m_MessageList) {
    // an entry the scripts destroyed meanwhile is not read
    if (!BaseMessage::isAlive(entry)) continue;
    keep(entry);
    // a fall carries the living's state report made for it
    auto* fall = dynamic_cast<zef::logic::message::FallMessage*>(entry);
    if (fall != nullptr && BaseMessage::isAlive(fall->m_msg)) keep(fall->m_msg);
  }
}

void GameMap::deleteMessage() {
  // reports recorded into the line after it was handed over (the closing report of a turn)
  // belong to the replayed line too
  if (m_currentTimeLine != nullptr && BaseMessage::isAlive(m_currentTimeLine, m_currentTimeLineId)) {
    keepLineEntries(m_currentTimeLine);
  }
  std::vector<KeptMessage> kept;
  kept.swap(m_keptMessages);
  m_currentTimeLine = nullptr;
  for (const KeptMessage& entry : kept) {
    if (BaseMessage::isAlive(entry.message, entry.id)) entry.message->release();
  }
}

void GameMap::passToken(float delay) {
  deleteMessage();
  engine::NotificationCenter::getInstance()->postNotification("kNotiBattleTimeLineAnalysisEnd");
  auto* token = new zef::logic::message::TokenMessage();
  token->m_MessageType = BaseMessage::TOKEN_PASS;
  token->m_IsPass = delay < 0;
  token->m_isControl = false;
  token->m_isNpc = false;
  zef::logic::GameLogicProtocol* protocol = getGameLogicProtocol();
  if (protocol != nullptr) {
    protocol->sendMessageFromClient(token);  // consumes the token
  } else {
    engine::log("GameMap::passToken: no logic protocol (none set, or destroyed), the token is dropped");
    token->release();
  }
  engine::log("TOKEN_PASS~");
}

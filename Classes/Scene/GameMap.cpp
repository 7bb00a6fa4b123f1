/*
 * Runs the battle layer's set-up and teardown, its ownership of messages and the end of a turn.
 * Kept messages are stored as a pointer plus engine id in m_keptMessages, and m_keptIndex maps
 * each address to its slot, so the two must change together. Scripts may destroy a message
 * meanwhile, so isAlive is asked before a stored pointer is read. At the end of a turn passToken
 * stops what has not started, lets deleteMessage free what heldMessages does not report as still
 * playing, and then notifies and sends the token.
 */
#include "Classes/Scene/GameMap.h"

#include <cfloat>
#include <cmath>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/Logic/Message/GameLogicProtocol.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Scene/Animation/BaseAnimation.h"
#include "Classes/Scene/Animation/OpenAnimation.h"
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
  // The containers come from create() autoreleased; the retain after each one is what keeps it for
  // the layer's lifetime, and the destructor gives it back.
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
  // The teardown runs scripts (the monster nodes' "onRemove"). They find the layer gone, not
  // half destroyed: its script value is emptied first, its children leave it (no parent link
  // leads back to it) and the registry empties while the rest of the layer is still whole.
  forgetScriptValue();
  // Has to run while m_npcAnalysisPool is still filled, because isUsOrOurPlayer recognises our
  // players by searching that pool.
  clearListenersOnUs();
  // the opening titles report to our players: they go with us
  std::vector<engine::WeakHandle<engine::Node>> titles;
  // The member is emptied before any title is removed, so code that runs during a removal cannot
  // change the list being walked. The handles are weak: a title already destroyed reads as null
  // and is skipped.
  titles.swap(m_openAnimations);
  for (const engine::WeakHandle<engine::Node>& handle : titles) {
    engine::Node* title = handle.get();
    if (title == nullptr) continue;
    if (auto* opening = dynamic_cast<OpenAnimation*>(title)) opening->setListener(nullptr, nullptr);
    title->removeFromParentAndCleanup(true);
  }
  // A player that somebody else still retains can outlive the layer, so its link back is cut
  // before the children are removed.
  for (engine::Node* child : getChildren()) {
    if (auto* bullet = dynamic_cast<zef::ue::BulletThread*>(child)) bullet->setGameMap(nullptr);
    if (auto* player = dynamic_cast<zef::ue::NpcMessageAnalysis*>(child)) player->setGameMap(nullptr);
  }
  // Pooled players need not be children of the layer, so the pool gets a pass of its own.
  for (zef::ue::NpcMessageAnalysis* player : m_npcAnalysisPool) player->setGameMap(nullptr);
  // as the engine layer's teardown would, without cleanup
  removeAllChildrenWithCleanup(false);
  NpcMgr::sharedNpcMgr()->removeALL();
  ENGINE_SAFE_RELEASE_NULL(m_TimeLineQueue);
  ENGINE_SAFE_RELEASE_NULL(m_pendingBullets);
  dropEffects(m_activeEffects);
  dropEffects(m_waitingEffects);
  ENGINE_SAFE_RELEASE_NULL(m_bulletPool);
  ENGINE_SAFE_RELEASE_NULL(m_npcTimeLineDic);
  // entries recorded into the current line after it came (the turn's closing report) are ours
  if (m_currentTimeLine != nullptr && BaseMessage::isAlive(m_currentTimeLine, m_currentTimeLineId)) {
    // Walks the entries instead of calling takeOver on the line itself, which would return at once
    // if the line is already kept and so miss late entries. Depth starts at 1 because the line
    // counts as level 0.
    for (BaseMessage* entry : m_currentTimeLine->m_MessageList) takeOver(entry, 1);
  }
  // List and index are emptied first, so nothing looks kept while the releases run. The id is
  // checked again before each release because an earlier one may have destroyed a later entry.
  std::vector<KeptMessage> kept;
  kept.swap(m_keptMessages);
  m_keptIndex.clear();
  for (const KeptMessage& entry : kept) {
    if (BaseMessage::isAlive(entry.message, entry.id)) entry.message->release();
  }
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

// Compares addresses only and never reads through the target, so a listener pointer can be tested
// without touching the object.
bool GameMap::isUsOrOurPlayer(const engine::Ref* target) const {
  if (target == nullptr) return false;
  if (target == this) return true;
  for (const zef::ue::NpcMessageAnalysis* player : m_npcAnalysisPool) {
    if (target == player) return true;
  }
  return false;
}

// Goes through the registry first and then MidLayer, since a monster node may be in only one of
// them and animations are looked for only in MidLayer. Without MidLayer the registry pass still
// happens.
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

// Takes the pointer by reference so that the caller's member ends up null, which makes a second
// call harmless. The emitters are children of another node, so releasing the array alone would
// leave them in the scene.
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
  // The new queue is retained before the old one is released, in case the old one holds the last
  // reference to it.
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
  // Balanced by the release at the end of the destructor.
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
  // Integer division drops the fraction: 2.5 s becomes 2500 ms and t = 2, while 0.5 s gives t = 0.
  table["t"] = engine::LuaValue::intValue(milliseconds / 1000);
  zef::net::XClient::sharedClient()->executeScriptHandler("game.battle.moveCameraToPos",
                                                          engine::LuaValue::dictValue(table));
}

engine::Node* GameMap::getPlayerNode(int livingId) {
  engine::Layer* mid = getMidLayer();
  if (mid == nullptr) return nullptr;
  // Living id 7, for example, is looked up under tag 207.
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
    // With y = 100 and a hot height of 50 the result is 140. The position was copied before the
    // script call, so a move made by that script does not show here.
    position.y = static_cast<float>(static_cast<double>(position.y) + 0.8 * height);
  }
  return position;
}

void GameMap::setCameraToPlayer(int livingId, float time) {
  if (livingId == -1) return;
  const engine::Point p = getPlayerPostion(livingId);
  // (0, 0) is what getPlayerPostion answers when there is no node, so a fighter standing exactly
  // at the origin is skipped as well.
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

// Records the message without retaining it: the layer takes over an existing reference, which is
// released once later. A second entry for the same live message would release it twice, hence the
// lookup first.
void GameMap::keep(BaseMessage* message) {
  if (message == nullptr) return;
  auto found = m_keptIndex.find(message);
  if (found != m_keptIndex.end()) {
    KeptMessage& kept = m_keptMessages[found->second];
    // Same address and same id mean the same message, so the existing record stands.
    if (BaseMessage::isAlive(message, kept.id)) return;
    kept.id = message->getID();  // a new message where a freed one was
    return;
  }
  // The size read before the push is the slot the new entry will get, so these two lines must stay
  // in this order.
  m_keptIndex[message] = m_keptMessages.size();
  m_keptMessages.push_back({message, message->getID()});
}

// Keeps this one message only; unlike takeOver it does not follow the entries inside it.
void GameMap::adoptMessage(BaseMessage* message) {
  if (message == nullptr || !BaseMessage::isAlive(message)) return;
  keep(message);
}

// Comparing the stored id makes a new message at a freed message's address count as not kept until
// keep refreshes the record.
bool GameMap::isKept(const BaseMessage* message) const {
  auto found = m_keptIndex.find(message);
  return found != m_keptIndex.end() && BaseMessage::isAlive(message, m_keptMessages[found->second].id);
}

namespace {
// Sub-lines nest only a few levels (monster turn, sub-timeline, attack record, shell record).
constexpr int kMaxReachDepth = 16;

// Visits one level only; the callers recurse. A message may match more than one of the casts, and
// the callback can receive null, so it has to check. It must not change the line's list, which is
// being iterated.
template <typename F>
void forEachReachable(BaseMessage* message, F&& f) {
  if (auto* line = dynamic_cast<TimeLineMessage*>(message)) {
    for (BaseMessage* entry : line->m_MessageList) f(entry);
  }
  if (auto* born = dynamic_cast<zef::logic::message::CreateNPCMessage*>(message)) f(born->m_afterBorn);
  if (auto* fall = dynamic_cast<zef::logic::message::FallMessage*>(message)) f(fall->m_msg);
}
}  // namespace

void GameMap::takeOver(BaseMessage* message, int depth) {
  // an entry the scripts destroyed meanwhile is not read
  if (message == nullptr || !BaseMessage::isAlive(message)) return;
  if (isKept(message)) return;  // seen already (also ends a cycle)
  // Recorded before its entries are visited, which is what lets the check above stop a cycle.
  keep(message);
  // A message at level 16 is itself kept; only the entries below it are left out.
  if (depth >= kMaxReachDepth) {
    engine::log("GameMap: messages nested deeper than %d levels are not taken over", kMaxReachDepth);
    return;
  }
  forEachReachable(message, [this, depth](BaseMessage* entry) { takeOver(entry, depth + 1); });
}

// The result set doubles as the visited set: a failed insert means the message was reached before,
// which ends cycles and shared branches. A message at the depth limit is still added, but its
// entries are not.
void GameMap::collectReachable(BaseMessage* message, int depth, std::set<const BaseMessage*>& held) {
  if (message == nullptr || !BaseMessage::isAlive(message)) return;
  if (!held.insert(message).second || depth >= kMaxReachDepth) return;
  forEachReachable(message, [&held, depth](BaseMessage* entry) { collectReachable(entry, depth + 1, held); });
}

// The id check comes first because the line may have been destroyed, and its type and list must
// not be read then. A line whose list is empty counts as played out.
bool GameMap::shotStillPlaying() const {
  if (m_currentTimeLine == nullptr || !BaseMessage::isAlive(m_currentTimeLine, m_currentTimeLineId)) return false;
  const unsigned int type = m_currentTimeLine->m_MessageType;
  if (type != BaseMessage::TIMELINE && type != BaseMessage::AI_TIMELINE) return false;
  return !m_currentTimeLine->m_MessageList.empty();
}

// Computed afresh from the layer's children on each call. Bullet players not started and monster
// players with NpcId -1 hold nothing, so messages only they refer to can be freed.
std::set<const BaseMessage*> GameMap::heldMessages() const {
  std::set<const BaseMessage*> held;
  if (shotStillPlaying()) collectReachable(m_currentTimeLine, 0, held);
  for (engine::Node* child : getChildren()) {
    if (auto* bullet = dynamic_cast<zef::ue::BulletThread*>(child)) {
      if (!bullet->isStarted()) continue;
      for (BaseMessage* message : bullet->getMessageList()) collectReachable(message, 0, held);
    } else if (auto* player = dynamic_cast<zef::ue::NpcMessageAnalysis*>(child)) {
      if (player->getNpcId() == -1) continue;
      collectReachable(player->getTimeMessage(), 0, held);
    }
  }
  return held;
}

// Splits the kept messages into those still played and those to free. With A, B and C kept, A the
// finished current line and B held by a started bullet, the result is m_keptMessages = [B] with
// index 0, m_currentTimeLine null, and A and C released.
void GameMap::deleteMessage() {
  if (m_currentTimeLine != nullptr && BaseMessage::isAlive(m_currentTimeLine, m_currentTimeLineId)) {
    // Entries added since the line was taken over are picked up here, so they are freed with the
    // rest or stay kept if still played.
    for (BaseMessage* entry : m_currentTimeLine->m_MessageList) takeOver(entry, 1);
  }
  const std::set<const BaseMessage*> held = heldMessages();
  std::vector<KeptMessage> kept;
  kept.swap(m_keptMessages);
  m_keptIndex.clear();
  // Cleared before any release, so the member does not point at a freed line while releases run.
  if (held.count(m_currentTimeLine) == 0) m_currentTimeLine = nullptr;
  std::vector<KeptMessage> freeing;
  for (const KeptMessage& entry : kept) {
    if (!BaseMessage::isAlive(entry.message, entry.id)) continue;
    if (held.count(entry.message) != 0) {
      // The list is rebuilt from empty, so old slots no longer apply and each survivor gets a new
      // index.
      m_keptIndex[entry.message] = m_keptMessages.size();
      m_keptMessages.push_back(entry);  // still played: freed later
    } else {
      // Releases wait until the lists are complete, so code run by a destructor finds a consistent
      // record of what is kept.
      freeing.push_back(entry);
    }
  }
  // each once, and only while alive: freeing one may free another (a retained holder)
  for (const KeptMessage& entry : freeing) {
    if (BaseMessage::isAlive(entry.message, entry.id)) entry.message->release();
  }
}

void GameMap::passToken(float delay) {
  retain();  // the scripts that receive the token may drop the layer
  // Cancels the pending repeat before deciding on a new one, so at most one timer is armed. Once
  // afterAIFALL has cleared the flag, the next tick still sends a token but arms nothing further.
  unschedule(schedule_selector(GameMap::passToken));
  if (m_isFallDown) schedule(schedule_selector(GameMap::passToken), 1.0f);
  // players never started: stopped, and out of the pool and the layer (a later bullet of the
  // same id must not join a stale player)
  if (m_bulletPool != nullptr) {
    std::vector<zef::ue::BulletThread*> unstarted;
    for (unsigned int i = 0; i < m_bulletPool->count(); ++i) {
      auto* player = dynamic_cast<zef::ue::BulletThread*>(m_bulletPool->objectAtIndex(i));
      if (player == nullptr) break;
      player->stop();
      unstarted.push_back(player);
    }
    for (zef::ue::BulletThread* player : unstarted) {
      // Detaches only players whose parent is this layer; the others just leave the pool.
      if (player->getParent() == this) player->removeFromParentAndCleanup(true);
    }
    // The local vector holds plain pointers, and the pool's references keep them valid during the
    // loop above, so the pool is emptied last.
    m_bulletPool->removeAllObjects();
  }
  // shells not started yet stay so: their records' messages are freed below
  for (unsigned int n = numberOfRunningActions(); n > 0 && getActionByTag(kShellStartActionTag) != nullptr; --n) {
    // Several shells can wait under this one tag, so the stop is repeated until none is found. The
    // number of running actions taken at the start bounds the loop.
    stopActionByTag(kShellStartActionTag);
  }
  if (shotStillPlaying()) m_shotTokenPassed = true;
  // Comes after the stops above: a waiting shell start would otherwise fire on a record whose
  // messages are gone.
  deleteMessage();
  m_isTimeLineMsg = false;
  // Posted when the turn's messages are already freed and m_isTimeLineMsg is false, but before the
  // token is sent.
  engine::NotificationCenter::getInstance()->postNotification("kNotiBattleTimeLineAnalysisEnd");
  auto* token = new zef::logic::message::TokenMessage();
  token->m_MessageType = BaseMessage::TOKEN_PASS;
  token->m_MessageSenderID = -1;
  token->m_TimesTamp = -1;
  token->m_BombId = -1;
  token->m_isUIShowDefaultRight = false;
  token->m_isActivate = true;
  // A call with -1 gives true and one with 0 gives false. A timer tick passes the elapsed seconds,
  // so a repeated pass gives false.
  token->m_IsPass = delay < 0;
  token->m_isControl = false;
  token->m_isNpc = false;
  zef::logic::GameLogicProtocol* protocol = getGameLogicProtocol();
  if (protocol != nullptr) {
    protocol->sendMessageFromClient(token);  // consumes the token
  } else {
    engine::log("GameMap::passToken: no logic protocol (none set, or destroyed), the token is dropped");
    // Nobody took the token over in this branch, so the reference from new is given back here.
    token->release();
  }
  engine::log("TOKEN_PASS~");
  // Balances the retain at the top and may destroy the layer, so no member may be used after it.
  release();
}

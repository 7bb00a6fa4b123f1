// The battle layer's message dispatch: the entry every battle message passes, the types that
// are not monster types, and the explosion hand-off.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Classes/App/Platform/CGameSoundSystem.h"
#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Scene/Animation/BloodAnimation.h"
#include "Classes/Scene/Animation/BombBombAnimation.h"
#include "Classes/Scene/Animation/BulletAnimation.h"
#include "Classes/Scene/Animation/DamageBonusAnimation.h"
#include "Classes/Scene/Animation/OpenAnimation.h"
#include "Classes/Scene/BulletThread.h"
#include "Classes/Scene/Effect/ParticleEffect.h"
#include "Classes/Scene/GameMap.h"
#include "Classes/Scene/GameMapMessageCheck.h"
#include "Classes/Scene/NPC.h"
#include "Classes/Scene/NpcMessageAnalysis.h"
#include "Classes/net/XClient.h"
#include "engine/actions/CallFuncO.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/lua/LuaValue.h"
#include "engine/scene/Scene.h"

using zef::logic::message::BaseMessage;
using zef::logic::message::BombInfoMessage;
using zef::logic::message::BombPointMessage;
using zef::logic::message::TimeLineMessage;

namespace {
// Tags are built from a bullet id, so bullet 7 has effect tag 407 and bullet tag 3307. The monster
// dispatch repeats these offsets in its own unnamed namespace; both sets must stay equal, because
// shells made there are found again here by tag.
constexpr int kEffectTagOffset = 400;
constexpr int kBulletTagOffset = 3300;
constexpr int kBoxTagOffset = 5000;
constexpr int kNumberZOrder = 3000;
// The size of the damage-bonus group of the current turn.
int s_damageBonusTotal = 0;

void sendEvent(const char* name, const engine::LuaValueDict& table) {
  zef::net::XClient::sharedClient()->executeScriptHandler(name, engine::LuaValue::dictValue(table));
}
}  // namespace

// The handle is read again after the message is handled, so the caller learns whether the layer
// outlived it. The message is retained before addMessage makes its null check, so it must not be
// null here.
bool GameMap::addMessageHeld(const engine::WeakHandle<GameMap>& layer, BaseMessage* message) {
  GameMap* target = layer.get();
  if (target == nullptr) return false;
  message->retain();
  target->addMessage(message, false);
  message->release();
  return layer.get() != nullptr;
}

void GameMap::addMessage(BaseMessage* message, bool flag) {
  (void)flag;
  if (message == nullptr) return;
  // a message the scripts deleted while it waited is not handed to them again, nor read
  if (!BaseMessage::isAlive(message)) {
    engine::log("GameMap::addMessage: the message was deleted; skipped");
    return;
  }
  // any script call below may drop the layer or MidLayer: both are held while one message is
  // handled
  retain();
  // The layer is read once and kept in a local, so the release at the end matches this retain even
  // if getMidLayer() would by then return another layer.
  engine::Layer* mid = getMidLayer();
  ENGINE_SAFE_RETAIN(mid);
  {
    engine::LuaValueDict table;
    table["message"] = engine::LuaValue::objectValue(message, "BaseMessage");
    // Scripts see a message before the layer acts on it. They may delete it during this call,
    // which is why it is tested again before dispatch.
    sendEvent("gamemap.addMessage", table);
  }
  // the scripts the dispatch calls (monster methods, camera and resource events) may delete
  // the message: it is held while it is acted out
  if (BaseMessage::isAlive(message)) {
    message->retain();
    dispatch(message);
    message->release();
  }
  ENGINE_SAFE_RELEASE(mid);
  // This may drop the last reference to the layer, so no member may be touched after it.
  release();
}

// The monster range is tested first, so the switch sees only types outside it. The test relies on
// the enum keeping the monster types in one unbroken run between its two end values. Types with no
// case are ignored.
void GameMap::dispatch(BaseMessage* message) {
  const unsigned int type = message->m_MessageType;
  if (type >= BaseMessage::NPC_TIMELINE && type <= BaseMessage::NPC_TIMELINE_ACTIVATE) {
    dispatchNpc(message);
    return;
  }
  switch (type) {
    case BaseMessage::FALL:
    case BaseMessage::ADD_PLAYER:
    case BaseMessage::DEATH:
    case BaseMessage::ATTACK:
    case BaseMessage::UPDATE_PLAYER:
    case BaseMessage::BUFFER_UNIQUESKILL:
    case BaseMessage::BUFFER_GUIDE_LINE:
    case BaseMessage::USE_PROPS_STATUS:
    case BaseMessage::SHOW_TWO_TEAM:
      keep(message);
      break;
    case BaseMessage::TIMELINE:
    case BaseMessage::AI_TIMELINE: {
      auto* line = scene::messageAs<TimeLineMessage>(message, "a timeline");
      if (line == nullptr) return;
      // The plain pointer is stored together with the timeline's id. Later readers, such as
      // damageBonus, check both before they use it, since the timeline can be deleted meanwhile.
      m_currentTimeLine = line;
      m_currentTimeLineId = line->getID();
      m_shotTokenPassed = false;
      m_isTimeLineMsg = true;
      takeOver(line, 0);
      // Both timeline types share the steps above; the early bomb creation is for TIMELINE alone.
      if (type == BaseMessage::TIMELINE) preCreateBomb();
      break;
    }
    case BaseMessage::TOKEN_PASS:
      turnStart(message);
      break;
    case BaseMessage::NPC_BOMB_CREATE:
    case BaseMessage::BOMB_CREATE:
      shellCreation(message);
      break;
    case BaseMessage::NPC_BOMB_BOMB:
      npcShellBomb(message);
      break;
    case BaseMessage::BOMB_MOVE:
      shellFlight(message);
      break;
    case BaseMessage::BOMB_BOMB:
      shellBomb(message);
      break;
    case BaseMessage::BOMB_OUTSIDE:
      shellOutside(message);
      break;
    case BaseMessage::DAMAGE_BONUS_TYPE:
      damageBonus(message);
      break;
    case BaseMessage::CameraMove:
      cameraMove(message);
      break;
    case BaseMessage::BoxInfo:
      boxInfo(message);
      break;
    case BaseMessage::TheOpeningAnimation:
      openingAnimation(message);
      break;
    case BaseMessage::PLAYER_ADD_BLOOD:
      playerAddBlood(message);
      break;
    case BaseMessage::ADD_REDUCE_BLOOD:
      addReduceBlood(message);
      break;
    default:
      break;
  }
}

void GameMap::turnStart(BaseMessage* message) {
  // -1 means that no bullet holds the camera. shellFlight lets a bullet claim the camera only from
  // this state, so a value left from the last turn would block the new turn's shells.
  m_cameraFallowBombId = -1;
  setCurrentPlayerID(message->m_MessageSenderID);
  m_damageBonusCount = 0;
  m_hasCreateBomb = false;
  m_isDragMap = false;
  m_camereaFlowLiving = -1;
  // bullets never shown and effects never started leave MidLayer too: a later bullet of the
  // same id must not find the stale one by its tag
  while (m_pendingBullets->count() > 0) {
    engine::Ref* object = m_pendingBullets->objectAtIndex(0);
    // Removal from the array may drop the last reference, and the bullet must still exist to be
    // taken off its parent afterwards.
    object->retain();
    m_pendingBullets->removeObjectAtIndex(0);
    if (auto* bullet = dynamic_cast<BulletAnimation*>(object)) bullet->removeFromParentAndCleanup(true);
    object->release();
  }
  while (m_waitingEffects->count() > 0) {
    // The effect leaves its parent while the array still holds it, so this loop needs no extra
    // retain.
    if (auto* effect = dynamic_cast<ParticleEffect*>(m_waitingEffects->objectAtIndex(0))) effect->removeFromParent();
    m_waitingEffects->removeObjectAtIndex(0);
  }
  keep(message);
}

// Puts a node under MidLayer whatever its present parent. The tag is set first because the reorder
// path does not go through addChild, which would otherwise set it.
void GameMap::putInMid(engine::Node* node, int zOrder, int tag) {
  engine::Layer* mid = getMidLayer();
  if (mid == nullptr || node == nullptr) return;
  node->setTag(tag);
  if (node->getParent() == mid) {
    mid->reorderChild(node, zOrder);
    return;
  }
  // Between leaving the old parent and joining MidLayer no parent holds the node, so this
  // reference keeps it alive. It is detached without cleanup because it is only moving.
  node->retain();
  if (node->getParent() != nullptr) node->removeFromParentAndCleanup(false);
  mid->addChild(node, zOrder, tag);
  node->release();
}

// Serves player and monster shells. Both get a hidden bullet and, if a granule id is given, a
// waiting effect; only a player's shell goes on to the drag flag, keeping the message and the
// launch sound.
void GameMap::shellCreation(BaseMessage* message) {
  auto* info = scene::messageAs<BombInfoMessage>(message, "a shell creation");
  if (info == nullptr) return;
  engine::Layer* mid = getMidLayer();
  if (mid == nullptr) {
    engine::log("GameMap: a shell without MidLayer is not created");
    return;
  }
  const bool player = info->m_MessageType == BaseMessage::BOMB_CREATE;
  const int bulletId = info->m_BombId;
  if (info->m_granuleID != 0) {
    auto* effect = new ParticleEffect();
    const bool loaded = effect->Init(mid, info->m_granuleID, m_mapParticleEffect);
    // An effect that fails to load is dropped for a player's shell but still queued for a
    // monster's.
    if (loaded || !player) {
      effect->setPosition(info->m_pos);
      effect->setTag(bulletId + kEffectTagOffset);
      effect->Reset(engine::Point{-100, -100});
      m_waitingEffects->addObject(effect);
    } else {
      effect->removeFromParent();
    }
    effect->release();
  }
  auto* bullet = new BulletAnimation(info->m_bomdResourceId);
  // This id is read back later: shellFlight tests it for 3 and bombBomb sends it to the scripts. A
  // monster's bullet is not given one here.
  if (player) bullet->setBombId(info->m_bomdResourceId);
  bullet->setTag(bulletId + kBulletTagOffset);
  bullet->setRotation(info->m_angle);
  bullet->setRotate(info->m_isRotate);
  if (player) bullet->setisRight(!info->m_isRight);
  // The bullet starts at the sender's position, while its effect was placed at the message's own
  // point.
  bullet->setPosition(getPlayerPostion(info->m_MessageSenderID));
  // The z order equals the tag, so bullet 7 is drawn at 3307, above the blood numbers at 3000.
  mid->addChild(bullet, bulletId + kBulletTagOffset, bulletId + kBulletTagOffset);
  bullet->setVisible(false);
  m_pendingBullets->addObject(bullet);
  bullet->release();
  if (!player) return;
  unschedule(schedule_selector(GameMap::analysisTimeLine3));
  // Only the first shell of a turn cancels a map drag. If the player drags again during a volley,
  // later shells leave the drag alone; turnStart rearms the flag.
  if (!m_hasCreateBomb) {
    m_isDragMap = false;
    m_hasCreateBomb = true;
  }
  keep(message);
  std::string voice = info->m_LaunchVoice;
  if (!voice.empty()) SpecifyTheSuffix(voice, ".mp3");
  CGameSoundSystem::SharedIntance()->PlayEffect("bgm/bomb/" + voice, false);
}

// Moves a bullet one point along its track and turns it, its started effects and, if allowed, the
// camera to match. If the bullet has already left MidLayer the message is dropped without being
// kept.
void GameMap::shellFlight(BaseMessage* message) {
  auto* point = scene::messageAs<BombPointMessage>(message, "a shell move");
  if (point == nullptr) return;
  engine::Layer* mid = getMidLayer();
  if (mid == nullptr) return;
  const int bulletId = point->m_BombId;
  auto* bullet = dynamic_cast<BulletAnimation*>(mid->getChildByTag(bulletId + kBulletTagOffset));
  if (bullet == nullptr) return;
  // The script event below may take the bullet off MidLayer, so it is held until its last use.
  bullet->retain();
  if (bullet->getBombId() == 3) {
    engine::Node* shooter = getPlayerNode(getCurrentPlayerID());
    if (shooter != nullptr && !shooter->isVisible()) bullet->setVisible(false);
  }
  {
    engine::Array* list = engine::Array::create();
    engine::LuaValueDict table;
    table["id"] = engine::LuaValue::intValue(getCurrentPlayerID());
    table["list"] = engine::LuaValue::objectValue(list, "Array");
    sendEvent("game.getLivingById", table);
  }
  const engine::Point from = bullet->getPosition();
  const engine::Point to = point->m_Track;
  // atan2 gets x before y, so 0 degrees points along +y and 90 along +x. A step from (0,0) to
  // (10,0) gives heading 90 and a bullet rotation of 0; a step to (-10,0) gives -90 and -180. A
  // step of no length gives heading 0.
  const float heading = static_cast<float>(
      static_cast<double>(std::atan2(to.x - from.x, to.y - from.y) * 180.0f) / 3.141592653589793);
  bullet->setIsGoLeft(heading < 0);
  if (!m_isDragMap) {
    if (m_cameraFallowBombId == bulletId) {
      m_lastCameraPos = to;
      moveCameraToPos(to, 0.03f);
    }
    // A free camera is claimed by the first bullet whose next point lies less than 50 from the
    // last camera position. From (100,100), the point (130,140) is exactly 50 away and does not
    // claim it.
    if (m_cameraFallowBombId == -1 && m_lastCameraPos.getDistance(to) < 50.0f) {
      m_lastCameraPos = to;
      moveCameraToPos(to, 0.03f);
      m_cameraFallowBombId = bulletId;
    }
  }
  bullet->setRotation(heading - 90.0f);
  bullet->setPosition(to);
  // Only started effects are moved; those still in m_waitingEffects stay where they were placed.
  for (unsigned int i = 0; i < m_activeEffects->count(); ++i) {
    auto* effect = dynamic_cast<ParticleEffect*>(m_activeEffects->objectAtIndex(i));
    if (effect == nullptr || effect->getTag() != bulletId + kEffectTagOffset) continue;
    effect->setPosition(to);
    effect->setAngle(heading);
  }
  bullet->release();
  keep(message);
}

// Drops at most one started effect with the bullet's tag. It leaves the loop right after the
// removal, since the indices behind it have shifted. The effect is taken off its parent first,
// while the array still holds it.
void GameMap::removeFirstEffect(int bulletId) {
  for (unsigned int i = 0; i < m_activeEffects->count(); ++i) {
    auto* effect = dynamic_cast<ParticleEffect*>(m_activeEffects->objectAtIndex(i));
    if (effect == nullptr || effect->getTag() != bulletId + kEffectTagOffset) continue;
    effect->removeFromParent();
    m_activeEffects->removeObjectAtIndex(i);
    return;
  }
}

// The explosion has two steps: the bullet slides to the impact point in 0.03 seconds, then
// bombBomb does the rest. Without the bullet there is nothing to run the action, so the hand-off
// does not happen.
void GameMap::shellBomb(BaseMessage* message) {
  auto* info = scene::messageAs<BombInfoMessage>(message, "a shell explosion");
  if (info == nullptr) return;
  engine::Layer* mid = getMidLayer();
  if (mid == nullptr) return;
  auto* bullet = dynamic_cast<BulletAnimation*>(mid->getChildByTag(info->m_BombId + kBulletTagOffset));
  if (bullet == nullptr) return;
  bullet->setRotate(false);
  // the call-back holds the layer and the message while the action lives
  bullet->runAction(engine::Sequence::createWithTwoActions(
      engine::MoveTo::create(0.03f, info->m_pos),
      engine::CallFuncO::create(this, callfuncO_selector(GameMap::bombBomb), info)));
}

void GameMap::bombBomb(engine::Ref* object) {
  auto* info = scene::messageAs<BombInfoMessage>(object, "an explosion hand-off");
  if (info == nullptr) return;
  // This runs from the bullet's own action, which holds the layer and the message. Stopping that
  // action below gives up those references, so both are retained first.
  retain();
  info->retain();
  const int bulletId = info->m_BombId;
  int kind = 0;
  engine::Layer* mid = getMidLayer();
  auto* bullet = mid != nullptr ? dynamic_cast<BulletAnimation*>(mid->getChildByTag(bulletId + kBulletTagOffset))
                                : nullptr;
  if (bullet != nullptr) {
    // Read before Remove(). If no bullet is found the kind stays 0 and the event is still sent.
    kind = bullet->getBombId();
    bullet->setRotate(false);
    bullet->stopAllActions();
    bullet->Remove();
  }
  removeFirstEffect(bulletId);
  if (m_cameraFallowBombId == bulletId) m_cameraFallowBombId = -1;
  {
    engine::LuaValueDict table;
    // The "bulletId" field carries the bullet's bomb id, not the id from which its tag is built.
    table["bulletId"] = engine::LuaValue::intValue(kind);
    table["message"] = engine::LuaValue::objectValue(info, "BombInfoMessage");
    sendEvent("game.bombBomb", table);
  }
  keep(info);
  info->release();
  release();
}

// Unlike a player's shell, a monster's explodes at once, without the slide. The explosion is shown
// even when the bullet is already gone, and its report ends in bombBombedCallBack.
void GameMap::npcShellBomb(BaseMessage* message) {
  auto* info = scene::messageAs<BombInfoMessage>(message, "a monster shell explosion");
  if (info == nullptr) return;
  engine::Layer* mid = getMidLayer();
  if (mid == nullptr) return;
  const int bulletId = info->m_BombId;
  if (auto* bullet = dynamic_cast<BulletAnimation*>(mid->getChildByTag(bulletId + kBulletTagOffset))) {
    bullet->stopAllActions();
    bullet->Remove();
  }
  auto* explosion = new BombBombAnimation(info->m_explodeID, info->m_ExplodeVoice);
  explosion->setScale(2.0f);
  explosion->setPosition(info->m_pos);
  explosion->setListener(this, animation_selector(GameMap::bombBombedCallBack));
  mid->addChild(explosion, bulletId + 2000);
  explosion->Play();
  explosion->release();
  removeFirstEffect(bulletId);
}

void GameMap::bombBombedCallBack(BaseAnimation* animation, int index, bool finished) {
  (void)animation;
  (void)index;
  (void)finished;
  engine::NotificationCenter::getInstance()->postNotification("NPC_ATTACK_OVER");
}

// The bomb id is read from the base class, so no cast is needed. The effect and the camera are
// freed even without MidLayer.
void GameMap::shellOutside(BaseMessage* message) {
  const int bulletId = message->m_BombId;
  engine::Layer* mid = getMidLayer();
  if (mid != nullptr) {
    if (auto* bullet = dynamic_cast<BulletAnimation*>(mid->getChildByTag(bulletId + kBulletTagOffset))) bullet->Remove();
  }
  removeFirstEffect(bulletId);
  if (m_cameraFallowBombId == bulletId) m_cameraFallowBombId = -1;
  keep(message);
}

void GameMap::damageBonus(BaseMessage* message) {
  auto* bonus = scene::messageAs<zef::logic::message::BufferDamageBonus>(message, "a damage bonus");
  if (bonus == nullptr) return;
  // The first bonus of a turn moves the camera and fixes the total for the later ones. With 3
  // messages in the timeline, the banners get counts 0, 1 and 2, each with total 3. A deleted
  // timeline gives 0.
  if (m_damageBonusCount == 0) {
    setCameraToPlayer(bonus->m_MessageSenderID, 0.03f);
    s_damageBonusTotal = m_currentTimeLine != nullptr && BaseMessage::isAlive(m_currentTimeLine, m_currentTimeLineId)
                             ? static_cast<int>(m_currentTimeLine->m_MessageList.size())
                             : 0;
  }
  auto* banner = new DamageBonusAnimation(bonus->m_bonusKind, bonus->m_bonusValue);
  banner->setCount(m_damageBonusCount);
  ++m_damageBonusCount;
  banner->setTotal(s_damageBonusTotal);
  addChild(banner, 8888);
  banner->Play();
  banner->release();
}

void GameMap::cameraMove(BaseMessage* message) {
  auto* camera = scene::messageAs<zef::logic::message::CameraMoveInfo>(message, "a camera move");
  if (camera == nullptr) return;
  moveCameraToPos(engine::Point{static_cast<float>(camera->m_x), static_cast<float>(camera->m_y)}, camera->m_time);
  // A bullet being followed has priority. Otherwise the living is remembered, and NPC_MOVE keeps
  // the camera on it as it walks.
  if (m_cameraFallowBombId == -1) m_camereaFlowLiving = camera->m_livingId;
}

void GameMap::boxInfo(BaseMessage* message) {
  auto* box = scene::messageAs<zef::logic::message::UpdateBoxInfo>(message, "a box update");
  if (box == nullptr) return;
  engine::Layer* mid = getMidLayer();
  if (mid == nullptr) return;
  // Type 10 removes a box and type 11 places or moves one; other types do nothing. Box 4 is found
  // by tag 5004, so placing and removing must use the same id.
  if (box->m_uType == 10) {
    if (engine::Node* node = mid->getChildByTag(box->m_bId + kBoxTagOffset)) node->removeFromParentAndCleanup(true);
  } else if (box->m_uType == 11 && box->m_boxNode != nullptr) {
    box->m_boxNode->setPosition(static_cast<float>(box->m_x), static_cast<float>(box->m_y));
    putInMid(box->m_boxNode, kNumberZOrder, box->m_bId + kBoxTagOffset);
  }
}

void GameMap::openingAnimation(BaseMessage* message) {
  auto* opening = scene::messageAs<zef::logic::message::OpeningAnimation>(message, "an opening title");
  if (opening == nullptr) return;
  engine::Scene* running = engine::Director::getInstance()->getRunningScene();
  OpenAnimation* title = OpenAnimation::create(
      opening->m_names, engine::Point{static_cast<float>(opening->m_sx), static_cast<float>(opening->m_sy)},
      opening->m_dis, getMidLayer());
  if (title == nullptr) return;
  // the listener pair the monster node holds (its waiting player, or the layer)
  if (auto* npc = dynamic_cast<NPC*>(getPlayerNode(opening->m_MessageSenderID))) {
    title->setListener(npc->getListener(), npc->getListenerFunc());
  }
  if (running == nullptr) {
    engine::log("GameMap: no running scene for the opening title");
    return;
  }
  // The title is a child of the running scene, not of this layer, so the layer keeps only a weak
  // handle to it. Expired handles are swept out first, which stops the list from growing.
  running->addChild(title, 8000);
  m_openAnimations.erase(std::remove_if(m_openAnimations.begin(), m_openAnimations.end(),
                                        [](const engine::WeakHandle<engine::Node>& h) { return h.expired(); }),
                         m_openAnimations.end());
  m_openAnimations.emplace_back(title);
  title->Play();
}

// The number is placed where the target stands now and does not follow it. livingId is stored only
// when setLiving is true; otherwise the argument is ignored.
void GameMap::showBlood(engine::Node* target, int value, bool critical, int livingId, bool setLiving) {
  engine::Layer* mid = getMidLayer();
  if (mid == nullptr || target == nullptr) return;
  auto* number = new BloodAnimation(value, critical);
  if (setLiving) number->m_livingId = livingId;
  number->setPosition(target->getPosition());
  mid->addChild(number, kNumberZOrder);
  number->Play();
  number->release();
}

void GameMap::playerAddBlood(BaseMessage* message) {
  auto* simple = scene::messageAs<zef::logic::message::SimpleMessage>(message, "a heal");
  if (simple == nullptr) return;
  engine::Node* node = getPlayerNode(simple->m_MessageSenderID);
  if (node != nullptr && node->isVisible()) {
    // beyond the int range the number saturates
    const double magnitude = std::fabs(std::trunc(static_cast<double>(simple->m_Value)));
    // A heal is shown as a negative number whatever sign it arrives with: 120.7 and -120.7 both
    // give -120, and 3000000000 gives -2147483647.
    const int value = magnitude >= static_cast<double>(std::numeric_limits<int>::max())
                          ? -std::numeric_limits<int>::max()
                          : -static_cast<int>(magnitude);
    showBlood(node, std::isnan(magnitude) ? 0 : value, false, 0, false);
  }
  keep(message);
}

void GameMap::addReduceBlood(BaseMessage* message) {
  auto* effect = scene::messageAs<zef::logic::message::BloodEffect>(message, "a blood change");
  if (effect == nullptr || effect->m_effects == nullptr) return;
  // The entries are copied out first, so the dictionary is not being walked while nodes are looked
  // up and pictures are made. Unlike a heal, each value keeps its own sign.
  std::vector<std::pair<int, int>> numbers;
  effect->m_effects->forEach([&numbers](const engine::DictionaryKey& key, engine::Ref* object) {
    auto* value = dynamic_cast<engine::Integer*>(object);
    if (!key.isInt || value == nullptr) {
      engine::log("GameMap: a blood change entry that is not living id to integer is skipped");
      return;
    }
    numbers.push_back({key.intKey, value->getValue()});
  });
  for (const auto& entry : numbers) {
    engine::Node* node = getPlayerNode(entry.first);
    if (node != nullptr && node->isVisible()) showBlood(node, entry.second, false, 0, false);
  }
}

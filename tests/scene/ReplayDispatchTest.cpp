// The dispatch over every type with real message objects (event, action, kept or not), the class
// checks, and the mends of the shot road: an early token, stale players, stale bullets, two
// speaking bullets, healing numbers beyond the int range.
#include <climits>
#include <functional>

#include "Classes/Scene/Animation/BloodAnimation.h"
#include "Classes/Scene/Animation/BulletAnimation.h"
#include "Classes/Scene/Effect/ParticleEffect.h"
#include "ReplaySupport.h"
#include "engine/base/String.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace zef::logic::message;
using zef::ue::BulletThread;

class ReplayDispatchTest : public scenetest::ReplayTest {
 protected:
  BombInfoMessage* create(int stamp, int bomb) {
    auto* m = message<BombInfoMessage>(BaseMessage::BOMB_CREATE, stamp, bomb, 1);
    m->m_bomdResourceId = 7;
    return m;
  }
  BombPointMessage* move(int stamp, int bomb, float x, float y) {
    auto* m = message<BombPointMessage>(BaseMessage::BOMB_MOVE, stamp, bomb);
    m->m_Track = engine::Point{x, y};
    return m;
  }
  std::vector<BaseAnimation*> numbers() {
    std::vector<BaseAnimation*> result;
    for (engine::Node* child : mid->getChildren()) {
      if (auto* n = dynamic_cast<BloodAnimation*>(child)) result.push_back(n);
    }
    return result;
  }
};

BaseMessage* byClass(unsigned int type) {
  switch (type) {
    case BaseMessage::TIMELINE:
    case BaseMessage::AI_TIMELINE:
    case BaseMessage::NPC_TIMELINE:
    case BaseMessage::NPC_ATTACK:
    case BaseMessage::NPC_SHORT_ATTACK:
    case BaseMessage::NPC_SCOPE_ATTACK:
    case BaseMessage::NPC_LONG_EFFECT_ATTACK:
    case BaseMessage::NPC_CALL:
    case BaseMessage::NPC_BOMB_MSG:
      return TimeLineMessage::create();
    case BaseMessage::TOKEN_PASS:
      return TokenMessage::create();
    case BaseMessage::NPC_BOMB_CREATE:
    case BaseMessage::NPC_BOMB_BOMB:
    case BaseMessage::BOMB_CREATE:
    case BaseMessage::BOMB_BOMB:
      return BombInfoMessage::create();
    case BaseMessage::BOMB_MOVE:
      return BombPointMessage::create();
    case BaseMessage::DAMAGE_BONUS_TYPE:
      return BufferDamageBonus::create();
    case BaseMessage::NPC_BORN_TIMELINE:
    case BaseMessage::ADD_NPC:
    case BaseMessage::NPC_BORN:
      return CreateNPCMessage::create();
    case BaseMessage::NPC_MOVE:
    case BaseMessage::NPC_CHANGE_DIR:
      return NpcMoveMessage::create();
    case BaseMessage::ATTACK_NPC:
      return AttackedMessage::create();
    case BaseMessage::NPC_UPDATEINFO:
      return UpdateNPCInfoMsg::create();
    case BaseMessage::NPC_SAY_DELAY:
      return NPCSayMessage::create();
    case BaseMessage::NPC_TIME_WAIT:
      return NPCTimeWaitMessage::create();
    case BaseMessage::NPC_FALL:
    case BaseMessage::FALL:
      return FallMessage::create();
    case BaseMessage::NPC_DEATH:
    case BaseMessage::NPC_ANIM:
      return NPCAnimationMsg::create();
    case BaseMessage::NPC_TIMELINE_ACTIVATE:
      return NpcTimeLineActivate::create();
    case BaseMessage::CameraMove:
      return CameraMoveInfo::create();
    case BaseMessage::BoxInfo:
      return UpdateBoxInfo::create();
    case BaseMessage::TheOpeningAnimation:
      return OpeningAnimation::create();
    case BaseMessage::PLAYER_ADD_BLOOD:
      return SimpleMessage::create();
    case BaseMessage::ADD_REDUCE_BLOOD:
      return BloodEffect::create();
    default:
      return BaseMessage::create();
  }
}

TEST_F(ReplayDispatchTest, EveryTypeIsReportedThenActedOutAndKeptByTheTable) {
  const std::set<unsigned int> kept = {5, 6, 9, 12, 15, 16, 17, 20, 33, 34, 64, 66, 71};
  // the lines the layer installs are taken over with their messages: freed at the pass as well
  const std::set<unsigned int> takenOver = {8, 23, 38};
  std::vector<unsigned int> types;
  for (unsigned int t = 0; t <= 72; ++t) types.push_back(t);
  types.push_back(99);
  for (unsigned int type : types) {
    SCOPED_TRACE(type);
    run("events = {}");
    BaseMessage* m = byClass(type);
    m->m_MessageType = static_cast<BaseMessage::MessageType>(type);
    m->m_BombId = static_cast<int>(type) + 1000;  // no bullet of another type's message
    const unsigned int id = m->getID();
    layer->addMessage(m, type % 2 == 0);  // the flag changes nothing
    ASSERT_GE(times("gamemap.addMessage").size(), 1u);
    EXPECT_EQ(field("gamemap.addMessage", 1, "type"), std::to_string(type));
    layer->passToken(1);
    const bool freed = kept.count(type) != 0 || takenOver.count(type) != 0;
    EXPECT_EQ(BaseMessage::isAlive(m, id), !freed);
    if (!freed) free_later(m);
    play(0.1f);
  }
  // the actions seen in the state: a token starts a turn, a timeline is installed
  auto* token = message<TokenMessage>(BaseMessage::TOKEN_PASS, -1, -1, 4);
  layer->m_isDragMap = true;
  layer->addMessage(token, false);
  EXPECT_EQ(layer->getCurrentPlayerID(), 4);
  EXPECT_FALSE(layer->m_isDragMap);
  EXPECT_EQ(layer->m_camereaFlowLiving, -1);
  auto* camera = message<CameraMoveInfo>(BaseMessage::CameraMove);
  camera->m_livingId = 3;
  camera->m_x = 10;
  camera->m_y = 20;
  camera->m_time = 1.5f;
  layer->addMessage(free_later(camera), false);
  EXPECT_EQ(layer->m_camereaFlowLiving, 3);
  EXPECT_EQ(field("game.battle.moveCameraToPos", 1, "value.x") + "," +
                field("game.battle.moveCameraToPos", 1, "value.t"),
            "10,1");
}

TEST_F(ReplayDispatchTest, AMessageOfTheWrongClassIsLoggedAndSkipped) {
  fighter(1, {10, 10});
  // (the monster types that need a monster node are looked up first: no node here)
  const std::vector<unsigned int> types = {8, 10, 11, 12, 13, 14, 37, 38, 39, 40, 45, 46, 61, 68, 69, 70, 71, 72};
  for (unsigned int type : types) {
    SCOPED_TRACE(type);
    LogCapture log;
    BaseMessage* m = free_later(BaseMessage::create());
    m->m_MessageType = static_cast<BaseMessage::MessageType>(type);
    m->m_MessageSenderID = 1;
    m->m_BombId = 1;
    layer->addMessage(m, false);
    EXPECT_TRUE(log.contains("of type " + std::to_string(type) + " is a zef::logic::message::BaseMessage"));
  }
  // a shell record whose points are no points, an activation listing a text
  layer->delayExecute(free_later(BaseMessage::create()));
  auto* record = free_later(message<TimeLineMessage>(BaseMessage::NPC_BOMB_MSG, 0, 1));
  record->add(free_later(BaseMessage::create()));
  LogCapture log;
  layer->delayExecute(record);
  EXPECT_TRUE(log.contains("a monster shell's first point"));
  auto* activate = free_later(message<NpcTimeLineActivate>(BaseMessage::NPC_TIMELINE_ACTIVATE));
  activate->m_activateAll = false;
  activate->m_timeLines->addObject(engine::String::create("3"));
  layer->addMessage(activate, false);
  EXPECT_TRUE(log.contains("not an integer"));
}

TEST_F(ReplayDispatchTest, ATokenTheScriptsPassedMidShotIsNotSentAgainAndItsMessagesLiveOn) {
  fighter(1, {10, 10});
  auto* line = message<TimeLineMessage>(BaseMessage::TIMELINE);
  line->add(create(0, 1));
  for (int i = 1; i <= 5; ++i) line->add(move(i, 1, 10.0f + i * 5, 10));
  line->add(message<BaseMessage>(BaseMessage::DEATH, 7));
  std::vector<std::pair<BaseMessage*, unsigned int>> watched{{line, line->getID()}};
  for (BaseMessage* m : line->m_MessageList) watched.push_back({m, m->getID()});
  layer->addMessage(line, false);
  play(0.1f);
  layer->afterAvatarAnimation(0);
  play(0.06f);
  layer->passToken(-1);  // the scripts end the turn while the bullet flies
  ASSERT_EQ(times("game.message.fromui").size(), 1u);
  // what is still to be played lives on: the line, its last entry, the bullet's last moves
  for (size_t i : {size_t{0}, watched.size() - 1, watched.size() - 2, watched.size() - 3}) {
    EXPECT_TRUE(BaseMessage::isAlive(watched[i].first, watched[i].second)) << i;
  }
  play(3.0f);
  EXPECT_EQ(times("game.message.fromui").size(), 1u);  // no second token
  EXPECT_EQ(times("gamemap.addMessage", BaseMessage::BOMB_MOVE).size(), 5u);
  EXPECT_EQ(times("gamemap.addMessage", BaseMessage::DEATH).size(), 1u);
  EXPECT_EQ(times("battle.fightingAvatar.reset").size(), 1u);
  // the list's own messages went when it was played out; the bullet's with the next pass
  layer->passToken(1);
  for (auto& w : watched) EXPECT_FALSE(BaseMessage::isAlive(w.first, w.second));
}

TEST_F(ReplayDispatchTest, StalePlayersBulletsAndEffectsLeaveAtTheTurnsEnd) {
  fighter(1, {10, 10});
  // a turn whose bullet never starts: its player goes at the pass
  auto* line = message<TimeLineMessage>(BaseMessage::TIMELINE);
  BombInfoMessage* shell = create(0, 1);
  shell->m_granuleID = 0;
  line->add(shell);
  line->add(move(1, 1, 30, 30));
  layer->addMessage(line, false);
  play(0.1f);
  BulletThread* stale = layer->getBulletInPool(1);
  ASSERT_NE(stale, nullptr);
  ASSERT_NE(mid->getChildByTag(1 + 3300), nullptr);
  // a waiting effect too
  auto* effect = new ParticleEffect();
  layer->getWaitingEffects()->addObject(effect);
  effect->release();
  layer->passToken(-1);
  EXPECT_EQ(layer->getBulletPool()->count(), 0u);
  for (engine::Node* child : layer->getChildren()) EXPECT_NE(child, stale);
  // the next turn's token takes the never-shown bullet out of MidLayer
  layer->addMessage(message<TokenMessage>(BaseMessage::TOKEN_PASS, -1, -1, 1), false);
  EXPECT_EQ(mid->getChildByTag(1 + 3300), nullptr);
  EXPECT_EQ(layer->getPendingBullets()->count(), 0u);
  EXPECT_EQ(layer->getWaitingEffects()->count(), 0u);

  // a new shot with the same bullet id gets a fresh player and moves its own bullet
  auto* next = message<TimeLineMessage>(BaseMessage::TIMELINE);
  next->add(create(0, 1));
  next->add(move(1, 1, 50, 40));
  layer->addMessage(next, false);
  play(0.1f);
  BulletThread* fresh = layer->getBulletInPool(1);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->getMessageList().size(), 2u);
  layer->afterAvatarAnimation(0);
  play(0.2f);
  auto* bullet = dynamic_cast<BulletAnimation*>(mid->getChildByTag(1 + 3300));
  ASSERT_NE(bullet, nullptr);
  EXPECT_TRUE(bullet->isVisible());
  EXPECT_EQ(bullet->getPosition(), (engine::Point{50, 40}));
}

TEST_F(ReplayDispatchTest, TheTokenWaitsWhileAnyBulletPausesForASpeech) {
  auto* line = message<TimeLineMessage>(BaseMessage::TIMELINE);
  const float delays[] = {1.0f, 2.0f};
  for (int bullet = 1; bullet <= 2; ++bullet) line->add(create(0, bullet));
  for (int bullet = 1; bullet <= 2; ++bullet) {
    auto* say = message<NPCSayMessage>(BaseMessage::NPC_SAY_DELAY, 1, bullet, 9);
    say->m_delay = delays[bullet - 1];
    line->add(say);
  }
  for (int bullet = 1; bullet <= 2; ++bullet) line->add(move(2, bullet, 20, 20));
  layer->addMessage(line, false);
  play(0.1f);
  layer->afterAvatarAnimation(0);
  play(0.1f);
  EXPECT_TRUE(layer->getIsWattingTokenPass());
  play(1.0f);  // the first bullet resumed, the second still waits
  EXPECT_TRUE(layer->getIsWattingTokenPass());
  EXPECT_EQ(times("battle.fightingAvatar.reset").size(), 0u);
  play(1.2f);
  EXPECT_FALSE(layer->getIsWattingTokenPass());
  play(2.0f);
  EXPECT_EQ(times("battle.fightingAvatar.reset").size(), 1u);
  EXPECT_EQ(times("game.message.fromui").size(), 1u);
}

TEST_F(ReplayDispatchTest, HealingNumbersTruncateAndSaturate) {
  fighter(1, {10, 10});
  struct Case {
    float value;
    int shown;
  } cases[] = {{35.7f, -35}, {-35.7f, -35}, {1e20f, -INT_MAX}, {-1e20f, -INT_MAX}};
  for (const Case& c : cases) {
    auto* heal = message<SimpleMessage>(BaseMessage::PLAYER_ADD_BLOOD, -1, -1, 1);
    heal->m_Value = c.value;
    layer->addMessage(heal, false);
    std::vector<BaseAnimation*> shown = numbers();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(dynamic_cast<BloodAnimation*>(shown[0])->getValue(), c.shown);
    shown[0]->removeFromParentAndCleanup(true);
  }
  // over a hidden fighter: nothing shown, still kept
  mid->getChildByTag(201)->setVisible(false);
  auto* heal = message<SimpleMessage>(BaseMessage::PLAYER_ADD_BLOOD, -1, -1, 1);
  const unsigned int id = heal->getID();
  layer->addMessage(heal, false);
  EXPECT_TRUE(numbers().empty());
  layer->passToken(1);
  EXPECT_FALSE(BaseMessage::isAlive(heal, id));
}

}  // namespace

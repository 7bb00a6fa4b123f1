// The dispatch over every type with real message objects (event, action, kept or not), the class
// checks, and the mends of the shot road: an early token, stale players, stale bullets, two
// speaking bullets, healing numbers beyond the int range.
#include <climits>
#include <functional>

#include "Classes/Scene/Animation/BloodAnimation.h"
#include "Classes/Scene/Animation/BombBombAnimation.h"
#include "Classes/Scene/Animation/BulletAnimation.h"
#include "Classes/Scene/Animation/DamageBonusAnimation.h"
#include "Classes/Scene/Effect/ParticleEffect.h"
#include "ReplaySupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/String.h"
#include "engine/base/WeakHandle.h"
#include "engine/events/NotificationCenter.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace zef::logic::message;
using zef::ue::BulletThread;

// Adds builders for bullet messages to the replay fixture. The tests follow one pattern: build
// messages, hand them to the layer, let time pass with play(), then read the events the scripts
// recorded and the nodes left in MidLayer. A shot's bullets do not fly until afterAvatarAnimation
// is called.
class ReplayDispatchTest : public scenetest::ReplayTest {
 protected:
  // A shell of player 1. Resource 7 picks the bullet picture, the one the drawing test paints
  // under "bomb/bullet/7".
  BombInfoMessage* create(int stamp, int bomb) {
    auto* m = message<BombInfoMessage>(BaseMessage::BOMB_CREATE, stamp, bomb, 1);
    m->m_bomdResourceId = 7;
    return m;
  }
  // One step of a bullet's flight: the point it has reached at the given stamp. The bomb id ties
  // the step to the shell made by create().
  BombPointMessage* move(int stamp, int bomb, float x, float y) {
    auto* m = message<BombPointMessage>(BaseMessage::BOMB_MOVE, stamp, bomb);
    m->m_Track = engine::Point{x, y};
    return m;
  }
  // The pointers are borrowed from MidLayer and stay good only until the number is removed, so
  // callers read a value before removing its node.
  std::vector<BaseAnimation*> numbers() {
    std::vector<BaseAnimation*> result;
    for (engine::Node* child : mid->getChildren()) {
      if (auto* n = dynamic_cast<BloodAnimation*>(child)) result.push_back(n);
    }
    return result;
  }
};

// Pairs a type with the class the dispatch expects for it. A type sent with the wrong class is
// logged and skipped, so a type that gets a class of its own needs a case here, or the table test
// below would exercise only the skipping.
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
    // Types that need no fields beyond the common ones, and numbers without a case such as 99, go
    // out as the plain base class.
    default:
      return BaseMessage::create();
  }
}

TEST_F(ReplayDispatchTest, EveryTypeIsReportedThenActedOutAndKeptByTheTable) {
  // The layer owns these types once it has them and frees them in passToken. Messages of a type
  // outside both sets still belong to the caller, so a type moved into or out of them changes who
  // must free it.
  const std::set<unsigned int> kept = {5, 6, 9, 12, 15, 16, 17, 20, 33, 34, 64, 66, 71};
  // the lines the layer installs are taken over with their messages: freed at the pass as well
  const std::set<unsigned int> takenOver = {8, 23, 38};
  std::vector<unsigned int> types;
  for (unsigned int t = 0; t <= 72; ++t) types.push_back(t);
  // One number beyond the range above, to show that an unknown type is still reported and stays
  // with the caller.
  types.push_back(99);
  for (unsigned int type : types) {
    SCOPED_TRACE(type);
    // Emptied for each type, so that index 1 below is this message's report and not an earlier
    // one's.
    run("events = {}");
    BaseMessage* m = byClass(type);
    m->m_MessageType = static_cast<BaseMessage::MessageType>(type);
    m->m_BombId = static_cast<int>(type) + 1000;  // no bullet of another type's message
    // Read now, because the message may be deleted by the pass. isAlive takes the pointer together
    // with the id, so it can be asked about a message that no longer exists.
    const unsigned int id = m->getID();
    layer->addMessage(m, type % 2 == 0);  // the flag changes nothing
    ASSERT_GE(times("gamemap.addMessage").size(), 1u);
    EXPECT_EQ(field("gamemap.addMessage", 1, "type"), std::to_string(type));
    layer->passToken(1);
    // For example type 8 is in the second set and must be gone after the pass, while type 10 is in
    // neither and must still be alive.
    const bool freed = kept.count(type) != 0 || takenOver.count(type) != 0;
    EXPECT_EQ(BaseMessage::isAlive(m, id), !freed);
    // The layer left this message alone, so the test has to free it.
    if (!freed) free_later(m);
    play(0.1f);
  }
  // the actions seen in the state: a token starts a turn, a timeline is installed
  auto* token = message<TokenMessage>(BaseMessage::TOKEN_PASS, -1, -1, 4);
  // Set beforehand so that the token's reset can be seen; a flag that was false already would
  // prove nothing.
  layer->m_isDragMap = true;
  layer->addMessage(token, false);
  // The last argument of message() is the sender, and a token makes its sender the current player.
  EXPECT_EQ(layer->getCurrentPlayerID(), 4);
  EXPECT_FALSE(layer->m_isDragMap);
  EXPECT_EQ(layer->m_camereaFlowLiving, -1);
  auto* camera = message<CameraMoveInfo>(BaseMessage::CameraMove);
  camera->m_livingId = 3;
  camera->m_x = 10;
  camera->m_y = 20;
  // Reported to the scripts as 1, not 1.5: the time loses its fraction, as the "10,1" below
  // expects.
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
    // A plain base message under a type that needs a derived class. The dispatch must check the
    // class before it reads a derived field, or it would read past the object.
    BaseMessage* m = free_later(BaseMessage::create());
    m->m_MessageType = static_cast<BaseMessage::MessageType>(type);
    m->m_MessageSenderID = 1;
    m->m_BombId = 1;
    layer->addMessage(m, false);
    EXPECT_TRUE(log.contains("of type " + std::to_string(type) + " is a zef::logic::message::BaseMessage"));
  }
  // a shell record whose points are no points, an activation listing a text
  layer->delayExecute(free_later(BaseMessage::create()));
  // The record's only entry is a base message, where the code needs a point to start the shell
  // from.
  auto* record = free_later(message<TimeLineMessage>(BaseMessage::NPC_BOMB_MSG, 0, 1));
  record->add(free_later(BaseMessage::create()));
  LogCapture log;
  layer->delayExecute(record);
  EXPECT_TRUE(log.contains("a monster shell's first point"));
  auto* activate = free_later(message<NpcTimeLineActivate>(BaseMessage::NPC_TIMELINE_ACTIVATE));
  // With the flag off the activation goes through its list of timelines. The entry there is the
  // text "3", which does not count as the integer 3.
  activate->m_activateAll = false;
  activate->m_timeLines->addObject(engine::String::create("3"));
  layer->addMessage(activate, false);
  EXPECT_TRUE(log.contains("not an integer"));
}

TEST_F(ReplayDispatchTest, ATokenTheScriptsPassedMidShotIsNotSentAgainAndItsMessagesLiveOn) {
  fighter(1, {10, 10});
  auto* line = message<TimeLineMessage>(BaseMessage::TIMELINE);
  line->add(create(0, 1));
  // The five moves take x from 15 to 35 at stamps 1 to 5, and the DEATH at stamp 7 belongs to no
  // bullet, so it stays in the shot's own list.
  for (int i = 1; i <= 5; ++i) line->add(move(i, 1, 10.0f + i * 5, 10));
  line->add(message<BaseMessage>(BaseMessage::DEATH, 7));
  // Eight entries: the line at 0, the shell at 1, the moves at 2 to 6 and the DEATH at 7. The ids
  // are taken here because the messages may be freed before they are checked.
  std::vector<std::pair<BaseMessage*, unsigned int>> watched{{line, line->getID()}};
  for (BaseMessage* m : line->m_MessageList) watched.push_back({m, m->getID()});
  layer->addMessage(line, false);
  play(0.1f);
  // Lets the bullet start; the short play after it ends while moves are still waiting.
  layer->afterAvatarAnimation(0);
  play(0.06f);
  layer->passToken(-1);  // the scripts end the turn while the bullet flies
  ASSERT_EQ(times("game.message.fromui").size(), 1u);
  // what is still to be played lives on: the line, its last entry, the bullet's last moves
  for (size_t i : {size_t{0}, watched.size() - 1, watched.size() - 2, watched.size() - 3}) {
    // With eight entries these are indexes 0, 7, 6 and 5. Freeing them in the early pass would
    // leave the players with dangling pointers.
    EXPECT_TRUE(BaseMessage::isAlive(watched[i].first, watched[i].second)) << i;
  }
  play(3.0f);
  EXPECT_EQ(times("game.message.fromui").size(), 1u);  // no second token
  EXPECT_EQ(times("gamemap.addMessage", BaseMessage::BOMB_MOVE).size(), 5u);
  EXPECT_EQ(times("gamemap.addMessage", BaseMessage::DEATH).size(), 1u);
  EXPECT_EQ(times("battle.fightingAvatar.reset").size(), 1u);
  // the list's own messages went when it was played out; the bullet's with the next pass
  layer->passToken(1);
  // All eight must be gone by now, whichever of the two ways freed them; one left alive would be a
  // leak.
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
  // afterAvatarAnimation is not called in this turn, so the bullet has a player and a node but
  // does not fly.
  play(0.1f);
  BulletThread* stale = layer->getBulletInPool(1);
  ASSERT_NE(stale, nullptr);
  // A bullet's node in MidLayer is tagged with its bomb id plus 3300, so bullet 1 is found at
  // 3301.
  ASSERT_NE(mid->getChildByTag(1 + 3300), nullptr);
  // a waiting effect too
  auto* effect = new ParticleEffect();
  layer->getWaitingEffects()->addObject(effect);
  // The layer's array holds the effect from here on, so emptying that array deletes it.
  effect->release();
  layer->passToken(-1);
  // The pass removes the player from the pool and from the layer's children. The bullet's node is
  // left for the next token to take out, as the checks further down show.
  EXPECT_EQ(layer->getBulletPool()->count(), 0u);
  for (engine::Node* child : layer->getChildren()) EXPECT_NE(child, stale);
  // the next turn's token takes the never-shown bullet out of MidLayer
  layer->addMessage(message<TokenMessage>(BaseMessage::TOKEN_PASS, -1, -1, 1), false);
  EXPECT_EQ(mid->getChildByTag(1 + 3300), nullptr);
  EXPECT_EQ(layer->getPendingBullets()->count(), 0u);
  EXPECT_EQ(layer->getWaitingEffects()->count(), 0u);

  // a new shot with the same bullet id gets a fresh player and moves its own bullet
  auto* next = message<TimeLineMessage>(BaseMessage::TIMELINE);
  // Bullet id 1 again, on purpose: if the old player were still in the pool, these messages could
  // end up with it.
  next->add(create(0, 1));
  next->add(move(1, 1, 50, 40));
  layer->addMessage(next, false);
  play(0.1f);
  BulletThread* fresh = layer->getBulletInPool(1);
  ASSERT_NE(fresh, nullptr);
  // Two messages, the new shell and its move. Anything left from the stale player would raise the
  // count.
  EXPECT_EQ(fresh->getMessageList().size(), 2u);
  layer->afterAvatarAnimation(0);
  play(0.2f);
  auto* bullet = dynamic_cast<BulletAnimation*>(mid->getChildByTag(1 + 3300));
  ASSERT_NE(bullet, nullptr);
  EXPECT_TRUE(bullet->isVisible());
  // The new shot's point; {30, 30} would mean that the stale bullet's move had been played.
  EXPECT_EQ(bullet->getPosition(), (engine::Point{50, 40}));
}

TEST_F(ReplayDispatchTest, TheTokenWaitsWhileAnyBulletPausesForASpeech) {
  auto* line = message<TimeLineMessage>(BaseMessage::TIMELINE);
  // Counted from the moment the bullets start, the waits end at about 1.0 and 2.0 seconds. The
  // checks fall at about 0.1, 1.1 and 2.3, so the middle one sees one bullet flying again and one
  // still paused.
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
  // The flag has to cover all paused bullets. If the first one to resume cleared it, the turn
  // would end while the second still waits.
  EXPECT_TRUE(layer->getIsWattingTokenPass());
  EXPECT_EQ(times("battle.fightingAvatar.reset").size(), 0u);
  play(1.2f);
  EXPECT_FALSE(layer->getIsWattingTokenPass());
  play(2.0f);
  // Two bullets finish, yet the turn is closed once and a single token is sent.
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
    // Taken away so that the next case again finds exactly one number.
    shown[0]->removeFromParentAndCleanup(true);
  }
  // over a hidden fighter: nothing shown, still kept
  mid->getChildByTag(201)->setVisible(false);
  auto* heal = message<SimpleMessage>(BaseMessage::PLAYER_ADD_BLOOD, -1, -1, 1);
  const unsigned int id = heal->getID();
  layer->addMessage(heal, false);
  EXPECT_TRUE(numbers().empty());
  layer->passToken(1);
  // Nothing was shown, but the layer still took the message and frees it at the pass like any
  // other of its type.
  EXPECT_FALSE(BaseMessage::isAlive(heal, id));
}

TEST_F(ReplayDispatchTest, ABulletPlayerStopsWhenADispatchDropsTheLayer) {
  // where the scripts end the battle: a DEATH the player dispatches (its type and the next
  // message's stamp were read after it), a speech (its delay), a held message the speech pause
  // dispatches (the pause went on to the next held message and the delay); the layer's end
  // frees every message it took over
  struct Case {
    const char* name;
    unsigned int dropAt;
  } cases[] = {{"death", BaseMessage::DEATH}, {"speech", BaseMessage::NPC_SAY_DELAY}, {"held", BaseMessage::ATTACK_NPC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run("events = {} answers = {}");
    fighter(1, {10, 10});
    auto* line = message<TimeLineMessage>(BaseMessage::TIMELINE);
    line->add(create(0, 1));
    line->add(move(1, 1, 20, 10));
    // The event that ends the battle falls at stamp 2 in the first two cases. In the "held" case
    // the speech at stamp 2 only starts the pause, and the layer goes later, when the ATTACK_NPC
    // is dispatched during it.
    if (c.dropAt == BaseMessage::DEATH) {
      line->add(message<BaseMessage>(BaseMessage::DEATH, 2, 1, 1));
    } else {
      auto* say = message<NPCSayMessage>(BaseMessage::NPC_SAY_DELAY, 2, 1, 9);
      say->m_delay = 1.0f;
      line->add(say);
    }
    // The messages from here on are the ones a player must not touch: they are freed with the
    // layer while they are still in its list.
    line->add(move(2, 1, 30, 10));
    line->add(message<AttackedMessage>(BaseMessage::ATTACK_NPC, 5, 1, 9));
    line->add(message<UpdateNPCInfoMsg>(BaseMessage::NPC_UPDATEINFO, 6, 1, 9));
    line->add(move(7, 1, 40, 10));
    // The script reacts to one type only, so the layer is dropped in the middle of that message's
    // dispatch and not before.
    run("answers['gamemap.addMessage'] = function(v) if v.message.m_MessageType == " + std::to_string(c.dropAt) +
        " then dropLayer() end end");
    // A weak handle, because the layer's plain pointer says nothing once the layer has been
    // deleted.
    engine::WeakHandle<GameMap> battle(layer);
    layer->addMessage(line, false);
    play(0.1f);
    layer->afterAvatarAnimation(0);
    play(0.2f);
    ASSERT_TRUE(battle.expired());
    const size_t seen = times("gamemap.addMessage").size();
    // Index seen is the last report, as Lua counts from 1. It has to be the message that dropped
    // the layer, with nothing dispatched after it.
    EXPECT_EQ(field("gamemap.addMessage", static_cast<int>(seen), "type"), std::to_string(c.dropAt));
    play(2.0f);  // no later step reads what the layer freed (ASan sees it)
    EXPECT_EQ(times("gamemap.addMessage").size(), seen);
    run("answers = {}");
    // The layer is gone, so the next case needs a new one. The answers are cleared first, or the
    // old hook would drop that one too.
    newBattle();
  }
}

TEST_F(ReplayDispatchTest, AMessageTheScriptsDeleteWhileItWaitsIsSkippedUnread) {
  // The scripts delete (release) the victim (type 97, or the held ATTACK_NPC) in the event of the
  // trigger (type 96); the victim waits in a list and is skipped without a read; the message
  // of its stamp after it (type 98) and the later ones still play.
  struct Case {
    const char* name;
    // Each builder puts the victim in a different waiting list and must return before the trigger
    // has played, since the script that deletes the victim is installed afterwards.
    std::function<BaseMessage*()> build;  // returns the victim
  } cases[] = {
      {"the shot's list",
       [this]() {
         auto* line = message<TimeLineMessage>(BaseMessage::TIMELINE);
         // No bomb id is given, so these entries stay in the shot's own list. The stamps run 1, 2,
         // 2, 3, which puts type 98 directly behind the victim at the same stamp.
         line->add(message<BaseMessage>(96, 1));
         BaseMessage* victim = message<BaseMessage>(97, 2);
         line->add(victim);
         line->add(message<BaseMessage>(98, 2));
         line->add(message<BaseMessage>(95, 3));
         layer->addMessage(line, false);
         return victim;
       }},
      {"a bullet's list",
       [this]() {
         auto* line = message<TimeLineMessage>(BaseMessage::TIMELINE);
         line->add(create(0, 1));
         // The bomb id 1 sends these messages to the bullet's player instead of the shot's list.
         line->add(message<BaseMessage>(96, 1, 1));
         BaseMessage* victim = message<BaseMessage>(97, 2, 1);
         line->add(victim);
         line->add(message<BaseMessage>(98, 2, 1));
         line->add(move(3, 1, 30, 10));
         layer->addMessage(line, false);
         play(0.1f);
         // Starts the bullet, but no time passes here, so the trigger waits for the play in the
         // loop below.
         layer->afterAvatarAnimation(0);
         return victim;
       }},
      {"a bullet's held messages",
       [this]() {
         auto* line = message<TimeLineMessage>(BaseMessage::TIMELINE);
         line->add(create(0, 1));
         line->add(message<BaseMessage>(96, 1, 1));
         auto* say = message<NPCSayMessage>(BaseMessage::NPC_SAY_DELAY, 2, 1, 9);
         // The pause is short, 0.2 seconds, so that the bullet goes on to type 98 well within the
         // 2 seconds played below.
         say->m_delay = 0.2f;
         line->add(say);
         // Stamped 5, after type 98 at stamp 3, yet dispatched during the speech. By then the
         // trigger at stamp 1 has already deleted it.
         BaseMessage* victim = message<AttackedMessage>(BaseMessage::ATTACK_NPC, 5, 1, 9);
         line->add(victim);
         line->add(message<BaseMessage>(98, 3, 1));
         layer->addMessage(line, false);
         play(0.1f);
         layer->afterAvatarAnimation(0);
         return victim;
       }},
      {"a monster's timeline",
       [this]() {
         // The monster has to exist first, as the timeline is played for the monster given by its
         // sender id, 1.
         monster(1, {50, 50}, "{}");
         auto* sub = message<TimeLineMessage>(BaseMessage::NPC_TIMELINE, -1, -1, 1);
         sub->add(message<BaseMessage>(96, 0, -1, 1));
         BaseMessage* victim = message<BaseMessage>(97, 1, -1, 1);
         sub->add(victim);
         sub->add(message<BaseMessage>(98, 1, -1, 1));
         sub->add(message<BaseMessage>(BaseMessage::NPC_STOP, 2, -1, 1));
         // The monster's own timeline is nested: the outer one goes to the layer and carries the
         // inner one as an entry.
         auto* turn = message<TimeLineMessage>(BaseMessage::NPC_TIMELINE);
         turn->add(sub);
         layer->addMessage(turn, false);
         return victim;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run("events = {}");
    BaseMessage* victim = c.build();
    toLua("victim", victim);
    // The script sets its variable to nil after the release, so the victim is released once even
    // if the hook runs again.
    run("answers['gamemap.addMessage'] = function(v) if victim and v.message.m_MessageType == 96 then "
        "victim:release() victim = nil end end");
    play(2.0f);
    ASSERT_EQ(times("gamemap.addMessage", 96).size(), 1u);
    // Shows that the hook really ran. Without it, a missing report of the victim could simply mean
    // that nothing had been played.
    EXPECT_EQ(evalString("victim"), "nil");  // deleted
    EXPECT_TRUE(times("gamemap.addMessage", 97).empty());
    // The victim in the held case is an ATTACK_NPC, so both types have to be absent to cover all
    // four lists.
    EXPECT_TRUE(times("gamemap.addMessage", BaseMessage::ATTACK_NPC).empty());
    // Skipping the victim must not skip its neighbour: type 98 shares its stamp in three of the
    // cases and follows it.
    EXPECT_EQ(times("gamemap.addMessage", 98).size(), 1u);
    run("answers = {}");
    dropLayer();
    newBattle();
  }
  // a message deleted before the layer sees it is logged and never reaches the scripts
  LogCapture log;
  BaseMessage* gone = message<BaseMessage>(BaseMessage::DEATH);
  run("events = {}");
  // This was the last reference, so the layer is handed a pointer to a deleted message and has to
  // find that out without reading it.
  gone->release();
  layer->addMessage(gone, false);
  EXPECT_TRUE(times("gamemap.addMessage").empty());
  EXPECT_TRUE(log.contains("the message was deleted"));
}

TEST_F(ReplayDispatchTest, TheLayerAndMidLayerAreHeldWhileTheScriptsSeeAMessage) {
  // the scripts end the battle inside "gamemap.addMessage": the dispatch still runs on the
  // held layer (it keeps the message, which then goes with the layer)
  struct Case {
    unsigned int type;
  } cases[] = {{BaseMessage::DEATH}, {BaseMessage::PLAYER_ADD_BLOOD}};
  run("answers['gamemap.addMessage'] = function(v) dropLayer() end");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    fighter(1, {10, 10});
    // A PLAYER_ADD_BLOOD carries its value in a SimpleMessage; as a base message it would be
    // turned away by the class check.
    BaseMessage* m = c.type == BaseMessage::PLAYER_ADD_BLOOD ? message<SimpleMessage>(c.type, -1, -1, 1)
                                                              : message<BaseMessage>(c.type, -1, -1, 1);
    const unsigned int id = m->getID();
    engine::WeakHandle<GameMap> battle(layer);
    // A plain pointer that keeps nothing alive. While the script drops the layer, only the
    // reference taken by the running dispatch holds it.
    GameMap* held = layer;
    held->addMessage(m, false);
    EXPECT_TRUE(battle.expired());
    // The dispatch stored the message in a layer that was about to go, so the message has to be
    // freed with it and not leak.
    EXPECT_FALSE(BaseMessage::isAlive(m, id));
    newBattle();
  }
  // The hook drops the layer on any message, so it must not stay in place once the cases are done.
  run("answers = {}");
}

TEST_F(ReplayDispatchTest, AReplayedBulletIsDrawnHeadingWhereItFlies) {
  // the shell's picture points right: its nose (right half) red, its tail blue, its top rows green
  terrain_test::Picture picture(16, 8, true);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Rows 0 to 2 are green and rows 3 to 7 carry the two halves, so one picture shows both
      // which way the nose points and which side is up.
      if (y < 3) {
        picture.set(x, y, 0, 255, 0, 255);
      } else if (x >= 8) {
        picture.set(x, y, 255, 0, 0, 255);
      } else {
        picture.set(x, y, 0, 0, 255, 255);
      }
    }
  }
  assets->frames("bomb/bullet/7.plist", "bomb/bullet/7.png", {"bullet70001.png"}, 16, 8, {{0, 0, 0, 255}});
  // Set after frames(), which is given a black fill for the same picture path; the other way round
  // the painted shell would be replaced.
  assets->picture("bomb/bullet/7.png", picture);
  fighter(1, {80, 60});
  auto* line = message<TimeLineMessage>(BaseMessage::TIMELINE);
  line->add(create(0, 1));
  // From the fighter at x 80 the bullet goes right to 90, then turns back and flies left to 60.
  line->add(move(1, 1, 90, 60));
  line->add(move(2, 1, 60, 60));
  layer->addMessage(line, false);
  play(0.1f);
  layer->afterAvatarAnimation(0);
  auto* bullet = dynamic_cast<BulletAnimation*>(mid->getChildByTag(1 + 3300));
  ASSERT_NE(bullet, nullptr);
  const render_test::Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
  struct Case {
    const char* name;
    engine::Point at;
    render_test::Rgba ahead, behind;
  } cases[] = {{"flying right", {90, 60}, red, blue}, {"flying left", {60, 60}, blue, red}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Small steps catch the bullet exactly on the point. The limit of 100 steps, half a second,
    // ends the loop when the point is never reached, and the check below then fails.
    for (int n = 0; n < 100 && bullet->getPosition() != c.at; ++n) play(0.005f, 0.005f);
    ASSERT_EQ(bullet->getPosition(), c.at);
    render_test::Frame drawn = frame();
    // Offsets are from the bullet's centre with y upwards. The picture is 16 by 8, so (5, -2)
    // falls about on row 6 of the right half, and (0, 3) about on row 1, which is green.
    auto probe = [&](float dx, float dy) {
      const engine::Point p = mid->convertToWorldSpace(engine::Point{c.at.x + dx, c.at.y + dy});
      return drawn.at(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    EXPECT_TRUE(render_test::near(probe(5, -2), c.ahead, 8));   // right of the centre
    EXPECT_TRUE(render_test::near(probe(-5, -2), c.behind, 8));  // left of it
    // A half turn would also bring the nose to the left, but it would put the green rows at the
    // bottom. Green above the centre in both directions means the picture is mirrored, not turned
    // over.
    EXPECT_TRUE(render_test::near(probe(0, 3), green, 8));       // its top stays up
  }
}

TEST_F(ReplayDispatchTest, DamageBonusBannersCountWithinATurnAndShareOneTotal) {
  fighter(1, {40, 30});
  auto banners = [&]() {
    std::vector<DamageBonusAnimation*> result;
    // The test drops its layer halfway, so the helper has to bear a null pointer.
    if (layer == nullptr) return result;
    for (engine::Node* child : layer->getChildren()) {
      if (auto* b = dynamic_cast<DamageBonusAnimation*>(child)) {
        EXPECT_EQ(b->getZOrder(), 8888);
        result.push_back(b);
      }
    }
    return result;
  };
  auto bonus = [&]() {
    auto* m = message<BufferDamageBonus>(BaseMessage::DAMAGE_BONUS_TYPE, -1, -1, 1);
    m->m_bonusKind = 1;
    m->m_bonusValue = 10;
    // The layer does not keep this type, so the test frees the message itself.
    layer->addMessage(free_later(m), false);
  };
  // a timeline with 4 messages still to play when the first banner comes
  auto* line = message<TimeLineMessage>(BaseMessage::AI_TIMELINE);
  // No play() follows, so all four messages are still waiting when the first bonus arrives; that
  // is where the total of 4 comes from.
  for (int i = 0; i < 4; ++i) line->add(message<BaseMessage>(99, i));
  layer->addMessage(line, false);
  struct Case {
    // The count starts at 0 and grows with each banner of the turn, while the total is fixed by
    // the first banner.
    int count, total;
  } cases[] = {{0, 4}, {1, 4}, {2, 4}};
  for (const Case& c : cases) {
    bonus();
    std::vector<DamageBonusAnimation*> shown = banners();
    ASSERT_EQ(shown.size(), static_cast<size_t>(c.count + 1));
    EXPECT_EQ(shown.back()->getCount(), c.count);
    EXPECT_EQ(shown.back()->getTotal(), c.total);
  }
  EXPECT_EQ(layer->m_damageBonusCount, 3);
  // The fighter stands at {40, 30}, which is the point the camera is sent to. Three banners must
  // not mean three moves.
  ASSERT_EQ(times("game.battle.moveCameraToPos").size(), 1u);  // to the sender, for the first only
  EXPECT_EQ(field("game.battle.moveCameraToPos", 1, "value.x") + "," + field("game.battle.moveCameraToPos", 1, "value.y"),
            "40,30");
  // a new turn counts from 0 again and moves the camera again
  layer->addMessage(message<TokenMessage>(BaseMessage::TOKEN_PASS, -1, -1, 1), false);
  EXPECT_EQ(layer->m_damageBonusCount, 0);
  bonus();
  EXPECT_EQ(banners().back()->getCount(), 0);
  // The events were not emptied in between, so 2 is the earlier move plus the one of the new turn.
  EXPECT_EQ(times("game.battle.moveCameraToPos").size(), 2u);
  // without a timeline the total is 0
  dropLayer();
  newBattle();
  fighter(1, {40, 30});
  bonus();
  ASSERT_EQ(banners().size(), 1u);
  EXPECT_EQ(banners().back()->getTotal(), 0);
}

TEST_F(ReplayDispatchTest, APlayersShellPlaysItsLaunchSoundAsMp3AndAMonstersShellNone) {
  fighter(1, {10, 10});
  for (const char* file : {"bgm/bomb/fire.mp3", "bgm/bomb/a.b.mp3"}) assets->file(file, "x");
  struct Case {
    unsigned int type;
    const char* voice;
    // What follows the last dot is replaced: "fire.wav" and "fire" both give fire.mp3, and "a.b.c"
    // gives a.b.mp3, not a.mp3.
    const char* played;  // "" none
  } cases[] = {{BaseMessage::BOMB_CREATE, "fire.wav", "bgm/bomb/fire.mp3"},
               {BaseMessage::BOMB_CREATE, "fire", "bgm/bomb/fire.mp3"},
               {BaseMessage::BOMB_CREATE, "a.b.c", "bgm/bomb/a.b.mp3"},
               {BaseMessage::NPC_BOMB_CREATE, "fire.wav", ""}};
  // Each shell gets an id of its own, so no case meets the bullet of an earlier one.
  int bomb = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voice);
    engine::AudioEngine::getInstance()->clearCalls();
    auto* m = message<BombInfoMessage>(c.type, 0, bomb++, 1);
    m->m_LaunchVoice = c.voice;
    // The layer keeps the player's shell and frees it later, but leaves the monster's to the
    // caller; freeing the first here as well would delete it twice.
    layer->addMessage(c.type == BaseMessage::NPC_BOMB_CREATE ? free_later(m) : m, false);
    std::vector<std::string> effects;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->calls()) {
      if (call.call == "playEffect") effects.push_back(call.path);
    }
    // Made a string for the comparison, as comparing the two char pointers would compare
    // addresses.
    if (std::string(c.played).empty()) {
      EXPECT_TRUE(effects.empty());
    } else {
      ASSERT_EQ(effects.size(), 1u);
      EXPECT_EQ(effects[0], c.played);
    }
  }
}

// Counts how often it is notified. The test below keeps it on the stack, so it has to be taken off
// the notification centre before the function returns.
struct NotificationProbe : engine::Ref {
  void heard(engine::Ref*) { ++count; }
  int count = 0;
};

TEST_F(ReplayDispatchTest, ShellEndsRemoveTheBulletAndItsFirstEffect) {
  // NPC_BOMB_BOMB: the explosion at the point tells "NPC_ATTACK_OVER" when its frames have run;
  // BOMB_OUTSIDE: the bullet leaves, the camera lets go of it; only the outside report is kept
  NotificationProbe probe;
  engine::NotificationCenter::getInstance()->addObserver(&probe, callfuncO_selector(NotificationProbe::heard),
                                                         "NPC_ATTACK_OVER", nullptr);
  struct Case {
    unsigned int type;
    bool kept;
    int notified;
  } cases[] = {{BaseMessage::NPC_BOMB_BOMB, false, 1}, {BaseMessage::BOMB_OUTSIDE, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    probe.count = 0;
    auto* bullet = new BulletAnimation(7);
    // Put in place by hand under the tag of bullet 1, so the case needs no shot. After the release
    // MidLayer is its holder, and removing the node deletes it.
    mid->addChild(bullet, 0, 1 + 3300);
    bullet->release();
    // Two effects with the same tag, bomb id 1 plus 400. One shell end may remove just one of
    // them, and it has to be the first.
    for (int i = 0; i < 2; ++i) {
      auto* effect = new ParticleEffect();
      effect->setTag(1 + 400);
      layer->getActiveEffects()->addObject(effect);
      effect->release();
    }
    // Remembered by address, since the tag cannot tell the two effects apart.
    engine::Ref* second = layer->getActiveEffects()->objectAtIndex(1);
    layer->m_cameraFallowBombId = 1;
    auto* m = message<BombInfoMessage>(c.type, -1, 1);
    m->m_pos = engine::Point{50, 40};
    const unsigned int id = m->getID();
    layer->addMessage(c.kept ? m : free_later(m), false);
    EXPECT_EQ(mid->getChildByTag(1 + 3300), nullptr);
    ASSERT_EQ(layer->getActiveEffects()->count(), 1u);
    EXPECT_EQ(layer->getActiveEffects()->objectAtIndex(0), second);
    // Only BOMB_OUTSIDE resets the followed bullet to -1. After NPC_BOMB_BOMB the camera still
    // names bullet 1, though its node is gone.
    EXPECT_EQ(layer->m_cameraFallowBombId, c.type == BaseMessage::BOMB_OUTSIDE ? -1 : 1);
    if (c.type == BaseMessage::NPC_BOMB_BOMB) {
      BombBombAnimation* explosion = nullptr;
      for (engine::Node* child : mid->getChildren()) {
        if (auto* e = dynamic_cast<BombBombAnimation*>(child)) explosion = e;
      }
      ASSERT_NE(explosion, nullptr);
      EXPECT_EQ(explosion->getPosition(), (engine::Point{50, 40}));
      EXPECT_EQ(explosion->getZOrder(), 1 + 2000);
      EXPECT_FLOAT_EQ(explosion->getScale(), 2.0f);
    }
    // Long enough for the explosion's frames to run out, since the notification comes at their end
    // and not when the message is dispatched.
    play(2.0f);
    EXPECT_EQ(probe.count, c.notified);
    layer->passToken(1);
    EXPECT_EQ(BaseMessage::isAlive(m, id), !c.kept);
    // Takes out the effect that was left over, so the next case starts with exactly two again.
    layer->getActiveEffects()->removeAllObjects();
  }
  engine::NotificationCenter::getInstance()->removeObserver(&probe, "NPC_ATTACK_OVER");
}

}  // namespace

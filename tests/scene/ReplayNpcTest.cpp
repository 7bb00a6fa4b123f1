// Monster turns against scripted monster objects: halts until the monster reports, speech and
// wait pauses, shells timed by their stamps, the time-out, the token 2.0 s after the last
// player; the opening title; the looping attack effect; the mends of the monster half; the
// layer destroyed mid-shot and mid-turn.
#include <cmath>

#include "Classes/Scene/Animation/AttackEffectAnimation.h"
#include "Classes/Scene/Animation/BloodAnimation.h"
#include "Classes/Scene/Animation/OpenAnimation.h"
#include "ReplaySupport.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/base/WeakHandle.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace zef::logic::message;
using zef::ue::NpcMessageAnalysis;

class ReplayNpcTest : public scenetest::ReplayTest {
 protected:
  TimeLineMessage* line(unsigned int type, int sender, int stamp = -1) {
    return message<TimeLineMessage>(type, stamp, -1, sender);
  }
  // A monster turn holding the sub-timelines.
  TimeLineMessage* turn(const std::vector<TimeLineMessage*>& subs) {
    TimeLineMessage* outer = line(BaseMessage::NPC_TIMELINE, -1);
    for (TimeLineMessage* sub : subs) outer->add(sub);
    return outer;
  }
  int numbers() {
    int n = 0;
    for (engine::Node* child : mid->getChildren()) n += dynamic_cast<BloodAnimation*>(child) != nullptr;
    return n;
  }
};

TEST_F(ReplayNpcTest, APlayerHaltsUntilTheMonsterReportsPausesForSpeechAndWaitsThenTheTokenPasses) {
  monster(1, {50, 50}, "{ BiteAttack = 0.5 }");
  fighter(2, {100, 50});
  TimeLineMessage* sub = line(BaseMessage::NPC_TIMELINE, 1);
  TimeLineMessage* attack = line(BaseMessage::NPC_SHORT_ATTACK, 1, 0);
  auto* hit = message<NpcAttackedMessage>(BaseMessage::NPC_SHORT_ATTACK, 0, -1, 1);
  hit->m_attackAnim = "BiteAttack";
  hit->m_PlayerId = 2;
  hit->m_Value = 30;
  attack->add(hit);
  sub->add(attack);
  auto* say = message<NPCSayMessage>(BaseMessage::NPC_SAY_DELAY, 1, -1, 1);
  say->msg = "grr";
  say->m_delay = 1.0f;
  sub->add(say);
  auto* wait = message<NPCTimeWaitMessage>(BaseMessage::NPC_TIME_WAIT, 2, -1, 1);
  wait->m_delay = 0.5f;
  sub->add(wait);
  sub->add(message<BaseMessage>(BaseMessage::NPC_STOP, 3, -1, 1));
  TimeLineMessage* outer = turn({sub});
  std::vector<std::pair<BaseMessage*, unsigned int>> watched{{outer, outer->getID()}, {sub, sub->getID()},
                                                             {attack, attack->getID()}, {hit, hit->getID()},
                                                             {say, say->getID()}, {wait, wait->getID()}};
  layer->addMessage(outer, false);
  play(0.2f);
  EXPECT_EQ(layer->m_npcAnalysisCount, 1);
  std::vector<double> attacked = calls(1, "doAction", "BiteAttack");
  ASSERT_EQ(attacked.size(), 1u);
  EXPECT_NEAR(attacked[0], 0.09, 0.015);  // registered at 0.03, started at 0.06, first step
  EXPECT_TRUE(calls(1, "speak").empty());  // halted
  play(0.5f);
  // the report: the damage number over the target, the attacker's pose reset, then on
  EXPECT_EQ(numbers(), 1);
  std::vector<double> speak = calls(1, "speak");
  ASSERT_EQ(speak.size(), 1u);
  EXPECT_NEAR(speak[0], attacked[0] + 0.5 + 0.03, 0.02);
  play(3.0f);
  std::vector<double> reset = calls(1, "resetNPC");
  ASSERT_EQ(reset.size(), 2u);  // after the attack, and NPC_STOP
  // the stop comes after the speech pause (1.0) and the wait (0.5), one step after each
  EXPECT_NEAR(reset[1] - speak[0], 1.0 + 0.03 + 0.5 + 0.03, 0.03);
  play(1.0f);
  std::vector<double> tokens = times("game.message.fromui");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_NEAR(tokens[0] - reset[1], 0.03 + 2.0, 0.03);  // the end is seen one step later
  EXPECT_EQ(field("game.message.fromui", 1, "pass"), "false");
  EXPECT_EQ(layer->m_npcAnalysisCount, 0);
  EXPECT_EQ(layer->m_cameraFallowBombId, -1);
  ASSERT_EQ(layer->getNpcAnalysisPool().size(), 1u);
  EXPECT_EQ(layer->getNpcAnalysisPool()[0]->getNpcId(), -1);  // free for the next turn
  for (auto& w : watched) EXPECT_FALSE(BaseMessage::isAlive(w.first, w.second));
}

TEST_F(ReplayNpcTest, MonsterShellsStartAtTheirStampsTimesAStep) {
  monster(1, {50, 50}, "{}");
  TimeLineMessage* attack = line(BaseMessage::NPC_ATTACK, 1);
  auto* description = message<BombInfoMessage>(BaseMessage::NPC_BOMB_CREATE, -1, -1, 1);
  description->m_bomdResourceId = 7;
  attack->add(description);
  const int stamps[] = {10, 12, 11};
  for (int i = 0; i < 3; ++i) {
    TimeLineMessage* record = message<TimeLineMessage>(BaseMessage::NPC_BOMB_MSG, stamps[i], i + 1, 1);
    for (int k = 0; k < 2; ++k) {
      auto* point = message<BombPointMessage>(BaseMessage::BOMB_MOVE, k, i + 1);
      point->m_Track = engine::Point{60.0f + k * 10, 50.0f + i};
      record->add(point);
    }
    attack->add(record);
  }
  layer->addMessage(free_later(attack), false);
  for (BaseMessage* m : attack->m_MessageList) {
    free_later(m);
    if (auto* r = dynamic_cast<TimeLineMessage*>(m)) for (BaseMessage* p : r->m_MessageList) free_later(p);
  }
  free_later(description);
  EXPECT_EQ(calls(1, "doAction", "Attack").size(), 1u);
  EXPECT_EQ(layer->getBulletPool()->count(), 3u);
  play(0.29f);
  EXPECT_EQ(layer->getBulletPool()->count(), 3u);
  play(0.02f);  // 0.31: the first shell
  EXPECT_EQ(layer->getBulletPool()->count(), 2u);
  EXPECT_EQ(layer->getBulletInPool(1), nullptr);
  play(0.04f);  // 0.35
  EXPECT_EQ(layer->getBulletPool()->count(), 2u);
  play(0.02f);  // 0.37: the second, and the third at once (a negative gap counts 0)
  EXPECT_EQ(layer->getBulletPool()->count(), 0u);
}

TEST_F(ReplayNpcTest, MonsterShellsNotStartedWhenTheTokenPassesNeverStart) {
  monster(1, {50, 50}, "{}");
  TimeLineMessage* attack = line(BaseMessage::NPC_ATTACK, 1);
  auto* description = message<BombInfoMessage>(BaseMessage::NPC_BOMB_CREATE, -1, -1, 1);
  attack->add(description);
  TimeLineMessage* record = message<TimeLineMessage>(BaseMessage::NPC_BOMB_MSG, 10, 1, 1);
  auto* point = message<BombPointMessage>(BaseMessage::BOMB_MOVE, 0, 1);
  record->add(point);
  attack->add(record);
  // the turn's messages, as the layer takes them over with the monster turn
  for (BaseMessage* m : std::vector<BaseMessage*>{attack, description, record, point}) layer->adoptMessage(m);
  const unsigned int recordId = record->getID();
  const unsigned int pointId = point->getID();
  layer->addMessage(attack, false);
  play(0.1f);
  layer->passToken(0);  // before the shell's start at 0.3 s
  EXPECT_EQ(layer->getActionByTag(GameMap::kShellStartActionTag), nullptr);
  EXPECT_FALSE(BaseMessage::isAlive(point, pointId));
  EXPECT_FALSE(BaseMessage::isAlive(record, recordId));  // the start's hold went with it
  play(0.5f);  // nothing reads the freed shell
  EXPECT_EQ(layer->getBulletPool()->count(), 0u);
}

TEST_F(ReplayNpcTest, TheTurnTimesOutAfterTheLongestTimelineOrTheLeastTimeOut) {
  struct Case {
    size_t first, second;
    double timeout;
  } cases[] = {{120, 30, 54}, {30, 40, 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeout);
    run("events = {}");
    // monsters without nodes: their halts never end
    std::vector<TimeLineMessage*> subs;
    int sender = 10;
    for (size_t n : {c.first, c.second}) {
      TimeLineMessage* sub = line(BaseMessage::NPC_TIMELINE, sender);
      sub->add(message<NPCAnimationMsg>(BaseMessage::NPC_ANIM, 0, -1, sender));
      for (size_t i = 1; i < n; ++i) sub->add(message<BaseMessage>(BaseMessage::NPC_STOP, 1, -1, sender));
      subs.push_back(sub);
      ++sender;
    }
    const double start = clock;
    LogCapture log;
    layer->addMessage(turn(subs), false);
    play(static_cast<float>(c.timeout) - 0.5f, 0.05f);
    EXPECT_TRUE(times("game.message.fromui").empty());
    play(1.0f, 0.05f);
    std::vector<double> tokens = times("game.message.fromui");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_NEAR(tokens[0] - start, c.timeout + 0.03, 0.06);
    EXPECT_EQ(log.countContaining("Npc action timeout"), 1);
    for (NpcMessageAnalysis* player : layer->getNpcAnalysisPool()) EXPECT_EQ(player->getNpcId(), -1);
  }
}

TEST_F(ReplayNpcTest, TheTurnsEndClearsTheTableMessagesAndListenersAndCountsNoReportTwice) {
  NPC* walker = monster(1, {50, 50}, "{}");
  // a monster node in MidLayer that the registry does not hold
  NPC* stray = NPC::create(5, 0);
  mid->addChild(stray, 0, 205);
  BaseMessage* strayMessage = free_later(BaseMessage::create());
  stray->setNPCMessage(strayMessage);
  // one message recorded by two monsters' timelines, and an inactive timeline never activated
  BaseMessage* shared = message<BaseMessage>(BaseMessage::NPC_STOP, 0, -1, 1);
  const unsigned int sharedId = shared->getID();
  TimeLineMessage* first = line(BaseMessage::NPC_TIMELINE, 1);
  first->add(shared);
  TimeLineMessage* second = line(BaseMessage::NPC_TIMELINE, 2);
  second->add(shared);
  TimeLineMessage* idle = line(BaseMessage::NPC_TIMELINE, 3);
  idle->m_isActivate = false;
  idle->add(message<BaseMessage>(BaseMessage::NPC_STOP, 0, -1, 3));
  const unsigned int idleId = idle->getID();
  layer->addMessage(turn({first, second, idle}), false);
  play(0.2f);
  EXPECT_EQ(layer->m_npcAnalysisCount, 1);  // two played out; the idle one is counted still
  EXPECT_EQ(layer->getNpcTimeLineDic()->count(), 1u);
  EXPECT_NE(walker->getListener(), nullptr);
  // a stray report neither counts below what is left nor ends the turn
  layer->destroyTimeLine(0);
  EXPECT_EQ(layer->m_npcAnalysisCount, 0);
  layer->destroyTimeLine(0);
  EXPECT_EQ(layer->m_npcAnalysisCount, 0);
  play(1.0f);
  EXPECT_EQ(times("game.message.fromui").size(), 0u);  // the ignored report scheduled nothing
  play(1.5f);
  ASSERT_EQ(times("game.message.fromui").size(), 1u);  // 2.0 s after the count reached 0
  EXPECT_EQ(layer->getNpcTimeLineDic()->count(), 0u);
  EXPECT_FALSE(BaseMessage::isAlive(idle, idleId));
  EXPECT_FALSE(BaseMessage::isAlive(shared, sharedId));  // freed once (ASan sees a second)
  EXPECT_EQ(stray->getNPCMessage(), nullptr);
  EXPECT_EQ(walker->getListener(), nullptr);  // its player is free now
}

// A layer whose dispatch changes the table while a start walks it, as a script call inside may.
struct TableChangingMap : GameMap {
  void addMessage(BaseMessage* message, bool flag) override {
    if (message->m_MessageType == BaseMessage::NPC_BORN_TIMELINE && replacement != nullptr) {
      getNpcTimeLineDic()->removeObjectForKey(2);
      getNpcTimeLineDic()->setObject(replacement, 3);
      replacement = nullptr;
    }
    GameMap::addMessage(message, flag);
  }
  TimeLineMessage* replacement = nullptr;
};

TEST_F(ReplayNpcTest, StartingThePlayersSurvivesATableChangedMeanwhile) {
  auto* map = new TableChangingMap();
  map->init(nullptr);
  map->setMidLayer(mid);
  scene->addChild(map);
  auto* born = free_later(message<CreateNPCMessage>(BaseMessage::NPC_BORN_TIMELINE, 0, -1, 1));
  TimeLineMessage* removed = free_later(line(BaseMessage::NPC_TIMELINE, 2));
  removed->add(free_later(message<BaseMessage>(BaseMessage::NPC_STOP, 0, -1, 2)));
  TimeLineMessage* added = free_later(line(BaseMessage::NPC_TIMELINE, 3));
  added->m_isActivate = false;
  map->replacement = added;
  map->getNpcTimeLineDic()->setObject(born, 1);
  map->getNpcTimeLineDic()->setObject(removed, 2);
  map->testrunAction(0);
  EXPECT_EQ(map->getNpcTimeLineDic()->count(), 1u);
  EXPECT_EQ(map->getNpcTimeLineDic()->objectForKey(3), added);  // inactive: left for later
  for (NpcMessageAnalysis* player : map->getNpcAnalysisPool()) EXPECT_NE(player->getNpcId(), 2);
  map->getNpcTimeLineDic()->removeAllObjects();
  map->removeFromParentAndCleanup(true);
  map->release();
}

TEST_F(ReplayNpcTest, TheOpeningTitlesGoWithTheLayer) {
  // two monsters' titles on the stage at once, each waited for by its own player
  std::vector<TimeLineMessage*> subs;
  for (int id = 1; id <= 2; ++id) {
    monster(id, {50.0f * id, 50}, "{}");
    TimeLineMessage* sub = line(BaseMessage::NPC_TIMELINE, id);
    auto* opening = message<OpeningAnimation>(BaseMessage::TheOpeningAnimation, 0, -1, id);
    opening->m_names->addObject(engine::String::create("One"));
    sub->add(opening);
    subs.push_back(sub);
  }
  layer->addMessage(turn(subs), false);
  play(0.2f);
  auto titles = [&]() {
    int n = 0;
    for (engine::Node* child : scene->getChildren()) n += dynamic_cast<OpenAnimation*>(child) != nullptr;
    return n;
  };
  ASSERT_EQ(titles(), 2);
  layer->removeFromParentAndCleanup(true);
  ENGINE_SAFE_RELEASE_NULL(layer);
  EXPECT_EQ(titles(), 0);
  play(4.0f);  // no title's end calls a freed player
}

TEST_F(ReplayNpcTest, NodesThatHaveAParentAreMovedNotAddedTwice) {
  // a box item the scripts made in another node
  engine::Node* elsewhere = engine::Node::create();
  scene->addChild(elsewhere);
  engine::Node* item = engine::Node::create();
  elsewhere->addChild(item);
  auto* box = free_later(message<UpdateBoxInfo>(BaseMessage::BoxInfo));
  box->m_uType = 11;
  box->m_bId = 4;
  box->m_x = 30;
  box->m_y = 40;
  box->m_boxNode = item;
  layer->addMessage(box, false);
  layer->addMessage(box, false);  // twice
  EXPECT_EQ(item->getParent(), mid);
  EXPECT_EQ(elsewhere->getChildren().size(), 0u);
  EXPECT_EQ(mid->getChildByTag(4 + 5000), item);
  EXPECT_EQ(item->getPosition(), (engine::Point{30, 40}));
  // a monster born while its node is in MidLayer already (and born again)
  NPC* npc = monster(7, {10, 10}, "{}");
  const size_t children = mid->getChildren().size();
  for (unsigned int type : {BaseMessage::NPC_BORN, BaseMessage::NPC_BORN_TIMELINE, BaseMessage::ADD_NPC}) {
    auto* born = free_later(message<CreateNPCMessage>(type, 0, -1, 7));
    born->m_Point = engine::Point{80, 20};
    layer->addMessage(born, false);
    EXPECT_EQ(npc->getParent(), mid);
    EXPECT_EQ(mid->getChildren().size(), children);
  }
  EXPECT_EQ(calls(7, "setNpcPosition").size(), 3u);
}

TEST_F(ReplayNpcTest, AttackNumbersWalkTheParallelListsOnlyAsFarAsTheShortest) {
  monster(1, {50, 50}, "{}");
  for (int id = 2; id <= 4; ++id) fighter(id, {100.0f + id, 50});
  TimeLineMessage* record = free_later(line(BaseMessage::NPC_SCOPE_ATTACK, 1));
  auto* hit = free_later(message<NpcAttackedMessage>(BaseMessage::NPC_SCOPE_ATTACK, 0, -1, 1));
  hit->m_attackLivings = {2, 3, 4};
  hit->m_damages = {10, 20};
  hit->m_isCrits = {0, 1, 0};
  hit->m_isNPCs = {0, 0, 0};
  record->add(hit);
  LogCapture log;
  layer->npcActionComplete("Attack", record);
  EXPECT_EQ(numbers(), 2);
  EXPECT_TRUE(log.contains("outnumber"));
  EXPECT_EQ(calls(1, "resetNPC").size(), 1u);
  // "BeAttack" never runs the attack reaction
  record->add(hit);
  layer->npcActionComplete("BeAttack", record);
  EXPECT_EQ(record->m_MessageList.size(), 1u);
}

TEST_F(ReplayNpcTest, ABloodUpdateWithAMaximumOfZeroShowsZero) {
  monster(1, {50, 50}, "{}");
  struct Case {
    int current, maximum, state;
    const char* method;
    double shown;
  } cases[] = {{30, 120, 0, "setBloodVolume", 25.0}, {30, 120, 1, "setBloodValue", 25.0}, {30, 0, 0, "setBloodVolume", 0}};
  for (const Case& c : cases) {
    run("monsterCalls = {}");
    auto* info = free_later(message<UpdateNPCInfoMsg>(BaseMessage::NPC_UPDATEINFO, -1, -1, 1));
    info->m_currentBlood = c.current;
    info->m_maxBlood = c.maximum;
    info->m_bloodState = c.state;
    layer->addMessage(info, false);
    ASSERT_EQ(calls(1, c.method).size(), 1u) << c.method;
    EXPECT_EQ(evalNumber("monsterCalls[1].a"), c.shown);
  }
}

struct TouchProbe : public engine::Layer {
  bool touchBegan(engine::Touch*, engine::Event*) override {
    ++began;
    return true;
  }
  int began = 0;
};

TEST_F(ReplayNpcTest, TheOpeningTitleSwallowsTouchesEndsAfterItsNamesAndResumesTheWaitingPlayer) {
  monster(1, {50, 50}, "{}");
  TouchProbe probe;
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(&probe, 0, true);
  auto touch = [&]() {
    engine::Touch* t = engine::Touch::create(1);
    engine::Director::getInstance()->getTouchDispatcher()->touchesBegan({t}, nullptr);
    engine::Director::getInstance()->getTouchDispatcher()->touchesEnded({t}, nullptr);
  };
  touch();
  ASSERT_EQ(probe.began, 1);

  TimeLineMessage* sub = line(BaseMessage::NPC_TIMELINE, 1);
  auto* opening = message<OpeningAnimation>(BaseMessage::TheOpeningAnimation, 0, -1, 1);
  for (const char* name : {"One", "Two", "Three"}) opening->m_names->addObject(engine::String::create(name));
  opening->m_sx = 40;
  opening->m_sy = 60;
  opening->m_dis = 20;
  sub->add(opening);
  sub->add(message<BaseMessage>(BaseMessage::NPC_STOP, 1, -1, 1));
  layer->addMessage(turn({sub}), false);
  play(0.1f);  // the player reached the title at 0.09 and halts
  const double shown = times("gamemap.addMessage", BaseMessage::TheOpeningAnimation).at(0);
  OpenAnimation* title = nullptr;
  for (engine::Node* child : scene->getChildren()) {
    if (auto* t = dynamic_cast<OpenAnimation*>(child)) title = t;
  }
  ASSERT_NE(title, nullptr);
  ASSERT_NE(mid->getChildByTag(OpenAnimation::kDimTag), nullptr);  // the battle's view darkens
  touch();
  EXPECT_EQ(probe.began, 1);  // claimed by the title
  play(1.6f);
  ASSERT_EQ(title->getLabels()->count(), 3u);
  auto* firstLabel = dynamic_cast<engine::Node*>(title->getLabels()->objectAtIndex(0));
  auto* secondLabel = dynamic_cast<engine::Node*>(title->getLabels()->objectAtIndex(1));
  EXPECT_GT(firstLabel->getContentSize().width, 0);  // the fallback font drew the name
  EXPECT_NEAR(secondLabel->getPosition().x, 40 + 20 + firstLabel->getContentSize().width, 0.01);
  EXPECT_TRUE(calls(1, "resetNPC").empty());
  play(2.5f);
  std::vector<double> reset = calls(1, "resetNPC");
  ASSERT_EQ(reset.size(), 1u);
  EXPECT_NEAR(reset[0] - shown, 4.0 + 0.03, 0.02);  // the title ends 4.0 s after Play
  EXPECT_EQ(mid->getChildByTag(OpenAnimation::kDimTag), nullptr);
  touch();
  EXPECT_EQ(probe.began, 2);  // the touch reaches the game again
  engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(&probe);
}

// A title outlives the monster turn that showed it (the turn timed out), and its monster's
// player is prepared for another monster next turn: the title's end must not move that monster
// on while it waits for its own attack to end.
TEST_F(ReplayNpcTest, ATitleFromAnEarlierTurnDoesNotResumeItsPlayersNextMonster) {
  monster(1, {50, 50}, "{}");
  monster(2, {150, 50}, "{ BiteAttack = 8.0 }");
  fighter(3, {100, 50});
  TimeLineMessage* first = line(BaseMessage::NPC_TIMELINE, 1);
  auto* opening = message<OpeningAnimation>(BaseMessage::TheOpeningAnimation, 0, -1, 1);
  for (const char* name : {"One", "Two", "Three"}) opening->m_names->addObject(engine::String::create(name));
  first->add(opening);
  layer->addMessage(turn({first}), false);
  play(0.2f);  // the player halts for the title
  ASSERT_EQ(layer->getNpcAnalysisPool().size(), 1u);
  NpcMessageAnalysis* player = layer->getNpcAnalysisPool()[0];
  EXPECT_EQ(player->getNpcId(), 1);
  layer->npcActionTimeOut(0);  // the turn ends with the title still on the stage
  EXPECT_EQ(player->getNpcId(), -1);

  TimeLineMessage* second = line(BaseMessage::NPC_TIMELINE, 2);
  TimeLineMessage* attack = line(BaseMessage::NPC_SHORT_ATTACK, 2, 0);
  auto* hit = message<NpcAttackedMessage>(BaseMessage::NPC_SHORT_ATTACK, 0, -1, 2);
  hit->m_attackAnim = "BiteAttack";
  hit->m_PlayerId = 3;
  attack->add(hit);
  second->add(attack);
  second->add(message<BaseMessage>(BaseMessage::NPC_STOP, 1, -1, 2));
  layer->addMessage(turn({second}), false);
  play(0.2f);
  ASSERT_EQ(layer->getNpcAnalysisPool().size(), 1u);
  EXPECT_EQ(player->getNpcId(), 2);  // the same player, for the other monster
  const double attacked = calls(2, "doAction", "BiteAttack").at(0);
  play(5.0f);  // the title has ended meanwhile
  EXPECT_TRUE(calls(2, "resetNPC").empty());  // still waiting for the bite
  play(4.0f);
  std::vector<double> reset = calls(2, "resetNPC");
  ASSERT_EQ(reset.size(), 2u);  // after the bite, and its NPC_STOP
  EXPECT_NEAR(reset[0], attacked + 8.0, 0.05);
}

TEST_F(ReplayNpcTest, Living171LoopsUntilItsBoxIsTaken) {
  monster(1, {50, 50}, "{}");
  for (int id = 2; id <= 4; ++id) fighter(id, {100.0f + id, 50});
  auto names = [](const char* format, int n) {
    std::vector<std::string> result;
    for (int i = 1; i <= n; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, format, i);
      result.push_back(name);
    }
    return result;
  };
  assets->frames("attackEffect/living171/living171_duqidd.plist", "attackEffect/living171/duqidd.png",
                 names("living171_duqidd%04d.png", 8), 4, 4, {{0, 255, 0, 255}});
  assets->frames("attackEffect/living171/living171_ballchaoji.plist", "attackEffect/living171/ball.png",
                 names("living171_ballchaoji %04d.png", 4), 4, 4, {{0, 0, 255, 255}});
  assets->frames("attackEffect/living171/living178.plist", "attackEffect/living171/loop.png",
                 names("living178%04d.png", 8), 4, 4, {{255, 255, 0, 255}});
  TimeLineMessage* attack = free_later(line(BaseMessage::NPC_LONG_EFFECT_ATTACK, 1));
  auto* hit = free_later(message<NpcAttackedMessage>(BaseMessage::NPC_LONG_EFFECT_ATTACK, 0, -1, 1));
  hit->m_attackAnim = "Cast";
  hit->m_attackEffect = "living171";
  hit->m_effectDelay = 0.1f;
  hit->m_attackLivings = {2, 3, 4};
  hit->m_boxid = 9;
  hit->m_boxX = 70;
  hit->m_boxY = 80;
  attack->add(hit);
  layer->addMessage(attack, false);
  engine::Node* effect = mid->getChildByTag(9 + 5000);
  ASSERT_NE(effect, nullptr);
  int effects = 0;
  for (engine::Node* child : mid->getChildren()) effects += dynamic_cast<AttackEffectAnimation*>(child) != nullptr;
  EXPECT_EQ(effects, 1);
  EXPECT_EQ(effect->getPosition(), (engine::Point{70, 80}));
  play(0.1f + 8.0f / 12 + 0.1f);
  EXPECT_EQ(effect->getChildByTag(10), nullptr);
  EXPECT_EQ(effect->getChildByTag(11), nullptr);
  EXPECT_EQ(effect->getChildren().size(), 1u);  // the looping sprite
  play(2.0f);
  ASSERT_EQ(mid->getChildByTag(9 + 5000), effect);
  auto* box = free_later(message<UpdateBoxInfo>(BaseMessage::BoxInfo));
  box->m_uType = 10;
  box->m_bId = 9;
  layer->addMessage(box, false);
  EXPECT_EQ(mid->getChildByTag(9 + 5000), nullptr);
}

TEST_F(ReplayNpcTest, TheLayerDestroyedMidShotAndMidTurnLeavesNothingBehind) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    monster(1, {50, 50}, "{ BiteAttack = 0.5 }");
    fighter(2, {100, 50});
    if (round == 0) {
      auto* shot = message<TimeLineMessage>(BaseMessage::TIMELINE);
      auto* shell = message<BombInfoMessage>(BaseMessage::BOMB_CREATE, 0, 1, 2);
      shot->add(shell);
      for (int i = 1; i < 20; ++i) {
        auto* p = message<BombPointMessage>(BaseMessage::BOMB_MOVE, i, 1);
        p->m_Track = engine::Point{10.0f * i, 20};
        shot->add(p);
      }
      layer->addMessage(shot, false);
      play(0.1f);
      layer->afterAvatarAnimation(0);
    } else {
      TimeLineMessage* sub = line(BaseMessage::NPC_TIMELINE, 1);
      TimeLineMessage* attack = line(BaseMessage::NPC_SHORT_ATTACK, 1, 0);
      auto* hit = message<NpcAttackedMessage>(BaseMessage::NPC_SHORT_ATTACK, 0, -1, 1);
      hit->m_attackAnim = "BiteAttack";
      hit->m_PlayerId = 2;
      attack->add(hit);
      sub->add(attack);
      auto* say = message<NPCSayMessage>(BaseMessage::NPC_SAY_DELAY, 1, -1, 1);
      say->m_delay = 1.0f;
      sub->add(say);
      layer->addMessage(turn({sub}), false);
    }
    play(0.2f);
    layer->removeFromParentAndCleanup(true);
    ENGINE_SAFE_RELEASE_NULL(layer);
    engine::AutoreleasePool::getInstance()->clear();
    play(3.0f);  // the monster's report and every timer find nothing of the layer
    EXPECT_EQ(NpcMgr::sharedNpcMgr()->count(), 0u);
    newBattle();  // for the next round
  }
}

// The layer's teardown runs its monster nodes' "onRemove" (one in MidLayer, one the registry
// alone holds). A script there that looks up the layer's nodes, the registry or MidLayer's
// parent, or hands the layer a message, finds the layer gone (its value raises) and the
// registry empty, never a layer half destroyed (a second delete or a call on a torn-down layer
// otherwise).
TEST_F(ReplayNpcTest, OnRemoveDuringTheLayersTeardownFindsTheLayerGoneAndTheRegistryEmpty) {
  monster(1, {50, 50}, "{}");
  run("theMonster = makeMonster(2, {})");
  lua_getglobal(L, "theMonster");
  NPC* alone = NPC::create(2, m_lua->registerHandler(-1));
  lua_pop(L, 1);
  NpcMgr::sharedNpcMgr()->add(alone);
  fighter(3, {100, 50});
  engine::AutoreleasePool::getInstance()->clear();
  toLua("theMessage", free_later(message<BaseMessage>(BaseMessage::DEATH, -1, -1, 3)));
  m_lua->pushObject(layer, "GameMap");
  lua_setglobal(L, "theLayer");
  m_lua->pushObject(mid, "Layer");
  lua_setglobal(L, "theMid");
  run(R"lua(
    seen = {}
    monsterHook = function(method)
      if method ~= 'onRemove' then return end
      local function try(f)
        local ok, v = pcall(f)
        return ok and tostring(v ~= nil) or 'raised'
      end
      local registry = NpcMgr:sharedNpcMgr()
      seen[#seen + 1] = table.concat({
        try(function() return theLayer:getMidLayer() end),
        try(function() return theLayer:getPlayerPostion(3) end),
        try(function() theLayer:addMessage(theMessage) end),
        try(function() local p = theMid:getParent() return p and p:getChildByTag(201) end),
        tostring(registry:getNpcById(1) ~= nil) .. tostring(registry:getNpcById(2) ~= nil),
      }, ',')
    end
  )lua");
  dropLayer();
  ASSERT_EQ(evalNumber("#seen"), 2);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(evalString("seen[" + std::to_string(i) + "]"), "raised,raised,raised,raised,falsefalse") << i;
  }
  EXPECT_EQ(NpcMgr::sharedNpcMgr()->count(), 0u);
  run("monsterHook = nil");
}

TEST_F(ReplayNpcTest, AMonsterPlayerStopsWhenADispatchOrAReportDropsTheLayer) {
  // where the scripts end the battle: a speech (its delay and the sub-timeline's list were read
  // after it), a DEATH the player dispatches (the list), the layer's reaction to the monster's
  // report (the player went on with its freed timeline)
  struct Case {
    const char* name;
    unsigned int first;   // the sub-timeline's first message
    const char* dropAt;   // the event inside which the scripts end the battle
  } cases[] = {{"speech", BaseMessage::NPC_SAY_DELAY, "gamemap.addMessage"},
               {"death", BaseMessage::DEATH, "gamemap.addMessage"},
               {"report", BaseMessage::NPC_ANIM, "game.battle.removeMapLiving"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run("events = {} answers = {}");
    monster(1, {50, 50}, "{ DeadFall = 0.2 }");
    TimeLineMessage* sub = line(BaseMessage::NPC_TIMELINE, 1);
    if (c.first == BaseMessage::NPC_SAY_DELAY) {
      auto* say = message<NPCSayMessage>(BaseMessage::NPC_SAY_DELAY, 0, -1, 1);
      say->m_delay = 1.0f;
      sub->add(say);
    } else if (c.first == BaseMessage::NPC_ANIM) {
      auto* anim = message<NPCAnimationMsg>(BaseMessage::NPC_ANIM, 0, -1, 1);
      anim->m_animation = "DeadFall";
      sub->add(anim);
    } else {
      sub->add(message<BaseMessage>(c.first, 0, -1, 1));
    }
    sub->add(message<BaseMessage>(BaseMessage::NPC_STOP, 0, -1, 1));
    sub->add(message<BaseMessage>(BaseMessage::NPC_STOP, 1, -1, 1));
    const std::string condition = std::string(c.dropAt) == "gamemap.addMessage"
                                      ? "v.message.m_MessageType == " + std::to_string(c.first)
                                      : std::string("true");
    run(std::string("answers['") + c.dropAt + "'] = function(v) if " + condition + " then dropLayer() end end");
    engine::WeakHandle<GameMap> battle(layer);
    layer->addMessage(turn({sub}), false);
    play(0.5f);
    ASSERT_TRUE(battle.expired());
    const size_t seen = times("gamemap.addMessage").size();
    play(3.0f);  // no later step or report reads what the layer freed (ASan sees it)
    EXPECT_EQ(times("gamemap.addMessage").size(), seen);
    EXPECT_TRUE(times("game.message.fromui").empty());
    run("answers = {}");
    newBattle();
  }
}

TEST_F(ReplayNpcTest, ANewbornsPlayerStartsOnItsBirthReport) {
  // the newborn's timeline attacks at once; its player waits until the birth animation has
  // been reported, so the attack neither starts during the birth nor is cut short by its report
  for (bool nullAi : {false, true}) {
    SCOPED_TRACE(nullAi);
    run("events = {} monsterCalls = {}");
    monster(1, {50, 50}, "{ Born = 0.5, BiteAttack = 0.3 }");
    fighter(2, {100, 50});
    auto* born = message<CreateNPCMessage>(BaseMessage::NPC_BORN_TIMELINE, 0, -1, 1);
    born->m_BornAnim = "Born";
    born->m_isNullAi = nullAi;
    TimeLineMessage* after = line(BaseMessage::NPC_TIMELINE, 1);
    TimeLineMessage* attack = line(BaseMessage::NPC_SHORT_ATTACK, 1, 0);
    auto* hit = message<NpcAttackedMessage>(BaseMessage::NPC_SHORT_ATTACK, 0, -1, 1);
    hit->m_attackAnim = "BiteAttack";
    hit->m_PlayerId = 2;
    attack->add(hit);
    after->add(attack);
    after->add(message<BaseMessage>(BaseMessage::NPC_STOP, 1, -1, 1));
    born->m_afterBorn = after;
    TimeLineMessage* outer = line(BaseMessage::NPC_TIMELINE, -1);
    outer->add(born);
    layer->addMessage(outer, false);
    play(3.5f);
    std::vector<double> birth = calls(1, "doAction", "Born");
    std::vector<double> bite = calls(1, "doAction", "BiteAttack");
    ASSERT_EQ(birth.size(), 1u);
    ASSERT_EQ(bite.size(), 1u);
    EXPECT_NEAR(bite[0] - birth[0], 0.5 + 0.03, 0.02);  // one step after the report
    // the pose is reset once after the attack's report, once by NPC_STOP: nothing earlier
    std::vector<double> reset = calls(1, "resetNPC");
    ASSERT_EQ(reset.size(), 2u);
    EXPECT_GE(reset[0], bite[0] + 0.3 - 0.01);
    std::vector<double> tokens = times("game.message.fromui");
    ASSERT_EQ(tokens.size(), 1u);  // the newborn's timeline counted once toward the turn's end
    EXPECT_GT(tokens[0], reset[1] + 1.9);
    dropLayer();
    newBattle();
  }
}

TEST_F(ReplayNpcTest, MonsterCreationPlacesTheNodeAndTellsTheScripts) {
  struct Case {
    const char* name;
    unsigned int type;
    bool nullAi, head;
    int team;
    // expected
    int zOrder;
    int mapLivingTeam;  // -1: no "game.battle.addMapLiving"
    bool headEvent, skillEvent, tagged;
  } cases[] = {
      {"born timeline", BaseMessage::NPC_BORN_TIMELINE, false, true, 0, 201, 1, true, false, true},
      {"born timeline, team 1", BaseMessage::NPC_BORN_TIMELINE, false, false, 1, 201, 0, false, false, true},
      {"born timeline, team 2", BaseMessage::NPC_BORN_TIMELINE, false, true, 2, 201, 0, true, false, true},
      {"born timeline, null AI", BaseMessage::NPC_BORN_TIMELINE, true, true, 0, -1, -1, false, true, true},
      {"born", BaseMessage::NPC_BORN, false, true, 0, 201, 1, true, false, true},
      {"born, null AI", BaseMessage::NPC_BORN, true, true, 0, -1, -1, false, true, true},
      {"put on the map", BaseMessage::ADD_NPC, false, true, 0, 201, 1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run("events = {} monsterCalls = {}");
    // a registered monster not yet on the map
    run("theMonster = makeMonster(1, {})");
    lua_getglobal(L, "theMonster");
    NPC* npc = NPC::create(1, m_lua->registerHandler(-1));
    lua_pop(L, 1);
    NpcMgr::sharedNpcMgr()->add(npc);
    auto* born = free_later(message<CreateNPCMessage>(c.type, 0, -1, 1));
    born->m_isNullAi = c.nullAi;
    born->m_DisplayHead = c.head;
    born->m_Team = c.team;
    born->m_NpcFile = "npc.png";
    born->m_name = "Slime";
    born->m_CurrentHP = 30;
    born->m_MaxHP = 40;
    born->m_Point = engine::Point{12, 34};
    born->m_BornAnim = "Born";
    layer->addMessage(born, false);
    ASSERT_EQ(npc->getParent(), mid);
    EXPECT_EQ(npc->getZOrder(), c.zOrder);
    EXPECT_EQ(npc->getTag() == 201, c.tagged);
    EXPECT_EQ(calls(1, "setNpcPosition").size(), 1u);
    EXPECT_EQ(calls(1, "doAction", "Born").size(), 1u);
    EXPECT_EQ(calls(1, "isNullAi").size(), c.nullAi ? 1u : 0u);
    if (c.mapLivingTeam == -1) {
      EXPECT_EQ(countEvents("game.battle.addMapLiving"), 0);
    } else {
      ASSERT_EQ(countEvents("game.battle.addMapLiving"), 1);
      EXPECT_EQ(field("game.battle.addMapLiving", 1, "value.team"), std::to_string(c.mapLivingTeam));
      EXPECT_EQ(field("game.battle.addMapLiving", 1, "value.livingId") + "," +
                    field("game.battle.addMapLiving", 1, "value.x") + "," +
                    field("game.battle.addMapLiving", 1, "value.y") + "," +
                    field("game.battle.addMapLiving", 1, "value.livingType"),
                "1,12,34,2");
    }
    ASSERT_EQ(countEvents("creteNPCHead"), c.headEvent ? 1 : 0);
    if (c.headEvent) {
      EXPECT_EQ(field("creteNPCHead", 1, "value.sprite") + "," + field("creteNPCHead", 1, "value.name") + "," +
                    field("creteNPCHead", 1, "value.curBlood") + "," + field("creteNPCHead", 1, "value.maxBlood") +
                    "," + field("creteNPCHead", 1, "value.id"),
                "npc.png,Slime,30,40,1");
    }
    EXPECT_EQ(countEvents("addSkillVisible"), c.skillEvent ? 1 : 0);
    dropLayer();
    newBattle();
  }
  // two newborns' players get the message ids n and n + 1
  std::vector<int> ids;
  const unsigned int n = layer->m_nextNpcMsgId;
  for (int id = 1; id <= 2; ++id) {
    NPC* npc = monster(id, {10, 10}, "{}");
    auto* born = free_later(message<CreateNPCMessage>(BaseMessage::NPC_BORN_TIMELINE, 0, -1, id));
    born->m_afterBorn = free_later(line(BaseMessage::NPC_TIMELINE, id));
    layer->addMessage(born, false);
    auto* player = dynamic_cast<NpcMessageAnalysis*>(npc->getListener());
    ASSERT_NE(player, nullptr);
    ids.push_back(player->getMsgId());
  }
  EXPECT_EQ(ids, (std::vector<int>{static_cast<int>(n), static_cast<int>(n) + 1}));
}

TEST_F(ReplayNpcTest, RemovalAndMoveReachTheScriptsForAnyNodeOfTheLiving) {
  // the sender is a monster node, a fighter's plain node, or nothing on the map
  struct Case {
    const char* name;
    int sender;
    bool monsterNode, anyNode;
  } cases[] = {{"monster", 1, true, true}, {"fighter", 2, false, true}, {"nobody", 3, false, false}};
  monster(1, {50, 50}, "{}");
  fighter(2, {100, 50});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Reaction {
      const char* how;
      const char* event;
      const char* monsterCall;
    } reactions[] = {{"NPC_REMOVE", "game.battle.removeMapLiving", "DeadRemove"},
                     {"Dead", "game.battle.removeMapLiving", "DeadRemove"},
                     {"Move", "game.battle.moveMapLiving", "doMove"}};
    for (const Reaction& r : reactions) {
      SCOPED_TRACE(r.how);
      run("events = {} monsterCalls = {}");
      const std::string how = r.how;
      if (how == "NPC_REMOVE") {
        layer->addMessage(free_later(message<BaseMessage>(BaseMessage::NPC_REMOVE, -1, -1, c.sender)), false);
      } else {
        auto* anim = free_later(message<NPCAnimationMsg>(BaseMessage::NPC_ANIM, -1, -1, c.sender));
        anim->x = 70;
        anim->y = 80;
        layer->npcActionComplete(how == "Dead" ? "DeadFall" : "MoveEnd", anim);
      }
      ASSERT_EQ(countEvents(r.event), c.anyNode ? 1 : 0);
      if (c.anyNode) {
        EXPECT_EQ(field(r.event, 1, "value.livingId"), std::to_string(c.sender));
      }
      if (c.anyNode && how == "Move") {
        EXPECT_EQ(field(r.event, 1, "value.x") + "," + field(r.event, 1, "value.y"), "70,80");
      }
      EXPECT_EQ(calls(1, r.monsterCall).size(), c.monsterNode ? 1u : 0u);
      if (how == "Move") {
        EXPECT_EQ(calls(1, "resetNPC").size(), c.monsterNode ? 1u : 0u);
      }
    }
  }
  // a move report without both coordinates moves nothing and tells nothing, yet resets the pose
  run("events = {} monsterCalls = {}");
  for (const std::pair<int, int>& xy : std::vector<std::pair<int, int>>{{0, 80}, {70, 0}}) {
    auto* anim = free_later(message<NPCAnimationMsg>(BaseMessage::NPC_ANIM, -1, -1, 1));
    anim->x = xy.first;
    anim->y = xy.second;
    layer->npcActionComplete("MoveEnd", anim);
  }
  EXPECT_EQ(countEvents("game.battle.moveMapLiving"), 0);
  EXPECT_TRUE(calls(1, "doMove").empty());
  EXPECT_EQ(calls(1, "resetNPC").size(), 2u);
}

TEST_F(ReplayNpcTest, DeathAndCallPlayTheirAnimations) {
  NPC* npc = monster(1, {50, 50}, "{}");
  struct Case {
    const char* name;
    const char* action;
    const char* animation;
    const char* played;
  } deaths[] = {{"with an action", "Die", "Fall", "Die"}, {"without", "", "Fall", "Fall"}};
  for (const Case& c : deaths) {
    SCOPED_TRACE(c.name);
    run("monsterCalls = {}");
    npc->setActionCompleteListener(nullptr, nullptr);
    auto* death = free_later(message<NPCAnimationMsg>(BaseMessage::NPC_DEATH, -1, -1, 1));
    death->m_action = c.action;
    death->m_animation = c.animation;
    layer->addMessage(death, false);
    EXPECT_EQ(npc->getListener(), layer);  // the layer hears the death's end
    EXPECT_EQ(npc->getNPCMessage(), death);
    ASSERT_EQ(calls(1, "setBloodVolume").size(), 1u);
    EXPECT_EQ(evalNumber("monsterCalls[1].a"), 0);
    EXPECT_EQ(calls(1, "doAction", c.played).size(), 1u);
  }
  // NPC_CALL plays its first element's animation, whichever class carries it; empty: nothing
  run("monsterCalls = {}");
  auto* call = free_later(line(BaseMessage::NPC_CALL, 1));
  auto* first = free_later(message<NPCAnimationMsg>(BaseMessage::NPC_ANIM, -1, -1, 1));
  first->m_animation = "Summon";
  call->add(first);
  layer->addMessage(call, false);
  EXPECT_EQ(npc->getNPCMessage(), nullptr);
  EXPECT_EQ(calls(1, "doAction", "Summon").size(), 1u);
  auto* empty = free_later(line(BaseMessage::NPC_CALL, 1));
  npc->setNPCMessage(empty);
  layer->addMessage(empty, false);
  EXPECT_EQ(npc->getNPCMessage(), empty);
  EXPECT_EQ(calls(1, "doAction").size(), 1u);
}

TEST_F(ReplayNpcTest, AMessageTheScriptsDeleteWhileItIsActedOutIsHeldUntilItsEnd) {
  // the scripts delete (release) `victim` inside a call that the dispatch makes before it has
  // read all of it: a monster's method, a picture's resource report, a camera request
  monster(1, {50, 50}, "{}");
  fighter(2, {100, 50});
  fighter(3, {120, 50});
  run("function killVictim() if victim then victim:release() victim = nil end end");
  auto deleted = [&]() { return evalString("victim") == "nil"; };

  // a walk: its point goes to the scripts after "doMove"
  auto* walk = message<NpcMoveMessage>(BaseMessage::NPC_MOVE, -1, -1, 1);
  walk->m_moveAnim = "Walk";
  walk->m_NewPoint = engine::Point{70, 80};
  const unsigned int walkId = walk->getID();
  toLua("victim", walk);
  run("monsterHook = function(method) if method == 'doMove' then killVictim() end end");
  layer->addMessage(walk, false);
  EXPECT_TRUE(deleted());
  EXPECT_EQ(field("game.battle.moveMapLiving", 1, "value.x") + "," + field("game.battle.moveMapLiving", 1, "value.y"),
            "70,80");
  EXPECT_FALSE(BaseMessage::isAlive(walk, walkId));  // freed once acted out

  // an effect attack's first element: its attacked livings are read after "doAction"
  TimeLineMessage* scope = free_later(line(BaseMessage::NPC_SCOPE_ATTACK, 1));
  auto* hit = message<NpcAttackedMessage>(BaseMessage::NPC_SCOPE_ATTACK, 0, -1, 1);
  hit->m_attackAnim = "Claw";
  hit->m_attackLivings = {2, 3};
  const unsigned int hitId = hit->getID();
  scope->add(hit);
  toLua("victim", hit);
  run("monsterHook = function(method, name) if method == 'doAction' and name == 'Claw' then killVictim() end end");
  layer->addMessage(scope, false);
  EXPECT_TRUE(deleted());
  EXPECT_FALSE(BaseMessage::isAlive(hit, hitId));
  scope->m_MessageList.clear();
  run("monsterHook = nil");

  // a monster shell's description: read for every shell after the pictures' resource reports
  TimeLineMessage* attack = line(BaseMessage::NPC_ATTACK, 1);
  auto* description = message<BombInfoMessage>(BaseMessage::NPC_BOMB_CREATE, -1, -1, 1);
  description->m_bomdResourceId = 7;
  const unsigned int descriptionId = description->getID();
  attack->add(description);
  std::vector<BaseMessage*> rest{attack};
  for (int i = 0; i < 2; ++i) {
    TimeLineMessage* record = message<TimeLineMessage>(BaseMessage::NPC_BOMB_MSG, 10, i + 1, 1);
    auto* point = message<BombPointMessage>(BaseMessage::BOMB_MOVE, 0, i + 1);
    record->add(point);
    attack->add(record);
    rest.push_back(record);
    rest.push_back(point);
  }
  for (BaseMessage* m : rest) layer->adoptMessage(m);  // the turn's, freed at the pass
  toLua("victim", description);
  run("answers['game.addBattleResources'] = killVictim");
  layer->addMessage(attack, false);
  EXPECT_TRUE(deleted());
  EXPECT_EQ(layer->getPendingBullets()->count(), 2u);  // both shells got their pictures
  EXPECT_FALSE(BaseMessage::isAlive(description, descriptionId));
  run("answers = {}");
  layer->passToken(0);

  // an attack record's first hit: its damages are read after the camera request
  run("events = {}");
  for (engine::Node* child : std::vector<engine::Node*>(mid->getChildren().begin(), mid->getChildren().end())) {
    if (dynamic_cast<BloodAnimation*>(child) != nullptr) child->removeFromParentAndCleanup(true);
  }
  TimeLineMessage* record = free_later(line(BaseMessage::NPC_SCOPE_ATTACK, 1));
  auto* first = message<NpcAttackedMessage>(BaseMessage::NPC_SCOPE_ATTACK, 0, -1, 1);
  first->m_attackLivings = {2, 3};
  first->m_damages = {10, 20};
  first->m_isCrits = {0, 0};
  first->m_isNPCs = {0, 0};
  const unsigned int firstId = first->getID();
  record->add(first);
  toLua("victim", first);
  run("answers['game.battle.moveCameraToPos'] = killVictim");
  layer->npcActionComplete("Attack", record);
  EXPECT_TRUE(deleted());
  EXPECT_EQ(numbers(), 2);
  EXPECT_FALSE(BaseMessage::isAlive(first, firstId));
  run("answers = {}");
}

}  // namespace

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

TEST_F(ReplayNpcTest, TheOpeningTitleGoesWithTheLayer) {
  monster(1, {50, 50}, "{}");
  TimeLineMessage* sub = line(BaseMessage::NPC_TIMELINE, 1);
  auto* opening = message<OpeningAnimation>(BaseMessage::TheOpeningAnimation, 0, -1, 1);
  opening->m_names->addObject(engine::String::create("One"));
  sub->add(opening);
  layer->addMessage(turn({sub}), false);
  play(0.2f);
  auto titles = [&]() {
    int n = 0;
    for (engine::Node* child : scene->getChildren()) n += dynamic_cast<OpenAnimation*>(child) != nullptr;
    return n;
  };
  ASSERT_EQ(titles(), 1);
  layer->removeFromParentAndCleanup(true);
  ENGINE_SAFE_RELEASE_NULL(layer);
  EXPECT_EQ(titles(), 0);
  play(4.0f);  // its timers do not call a freed player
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
    // a fresh battle for the next round
    layer = GameMap::create();
    layer->retain();
    layer->init(nullptr);
    mid = engine::Layer::create();
    layer->addChild(mid);
    layer->setMidLayer(mid);
    layer->setGameLogicProtocol(center);
    scene->addChild(layer);
  }
}

}  // namespace

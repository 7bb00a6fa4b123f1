/*
 * Exercises a battle fighter, mostly through one TestFighter that the fixture builds afresh for
 * each test and releases afterwards. The tests call the fighter's public methods, then look at
 * what comes back: getter values, captured log lines, the events the Lua scripts received, or the
 * reference counts of objects handed over. Much of it is about ownership: a setter takes its own
 * reference, gives it up on replacement, and the fighter's destruction gives up the rest. Tests
 * that destroy the fighter early must set m_fighter to null, or the fixture would release it
 * twice. The avatar tests also rely on the picture maker installed during setup.
 */
#include "BattleTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Message/PlayerMessages.h"
#include "Classes/Scene/Avatar/Avatar.h"
#include "Classes/Scene/Avatar/AvatarPictures.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "tests/avatar/AvatarPictures.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

using battletest::RecordingFighter;
using msgtest::TestFighter;
using msgtest::TestShell;
using zef::Living;

namespace {

// Fixture that owns one fighter. The base fixture is set up first and torn down last, so the
// script engine is still there while the fighter is destroyed, which matters because a fighter can
// hold a registered Lua handler.
class FighterTest : public msgtest::ScriptChannelTest {
 protected:
  void SetUp() override {
    ScriptChannelTest::SetUp();
    AvatarPictures::install();  // as the program does
    // The first argument is the id: the script tests below expect 7 back from it.
    m_fighter = new TestFighter(7, 0, 0);
  }
  void TearDown() override {
    // Null means the test has already released the fighter to watch its destruction.
    if (m_fighter != nullptr) m_fighter->release();
    ScriptChannelTest::TearDown();
  }

  TestFighter* m_fighter = nullptr;
};

// An avatar item as the scripts build it: {cur_pos, type, sex, showPath}.
engine::Dictionary* newItem(int position, int type, int sex, const char* path) {
  auto* item = new engine::Dictionary();
  // Hands a freshly made value over to the dictionary: setObject takes a reference of its own,
  // then the creation reference is dropped, leaving the dictionary as the only holder. Passing a
  // value from create() here would release it once too often.
  auto put = [item](engine::Ref* value, const char* key) {
    item->setObject(value, key);
    value->release();
  };
  put(new engine::Integer(position), "cur_pos");
  put(new engine::Integer(type), "type");
  put(new engine::Integer(sex), "sex");
  put(new engine::String(path), "showPath");
  return item;
}

// Same hand-over for arrays. The caller's pointer stays usable only as long as the array holds the
// item, so this suits objects made with new and not those from create().
void addTo(engine::Array* items, engine::Ref* item) {
  items->addObject(item);
  item->release();
}

// A shell that counts the live ones.
class CountedShell : public TestShell {
 public:
  CountedShell() : TestShell(3, nullptr, nullptr, 0, 0) { ++s_alive; }
  ~CountedShell() override { --s_alive; }
  // Shared by all instances, so a test that uses it sets it to 0 first.
  static int s_alive;
};
int CountedShell::s_alive = 0;

}  // namespace

TEST_F(FighterTest, NewFighterDefaults) {
  const Living& f = *m_fighter;
  // Ints, flags and enum values are widened to double so that one table can hold them all; true
  // becomes 1 and false 0. A failure prints the row's name, since the numbers alone would not tell
  // which getter was wrong.
  struct Row {
    const char* name;
    double actual;
    double expected;
  } rows[] = {
      {"MaxBlood", double(f.getMaxBlood()), 600},
      {"CurrentBlood", double(f.getCurrentBlood()), 600},
      {"Anger", double(f.getAnger()), 0},
      {"MaxAnger", double(f.getMaxAnger()), 200},
      {"Energy", double(f.getEnergy()), 0},
      {"MaxEnergy", double(f.getMaxEnergy()), 0},
      {"ArmsMinAngle", double(f.getArmsMinAngle()), 20},
      {"ArmsMaxAngle", double(f.getArmsMaxAngle()), 65},
      {"Delay", f.getDelay(), 1200},
      {"FixedDelay", f.getFixedDelay(), 0},
      {"Bamage", f.getBamage(), 10},
      {"Guard", f.getGuard(), 10},
      {"Attack", f.getAttack(), 10},
      {"Defence", f.getDefence(), 10},
      {"Agility", f.getAgility(), 10},
      {"Lucky", f.getLucky(), 10},
      {"CritRate", f.getCritRate(), 0.15},
      {"Dodge", f.getDodge(), 0},
      {"Grade", double(f.getGrade()), 1},
      {"LivingLevel", double(f.getLivingLevel()), 1},
      {"Direction (left)", double(f.getDirection()), 0},
      {"IsMoveNeedAp", double(f.getIsMoveNeedAp()), 1},
      {"IsBeAttackFall", double(f.getIsBeAttackFall()), 1},
      {"Controlable", double(f.getControlable()), 1},
      {"Frozenable", double(f.getFrozenable()), 1},
      {"IsBoy", double(f.getIsBoy()), 1},
      {"IgnoreArmor", double(f.getIgnoreArmor()), 0},
      {"IsControlPlayer", double(f.getIsControlPlayer()), 0},
      {"TeamNumber", double(f.getTeamNumber()), 0},
      {"Experience", double(f.getExperience()), 0},
      {"TurnNumber", double(f.getTurnNumber()), 0},
      {"ForzenTime", double(f.getForzenTime()), 0},
      {"HideTime", double(f.getHideTime()), 0},
      {"NetCrit", double(f.getNetCrit()), 0},
      {"NetHurt", double(f.getNetHurt()), 0},
      {"AtkDamage", double(f.getAtkDamage()), 0},
      {"AvatarHideData", double(f.getAvatarHideData()), 0},
      {"FireAngleOffsetMin", f.getFireAngleOffsetMin(), 0},
      {"FireAngleOffsetMax", f.getFireAngleOffsetMax(), 0},
      {"MoveHandler", double(f.getMoveHandler()), 0},
      // left to the creator before: now defined
      {"TeamQuene", double(f.getTeamQuene()), 0},
      {"DamageRate", double(f.getDamageRate()), 0},
      {"Kind", double(f.getKind()), Living::Loc_Player},
  };
  for (const Row& row : rows) EXPECT_DOUBLE_EQ(row.actual, row.expected) << row.name;

  // The fixture's fighter has id 7, so a second one is made to show that id 0 is kept as given and
  // not replaced by some default.
  TestFighter fresh(0, 0, 0);
  EXPECT_EQ(fresh.getId(), 0);
  EXPECT_EQ(f.getLivingName(), "");
  EXPECT_EQ(f.getLivingUnion(), "");
  EXPECT_EQ(f.m_bombInfo, nullptr);
  EXPECT_EQ(f.getCurRunBomb(), nullptr);
  EXPECT_EQ(f.getAvatarHead(), nullptr);
  EXPECT_EQ(f.getAvatarLeftTop(), nullptr);
  EXPECT_EQ(f.getAvatarGaryHead(), nullptr);
  EXPECT_EQ(f.getAction(), nullptr);
  EXPECT_EQ(m_fighter->getCurrentUserBombInfo(), nullptr);
  EXPECT_TRUE(f.getFirePoints().empty());
  EXPECT_TRUE(f.getVecBombPoint().empty());
  EXPECT_TRUE(f.getVecTridaicFireSeq().empty());
  EXPECT_TRUE(f.getDamageList().empty());
  EXPECT_EQ(f.getScriptHander(), 0);
}

// Every value accessor pair keeps its own value: all are set to distinct values first, then
// all are read back, so two accessors sharing a member show up.
TEST_F(FighterTest, AccessorPairsKeepTheirOwnValues) {
  // Selects the test value for a pair: a whole number, a number with a fraction, or a switched
  // flag.
  enum Type { Int, Real, Flag };
  struct Pair {
    const char* name;
    Type type;
    std::function<void(Living&, double)> set;
    std::function<double(const Living&)> get;
  };
// The three macros build the row from the bare accessor name: #N gives the text for messages,
// set##N and get##N the calls. They differ only in how the double is turned into the setter's
// argument type.
#define INT_PAIR(N) \
  {#N, Int, [](Living& l, double v) { l.set##N(static_cast<int>(v)); }, [](const Living& l) { return double(l.get##N()); }}
#define REAL_PAIR(N) \
  {#N, Real, [](Living& l, double v) { l.set##N(v); }, [](const Living& l) { return l.get##N(); }}
#define FLAG_PAIR(N) \
  {#N, Flag, [](Living& l, double v) { l.set##N(v != 0); }, [](const Living& l) { return double(l.get##N()); }}
  const std::vector<Pair> pairs = {
      INT_PAIR(Id),           INT_PAIR(MaxBlood),     INT_PAIR(CurrentBlood),  INT_PAIR(TeamNumber),
      INT_PAIR(TeamQuene),    FLAG_PAIR(Direction),   INT_PAIR(Grade),         INT_PAIR(Experience),
      INT_PAIR(TurnNumber),   INT_PAIR(ForzenTime),   INT_PAIR(HideTime),      REAL_PAIR(Delay),
      REAL_PAIR(FixedDelay),  REAL_PAIR(Bamage),      REAL_PAIR(Guard),        REAL_PAIR(Attack),
      REAL_PAIR(Defence),     REAL_PAIR(Agility),     REAL_PAIR(Lucky),        FLAG_PAIR(IgnoreArmor),
      FLAG_PAIR(Controlable), FLAG_PAIR(Frozenable),  INT_PAIR(Anger),         INT_PAIR(MaxAnger),
      INT_PAIR(MaxEnergy),    INT_PAIR(ArmsMinAngle), INT_PAIR(ArmsMaxAngle),  INT_PAIR(DamageRate),
      REAL_PAIR(CritRate),    REAL_PAIR(Dodge),       INT_PAIR(NetCrit),       INT_PAIR(AtkDamage),
      FLAG_PAIR(IsMoveNeedAp), INT_PAIR(NetHurt),     FLAG_PAIR(IsBoy),        FLAG_PAIR(IsBeAttackFall),
      FLAG_PAIR(IsControlPlayer), INT_PAIR(LivingLevel), INT_PAIR(AvatarHideData),
  };
#undef INT_PAIR
#undef REAL_PAIR
#undef FLAG_PAIR
  // flags: the opposite of the default
  std::vector<double> values;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const Pair& p = pairs[i];
    // The index makes the numbers unique: Id at index 0 gets 100, Delay at index 11 gets 111.25.
    // The quarter is exact in binary and would be lost if a real value were kept in an int. A flag
    // is read just before it is switched, so two flags sharing a member would switch it twice and
    // the first would then read back wrong.
    double value = p.type == Int ? 100.0 + i : p.type == Real ? 100.25 + i : (p.get(*m_fighter) != 0 ? 0 : 1);
    values.push_back(value);
    // No setter may limit its value by another one: MaxBlood becomes 101 and CurrentBlood 102, and
    // both are expected back unchanged.
    p.set(*m_fighter, value);
  }
  // Reading starts only after the last write. Checking each pair straight after setting it would
  // miss a later setter that overwrites an earlier value.
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_DOUBLE_EQ(pairs[i].get(*m_fighter), values[i]) << pairs[i].name;
  }

  m_fighter->setLivingName("Ann");
  m_fighter->setLivingUnion("Ravens");
  m_fighter->setKind(Living::Enemy_Npc);
  EXPECT_EQ(m_fighter->getLivingName(), "Ann");
  EXPECT_EQ(m_fighter->getLivingUnion(), "Ravens");
  EXPECT_EQ(m_fighter->getKind(), Living::Enemy_Npc);
}

// Energy is set as a double but read as an int, and is kept in a masked form, so it gets its own
// test apart from the accessor table.
TEST_F(FighterTest, EnergyIsWholeAndMasked) {
  struct Case {
    double set;
    int reads;
  } cases[] = {{50, 50}, {37.9, 37}, {-2.7, -2}, {0, 0}, {2147483647.0, std::numeric_limits<int>::max()}, {-2147483648.0, std::numeric_limits<int>::min()}};
  for (const Case& c : cases) {
    m_fighter->setEnergy(c.set);
    EXPECT_EQ(m_fighter->getEnergy(), c.reads) << c.set;
  }
  m_fighter->setMaxEnergy(240);
  // Refills the energy from the maximum; the 240 is also the value that the refused writes below
  // must leave in place.
  m_fighter->resetEnergy();
  EXPECT_EQ(m_fighter->getEnergy(), 240);

  // values no int holds are refused and leave the energy as it was
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 3e9, -3e9}) {
    // A new capture for each value, so every refusal has to log on its own and cannot pass on the
    // message of an earlier one.
    LogCapture log;
    m_fighter->setEnergy(bad);
    EXPECT_EQ(m_fighter->getEnergy(), 240) << bad;
    EXPECT_TRUE(log.contains("setEnergy")) << bad;
  }

  // the plain value is nowhere in the fighter's memory, and the stored form changes on every
  // write of the same value
  const int marker = 0x5A3C1E77;
  // A separate fighter whose energy is written only with the marker, so the raw bytes can be
  // searched for it.
  TestFighter fighter(1, 0, 0);
  fighter.setEnergy(marker);
  std::vector<unsigned char> first(sizeof(fighter));
  // Takes a byte image of the object itself; memory it merely points to is not part of it. The
  // image is only read, never copied back into a fighter.
  std::memcpy(first.data(), static_cast<const void*>(&fighter), sizeof(fighter));
  unsigned char plain[sizeof(int)];
  std::memcpy(plain, &marker, sizeof(int));
  // Steps by one byte and not by sizeof(int), so the value would also be found at an unaligned
  // place. The condition keeps the last comparison inside the buffer.
  for (size_t at = 0; at + sizeof(int) <= first.size(); ++at) {
    ASSERT_NE(std::memcmp(first.data() + at, plain, sizeof(int)), 0) << "plain energy at byte " << at;
  }
  fighter.setEnergy(marker);
  std::vector<unsigned char> second(sizeof(fighter));
  std::memcpy(second.data(), static_cast<const void*>(&fighter), sizeof(fighter));
  // Only setEnergy ran between the two images, and with the same number, so the difference must
  // come from the way the energy is stored. The getter still has to give the marker back.
  EXPECT_NE(first, second);
  EXPECT_EQ(fighter.getEnergy(), marker);
}

TEST_F(FighterTest, PerShotLists) {
  m_fighter->setFireAngleOffset(-2.7, 3.9);
  // The offsets are handed out as doubles but lose their fraction towards zero: -2.7 gives -2 and
  // 3.9 gives 3.
  EXPECT_EQ(m_fighter->getFireAngleOffsetMin(), -2.0);
  EXPECT_EQ(m_fighter->getFireAngleOffsetMax(), 3.0);

  m_fighter->addFirePoint(engine::Point(1, 2));
  m_fighter->addFirePoint(engine::Point(3, 4));
  ASSERT_EQ(m_fighter->getFirePoints().size(), 2u);
  // Index 1 is the point added last, so the order of adding is kept.
  EXPECT_EQ(m_fighter->getFirePoints()[1].x, 3);
  m_fighter->clearFirePoints();
  EXPECT_TRUE(m_fighter->getFirePoints().empty());

  // the getters hand out copies; the setters replace
  m_fighter->setVecBombPoint({engine::Point(5, 6)});
  std::vector<engine::Point> points = m_fighter->getVecBombPoint();
  // Changes only the local copy: the fighter still reports one point until the setter passes both
  // back.
  points.push_back(engine::Point(7, 8));
  EXPECT_EQ(m_fighter->getVecBombPoint().size(), 1u);
  m_fighter->setVecBombPoint(points);
  EXPECT_EQ(m_fighter->getVecBombPoint().size(), 2u);

  m_fighter->addVecTridaicFireSeq(4);
  m_fighter->addVecTridaicFireSeq(9);
  std::vector<int> sequence = m_fighter->getVecTridaicFireSeq();
  sequence.push_back(1);
  EXPECT_EQ(m_fighter->getVecTridaicFireSeq(), (std::vector<int>{4, 9}));
  // Replaces the stored sequence. If the setter appended instead, the result would be 4, 9, 4, 9,
  // 1.
  m_fighter->setVecTridaicFireSeq(sequence);
  EXPECT_EQ(m_fighter->getVecTridaicFireSeq(), (std::vector<int>{4, 9, 1}));
  m_fighter->clearVecTridaicFireSeq();
  EXPECT_TRUE(m_fighter->getVecTridaicFireSeq().empty());
}

// The first argument chooses the group: -1 opens a new one, an existing index adds to that group,
// and the return value is the index used. So the calls with -1, -1 and 0 return 0, 1 and 0, and
// leave groups of two records and one.
TEST_F(FighterTest, DamageListGroupsByShell) {
  LogCapture log;
  EXPECT_EQ(m_fighter->addDamageList(-1, 11, 120, 1, true, 14, 5, 6, 300, 150), 0);
  // The log line carries the group argument as passed (-1, not the new index), then player id,
  // damage and step.
  EXPECT_TRUE(log.hasLine("addDamageList...-1,11,120,14"));
  EXPECT_EQ(m_fighter->addDamageList(-1, 12, 80, 0, false, 20, 0, 0, 0, 0), 1);
  EXPECT_EQ(m_fighter->addDamageList(0, 13, 60, 0, false, 9, 0, 0, 310, 160), 0);

  const Living::DamageList& list = m_fighter->getDamageList();
  ASSERT_EQ(list.size(), 2u);
  ASSERT_EQ(list[0].size(), 2u);
  ASSERT_EQ(list[1].size(), 1u);
  // The whole map is compared, so a missing key, an extra key or two swapped arguments all show
  // up. Flags are stored as the ints 0 and 1.
  const Living::DamageRecord expected = {{"playerId", 11}, {"damage", 120}, {"isPowerUp", 1},
                                         {"isDie", 1},     {"step", 14},    {"x", 5},
                                         {"y", 6},         {"playerX", 300}, {"playerY", 150}};
  EXPECT_EQ(list[0][0], expected);
  EXPECT_EQ(list[0][1].at("playerId"), 13);
  EXPECT_EQ(list[1][0].at("isDie"), 0);

  // an index that names no group (it comes from server data) is refused
  for (int bad : {2, 5, -2}) {
    LogCapture refused;
    EXPECT_EQ(m_fighter->addDamageList(bad, 14, 1, 0, false, 0, 0, 0, 0, 0), -1) << bad;
    EXPECT_TRUE(refused.contains("no damage group " + std::to_string(bad))) << bad;
  }
  EXPECT_EQ(list.size(), 2u);
  // Two records plus one: the refused calls added nothing to the groups that exist.
  EXPECT_EQ(list[0].size() + list[1].size(), 3u);

  m_fighter->clearDamageList();
  EXPECT_TRUE(m_fighter->getDamageList().empty());
  // After clearing, 0 names no group any more and is refused until a call with -1 opens one;
  // numbering then starts at 0 again.
  EXPECT_EQ(m_fighter->addDamageList(0, 1, 1, 0, false, 0, 0, 0, 0, 0), -1);
  EXPECT_EQ(m_fighter->addDamageList(-1, 1, 1, 0, false, 0, 0, 0, 0, 0), 0);
}

TEST_F(FighterTest, WalksAndBaseOperations) {
  RecordingFighter fighter;
  // the walk receiver, reached as the terrain reaches it
  zef::logic::event::MoveEvent* receiver = &fighter;
  // Called once through the MoveEvent interface and once on the fighter itself. Both must reach
  // the same override, so both walks end up in one list, in call order.
  receiver->livingMove(30, 40, 12.5f, 3);
  fighter.livingMove(31, 41, -3.0f, 1);
  ASSERT_EQ(fighter.moves.size(), 2u);
  EXPECT_EQ(fighter.moves[0].x, 30);
  EXPECT_EQ(fighter.moves[0].y, 40);
  EXPECT_FLOAT_EQ(fighter.moves[0].angle, 12.5f);
  EXPECT_EQ(fighter.moves[0].step, 3);
  EXPECT_EQ(fighter.moves[1].x, 31);
  EXPECT_EQ(eventCount(), 0);  // no script call for a fighter's walk

  // The result is 100 with an attacker and without one, so a null attacker has to be accepted.
  EXPECT_EQ(fighter.hurt(m_fighter, 1), 100);
  EXPECT_EQ(fighter.hurt(nullptr, 0), 100);
  // These calls have no result to compare; they must simply run on a bare fighter, with null
  // avatar items too, and leave the maximum blood at its default.
  fighter.fall();
  fighter.initLivingData();
  fighter.reset();
  fighter.createLivingAvatar(true, nullptr);
  EXPECT_EQ(fighter.getMaxBlood(), 600);
}

// getPlayerInfo copies the fighter's state into a message and lets a script add to the message's
// dictionary before returning it. The Lua function here plays that script: it gets the id and the
// dictionary, and the name it stores is read back from the C++ side.
TEST_F(FighterTest, PlayerInfoLetsTheScriptsFillTheDictionary) {
  run(R"lua(
answers["game.updateLivingDicInfo"] = function(value)
  value.dicInfo:setObject(engine.String:create("Ann of " .. value.id), "name")
  return 0
end
)lua");
  m_fighter->setMaxBlood(900);
  m_fighter->setCurrentBlood(450);
  m_fighter->setDirection(true);
  m_fighter->setAnger(70);
  m_fighter->setMaxEnergy(240);
  m_fighter->setEnergy(180);
  m_fighter->setAngle(12.0f);
  m_fighter->setXY(310.0f, 95.0f);
  m_fighter->setAtkDamage(30);

  // The caller owns the returned message and has to release it.
  auto* info = m_fighter->getPlayerInfo();
  ASSERT_EQ(eventCount(), 1);
  // Events are numbered from 1, as Lua tables are.
  EXPECT_EQ(eventName(1), "game.updateLivingDicInfo");
  EXPECT_EQ(evalNumber("events[1].value.id"), 7);
  EXPECT_EQ(info->m_MessageType, zef::logic::message::BaseMessage::UPDATE_PLAYER);
  EXPECT_EQ(info->m_MessageSenderID, 7);
  EXPECT_EQ(info->m_MaxHP, 900);
  EXPECT_EQ(info->m_CurrentHP, 450);
  EXPECT_TRUE(info->m_IsRight);
  EXPECT_EQ(info->m_CurrentPower, 70);
  EXPECT_EQ(info->m_energy, 180);
  EXPECT_EQ(info->m_maxEnergy, 240);
  EXPECT_FLOAT_EQ(info->m_Angle, 12.0f);
  EXPECT_FLOAT_EQ(info->m_Point.x, 310.0f);
  // The arm angles were not set in this test; 20 and 65 are the defaults of a new fighter.
  EXPECT_EQ(info->m_armsMinAngle, 20);
  EXPECT_EQ(info->m_armsMaxAngle, 65);
  EXPECT_EQ(info->m_attackDamage, 30);
  // Building the message uses up the attack damage: the 30 goes into this message and the fighter
  // falls back to 0. That way the same damage is not reported twice, as the second message below
  // shows.
  EXPECT_EQ(m_fighter->getAtkDamage(), 0);
  EXPECT_EQ(info->getInfoDic()->valueForKey("name")->getString(), "Ann of 7");
  info->release();

  auto* again = m_fighter->getPlayerInfo();
  EXPECT_EQ(again->m_attackDamage, 0);
  again->release();
}

TEST_F(FighterTest, TeamInfoAsksTheScripts) {
  m_fighter->updateTeamInfo();
  ASSERT_EQ(eventCount(), 1);
  EXPECT_EQ(eventName(1), "game.updateTeamInfo");
  EXPECT_EQ(eventType(1), "table");
  // next() returns nil only for an empty table, so the event passes a table with nothing in it.
  // The Lua boolean is turned into 1 or 0 because evalNumber expects a number.
  EXPECT_EQ(evalNumber("next(events[1].value) == nil and 1 or 0"), 1);
}

// The three picture slots follow the same ownership rules, so one sequence runs on each through
// member function pointers.
TEST_F(FighterTest, AvatarPicturesAreHeldOnce) {
  using Setter = void (Living::*)(engine::Node*);
  using Getter = engine::Node* (Living::*)() const;
  struct Slot {
    const char* name;
    Setter set;
    Getter get;
  } slots[] = {
      {"AvatarHead", &Living::setAvatarHead, &Living::getAvatarHead},
      {"AvatarLeftTop", &Living::setAvatarLeftTop, &Living::getAvatarLeftTop},
      {"AvatarGaryHead", &Living::setAvatarGaryHead, &Living::getAvatarGaryHead},
  };
  for (const Slot& slot : slots) {
    SCOPED_TRACE(slot.name);
    // A fighter of its own for each slot, because the sequence ends by destroying it.
    auto* fighter = new TestFighter(1, 0, 0);
    auto* first = new engine::Node();
    auto* second = new engine::Node();
    (fighter->*slot.set)(first);
    EXPECT_EQ((fighter->*slot.get)(), first);
    // One reference from the test and one from the fighter.
    EXPECT_EQ(first->retainCount(), 2u);
    (fighter->*slot.set)(first);  // the one already held
    // Setting the held picture again must not add a reference, or it would outlive the fighter.
    EXPECT_EQ(first->retainCount(), 2u);
    (fighter->*slot.set)(second);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 2u);
    (fighter->*slot.set)(nullptr);
    EXPECT_EQ(second->retainCount(), 1u);
    EXPECT_EQ((fighter->*slot.get)(), nullptr);
    (fighter->*slot.set)(second);
    // The test held the only reference to this fighter, so it is destroyed here and the picture
    // drops from 2 back to 1.
    fighter->release();  // the fighter lets go of what it holds
    EXPECT_EQ(second->retainCount(), 1u);
    first->release();
    second->release();
  }
}

TEST_F(FighterTest, ShellInFlightIsHeldByReference) {
  CountedShell::s_alive = 0;
  auto* first = new CountedShell();
  m_fighter->setCurRunBomb(first);
  first->release();  // the fighter that fired it lets go after the flight
  ASSERT_EQ(CountedShell::s_alive, 1);
  EXPECT_EQ(m_fighter->getCurRunBomb()->getId(), 3);  // a later fall reads it

  // The fighter's reference is the last one now, so a setter that released the old shell before
  // taking the new one would destroy the very shell it is given.
  m_fighter->setCurRunBomb(first);
  EXPECT_EQ(first->retainCount(), 1u);
  auto* second = new CountedShell();
  // Replacing drops the last reference to the first shell, so the count stays at 1: one shell
  // made, one destroyed.
  m_fighter->setCurRunBomb(second);
  EXPECT_EQ(CountedShell::s_alive, 1);  // the first one is gone with its last holder
  m_fighter->release();
  // Tells TearDown that nothing is left to release.
  m_fighter = nullptr;
  EXPECT_EQ(second->retainCount(), 1u);
  second->release();
  EXPECT_EQ(CountedShell::s_alive, 0);
}

// The weapon's shell kind: held with one reference, released when replaced and with the fighter.
TEST_F(FighterTest, ShellKindIsHeldByReference) {
  // Counts through a pointer to the test's own variable, because a class defined inside a function
  // cannot have static data members.
  struct CountedKind : zef::BombInfo {
    explicit CountedKind(int* alive) : alive(alive) { ++*alive; }
    ~CountedKind() override { --*alive; }
    int* alive;
  };
  int alive = 0;
  auto* first = new CountedKind(&alive);
  m_fighter->setBombInfo(first);
  first->release();  // the maker lets go: the fighter's is the last reference
  ASSERT_EQ(alive, 1);
  EXPECT_EQ(m_fighter->getBombInfo(), first);
  // The public member and the getter must show the same object.
  EXPECT_EQ(m_fighter->m_bombInfo, first);
  m_fighter->setBombInfo(first);  // the held one changes nothing
  EXPECT_EQ(first->retainCount(), 1u);
  auto* second = new CountedKind(&alive);
  m_fighter->setBombInfo(second);
  EXPECT_EQ(alive, 1);  // the first one went with its last holder
  EXPECT_EQ(second->retainCount(), 2u);
  m_fighter->release();
  m_fighter = nullptr;
  EXPECT_EQ(second->retainCount(), 1u);
  second->release();
  EXPECT_EQ(alive, 0);
}

// A handler number stands for a registered Lua function. The fighter that is given one has to
// unregister it when it is replaced and when the fighter dies, or the script engine would keep the
// function for good.
TEST_F(FighterTest, MoveHandlerBelongsToTheFighter) {
  run("function walked() end");
  lua_getglobal(L, "walked");
  // The same function is registered twice and must yield two independent numbers, since dropping
  // the first has to leave the second working.
  const int first = m_lua->registerHandler(-1);
  const int second = m_lua->registerHandler(-1);
  lua_pop(L, 1);
  // Tells whether a handler is still registered. A successful lookup leaves the function on the
  // Lua stack, so it is popped again to keep the stack level.
  auto known = [this](int handler) {
    const bool found = engine::LuaEngine::pushFunctionByHandler(L, handler);
    if (found) lua_pop(L, 1);
    return found;
  };
  m_fighter->setMoveHandler(first);
  // Setting the current handler again must not unregister it.
  m_fighter->setMoveHandler(first);
  EXPECT_TRUE(known(first));
  m_fighter->setMoveHandler(second);
  EXPECT_EQ(m_fighter->getMoveHandler(), second);
  EXPECT_FALSE(known(first));
  EXPECT_TRUE(known(second));
  m_fighter->release();
  m_fighter = nullptr;
  EXPECT_FALSE(known(second));
}

// The picture a part of the avatar shows (null: none).
engine::Texture2D* partPicture(Avatar* avatar, int type) {
  auto* sprite = dynamic_cast<engine::Sprite*>(avatar->getEquipLayer()->getChildByTag(type));
  return sprite ? sprite->getTexture() : nullptr;
}

// Items with a negative position dress the corner picture, here -1 and -5; the cloth at position 2
// is left out. The returned battle avatar takes none of the items: its head and weapon stay blank
// and its cloth is the default one.
TEST_F(FighterTest, OwnerAvatarDressesTheCornerPicture) {
  avatar_test::PictureFolder pictures;
  auto* corner = Avatar::create(Avatar::STATUS_WIN, false, true, false);
  m_fighter->setAvatarLeftTop(corner);
  // Affects the new avatar only: its default cloth comes from folder 2, while the corner, created
  // earlier, keeps the one from folder 1.
  m_fighter->setIsBoy(false);

  auto* items = new engine::Array();
  addTo(items, newItem(-1, Avatar::HEAD, 1, "hat"));
  addTo(items, newItem(2, Avatar::CLOTH, 1, "cloth"));  // not for the corner
  addTo(items, newItem(-5, Avatar::WEAPON, 1, "gun"));

  LogCapture log;
  Avatar* avatar = m_fighter->createOwnerLivingAvatar(true, items);
  ASSERT_NE(avatar, nullptr);
  EXPECT_NE(avatar, corner);
  EXPECT_EQ(avatar->getStatus(), Avatar::STATUS_ATTACK);
  // The first argument decides whether the face is mirrored; the call with false at the end gives
  // an unmirrored one.
  EXPECT_TRUE(dynamic_cast<engine::Sprite*>(avatar->getEquipLayer()->getChildByTag(Avatar::FACE))->isFlipX());
  EXPECT_FALSE(avatar->getIsBoy());
  engine::Texture2D* blank = avatar_test::cached("Items/23/show.png");
  // Without this check, a picture that was never loaded would match a part that shows nothing.
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(partPicture(avatar, Avatar::HEAD), blank);
  EXPECT_EQ(partPicture(avatar, Avatar::WEAPON), blank);
  EXPECT_EQ(partPicture(avatar, Avatar::CLOTH), avatar_test::cached("Items/24/2/default/1/show.png"));
  EXPECT_EQ(partPicture(corner, Avatar::HEAD), avatar_test::cached("Items/23/1/hat/1/show.png"));
  EXPECT_EQ(partPicture(corner, Avatar::CLOTH), avatar_test::cached("Items/24/1/default/1/show.png"));
  // The weapon's path has no extra "1" folder before show.png, unlike the head's path above.
  EXPECT_EQ(partPicture(corner, Avatar::WEAPON), avatar_test::cached("Items/21/1/gun/show.png"));
  EXPECT_NE(partPicture(corner, Avatar::WEAPON), nullptr);
  EXPECT_FALSE(log.contains("createOwnerLivingAvatar"));
  items->release();

  // no items, or none for the corner: the undressed battle avatar
  Avatar* plain = m_fighter->createOwnerLivingAvatar(false, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(dynamic_cast<engine::Sprite*>(plain->getEquipLayer()->getChildByTag(Avatar::FACE))->isFlipX());
}

TEST_F(FighterTest, OwnerAvatarSkipsBadItems) {
  avatar_test::PictureFolder pictures;
  auto* corner = Avatar::create(Avatar::STATUS_WIN, false, true, false);
  m_fighter->setAvatarLeftTop(corner);

  // Bad because it has no "sex" entry. The values come from create(), so they need no release
  // here.
  auto* missing = new engine::Dictionary();
  missing->setObject(engine::Integer::create(-1), "cur_pos");
  missing->setObject(engine::Integer::create(Avatar::HEAD), "type");
  missing->setObject(engine::String::create("hat"), "showPath");
  auto* textType = newItem(-1, 0, 1, "cloth");
  // The type is now a text. It is refused and not converted to a number, so the corner keeps its
  // default cloth.
  textType->setObject(engine::String::create("24"), "type");
  auto* numberPath = newItem(-1, Avatar::GLASS, 1, "x");
  numberPath->setObject(engine::Integer::create(7), "showPath");

  auto* items = new engine::Array();
  addTo(items, missing);
  addTo(items, textType);
  addTo(items, numberPath);
  // Added directly and not through addTo, whose release would take away a reference that the
  // autorelease pool still has to drop.
  items->addObject(engine::String::create("not a dictionary"));
  addTo(items, newItem(-1, Avatar::EFF, 1, "eff"));

  LogCapture log;
  Avatar* avatar = m_fighter->createOwnerLivingAvatar(false, items);
  ASSERT_NE(avatar, nullptr);
  // One log line for each of the four bad items; the good one after them adds none.
  EXPECT_EQ(log.countContaining("createOwnerLivingAvatar: item"), 4);
  engine::Texture2D* blank = avatar_test::cached("Items/23/show.png");
  EXPECT_EQ(partPicture(corner, Avatar::HEAD), blank);
  EXPECT_EQ(partPicture(corner, Avatar::GLASS), blank);
  EXPECT_EQ(partPicture(corner, Avatar::CLOTH), avatar_test::cached("Items/24/1/default/1/show.png"));
  // later good items still count
  EXPECT_EQ(partPicture(corner, Avatar::EFF), avatar_test::cached("Items/28/1/eff/1/show.png"));
  EXPECT_NE(partPicture(corner, Avatar::EFF), nullptr);

  // a corner picture that is no avatar takes nothing
  auto* node = new engine::Node();
  m_fighter->setAvatarLeftTop(node);
  node->release();
  // The battle avatar does not depend on the corner picture, so it is still made.
  EXPECT_NE(m_fighter->createOwnerLivingAvatar(false, items), nullptr);
  items->release();
}

// The pictures come from the maker the program installs; without one the avatar operations
// log and make nothing.
TEST_F(FighterTest, WithoutInstalledPicturesNoAvatarIsMade) {
  avatar_test::PictureFolder pictures;
  // The maker is shared by the whole program, so it is put back below; the fixture's setup also
  // installs it before each test.
  zef::FighterPictures::install(nullptr);
  LogCapture log;
  EXPECT_EQ(m_fighter->createOwnerLivingAvatar(false, nullptr), nullptr);
  EXPECT_TRUE(log.contains("no fighter pictures installed"));
  AvatarPictures::install();
  EXPECT_NE(m_fighter->createOwnerLivingAvatar(false, nullptr), nullptr);
}

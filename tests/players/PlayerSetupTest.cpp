// Player set-up from a real game-data file: the highest prop cost, the weapon's shell kinds and
// elevation range, the props and their use, and the ownership of the lists and kinds.
#include <gtest/gtest.h>

#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/BombInfo.h"
#include "PlayerTestSupport.h"
#include "tests/support/LogCapture.h"

using zef::Player;
using zef::Prop;

namespace {

// Checks Player against small game-data files that the tests write in SQL. Where a test needs its
// own rows, it calls useGameData, which swaps in a new database and goods cache, and only then
// makes a player through the base fixture, which releases it at tear-down. Lists, solvers and
// props are handed to the player, so several checks rely on a leak or use-after-free check rather
// than on an expectation.
class PlayerSetupTest : public playertest::PlayerTest {
 protected:
  // The special bombs' ids, in array order.
  static std::vector<int> specialIds(Player* p) {
    std::vector<int> ids;
    for (unsigned int i = 0; i < p->getSpecialBombs()->count(); ++i) {
      ids.push_back(static_cast<zef::BombInfo*>(p->getSpecialBombs()->objectAtIndex(i))->getBombResourceId());
    }
    return ids;
  }
};

// Only goods of type 10 or 22 count: 80 and 120 compete, the NULL and -5 costs drop out, and the
// 900 of type 3 is passed over, giving 120. With that last row alone the result is 0.
TEST_F(PlayerSetupTest, HighestPropCostCountsPositiveIntegersOfPropGoods) {
  useGameData(
      "INSERT INTO GoodsData VALUES (1, 'a', 10, 80, '', 0, 0), (2, 'b', 22, NULL, '', 0, 0), "
      "(3, 'c', 10, -5, '', 0, 0), (4, 'd', 22, 120, '', 0, 0), (5, 'e', 3, 900, '', 0, 0);");
  EXPECT_EQ(player("P", 1, 100, 100)->getHighestPropCost(), 120);
  useGameData("INSERT INTO GoodsData VALUES (5, 'e', 3, 900, '', 0, 0);");
  EXPECT_EQ(player("Q", 2, 100, 100)->getHighestPropCost(), 0);
}

TEST_F(PlayerSetupTest, LoadBombInfoFromTheGoodsAndWeaponTables) {
  useGameData(
      "INSERT INTO GoodsData VALUES (100, 'one', 1, 0, '7', 0, 0), (101, 'two', 1, 0, '7|30', 0, 0), "
      "(102, 'five', 1, 0, '7|30|31|32|33', 0, 0), (103, 'none', 1, 0, '', 25, 70), "
      "(104, 'angles', 1, 0, '7', 25, 70), (105, 'gold', 1, 0, '', 25, 70), (106, 'nogold', 1, 0, '7', 25, 70);"
      "INSERT INTO GOLD VALUES (105, '7|30', 30, 60);");
  // The first number of a shell list is the main kind and the next ones are the special kinds,
  // filled up or cut to three: '7|30' gives 30, then 71 and 72 as fill, while '7|30|31|32|33'
  // stops after 32. Angle columns of 0 leave the range at 20 to 65.
  struct Case {
    int goodsId;
    bool fromWeaponTable;
    int mainId;
    std::vector<int> special;
    int minAngle, maxAngle;
  } cases[] = {
      {100, false, 7, {71, 72, 17}, 20, 65},
      {101, false, 7, {30, 71, 72}, 20, 65},
      {102, false, 7, {30, 31, 32}, 20, 65},
      {103, false, 103, {}, 20, 65},  // no shell list: the goods id itself, angles untouched
      {104, false, 7, {71, 72, 17}, 25, 70},
      {105, true, 7, {30, 71, 72}, 30, 60},  // the weapon row's angles win
      {106, true, 106, {}, 20, 65},          // no GOLD row: no shell list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goodsId);
    // A new player for each row, so that special kinds and angles from the previous load cannot
    // leak into this one.
    Player* p = player(nullptr, c.goodsId, 100, 100);
    LogCapture log;
    p->loadBombInfo(c.goodsId, c.fromWeaponTable);
    ASSERT_NE(p->m_bombInfo, nullptr);
    // No BulletData row exists for 103 or 106, and a kind without a row reports 381, so the
    // expected id is mapped here.
    EXPECT_EQ(p->m_bombInfo->getBombResourceId(), c.mainId == 103 || c.mainId == 106 ? 381 : c.mainId);
    EXPECT_EQ(specialIds(p), c.special);
    EXPECT_EQ(p->getArmsMinAngle(), c.minAngle);
    EXPECT_EQ(p->getArmsMaxAngle(), c.maxAngle);
    EXPECT_EQ(p->getBaseElevation(), engine::Point(c.minAngle, c.maxAngle));
    EXPECT_EQ(log.contains("no GOLD row for weapon 106"), c.goodsId == 106);
  }
}

TEST_F(PlayerSetupTest, EveryLoadPutsThreeKindsInFrontAndTheSolverFollowsTheWeapon) {
  useGameData("INSERT INTO GoodsData VALUES (100, 'one', 1, 0, '7', 0, 0), (101, 'two', 1, 0, '40', 0, 0);");
  Player* p = player("P", 1, 100, 100);
  p->loadBombInfo(100, false);
  p->setAutoAim();
  zef::BombInfo* first = p->m_bombInfo;
  EXPECT_EQ(p->getAiClac()->getWeaponInfo(), first);
  // Id 0 adds nothing, while 50 goes to the end; the list is now 71, 72, 17, 50.
  p->addSpecialBomb(0);
  p->addSpecialBomb(50);
  // setAutoAim is not called again, so the load itself has to hand the solver the new weapon.
  p->loadBombInfo(101, false);
  EXPECT_EQ(p->getAiClac()->getWeaponInfo(), p->m_bombInfo);
  EXPECT_EQ(p->m_bombInfo->getBombResourceId(), 40);
  // The fill follows the main kind: 40 brings 401, 402 and 50, where 7 brought 71, 72 and 17.
  // Older entries are kept behind the new three, so 50 appears twice.
  EXPECT_EQ(specialIds(p), (std::vector<int>{401, 402, 50, 71, 72, 17, 50}));
  // the array holds the only reference of the kinds it made
  EXPECT_EQ(p->getSpecialBombs()->objectAtIndex(0)->retainCount(), 1u);
}

TEST_F(PlayerSetupTest, PropsAndTheirUse) {
  Player* p = player("P", 1, 100, 100);
  EXPECT_EQ(p->getPropByIndex(0), nullptr);  // none before initProps
  p->initProps();
  struct Expect {
    int index, kind, cost, keep, value;
  } expected[] = {{0, Prop::Prop_Add_Blood, 170, 0, 500},
                  {1, Prop::Prop_Add_Blood, 150, 3, 500},
                  {2, Prop::Prop_Add_Blood, 120, 0, 500},
                  {3, Prop::Prop_Fly, 150, 0, 65},
                  {4, Prop::Prop_Add_Blood, 110, 0, 500}};
  for (const Expect& e : expected) {
    const Prop* prop = p->getPropByIndex(e.index);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->m_kind, e.kind);
    EXPECT_EQ(prop->m_takeEnergy, e.cost);
    EXPECT_EQ(prop->m_keepTime, e.keep);
    EXPECT_EQ(prop->m_value, e.value);
    EXPECT_EQ(prop->m_delay, 0);
    EXPECT_EQ(prop->m_propId, 0);
  }
  EXPECT_EQ(p->getPropByIndex(5), nullptr);
  EXPECT_EQ(p->getPropByIndex(-1), nullptr);
  // The value comes from the kind alone, not from the cost or keep time passed in; kind 9 gets 0.
  EXPECT_EQ(Prop(Prop::Prop_Enrage, 1, 1).m_value, 50);
  EXPECT_EQ(Prop(Prop::Prop_Add_All_Blood, 1, 1).m_value, 300);
  EXPECT_EQ(Prop(static_cast<Prop::PropKind>(9), 1, 1).m_value, 0);
  EXPECT_EQ(p->getDamageHurt(), 0);

  // The prop used costs 110 and heals 500. Energy 100 is refused, exactly 110 is enough, and the
  // lock refuses even with 500.
  struct UseCase {
    int locked, energy, blood, endBlood;
    const char* line;
  } uses[] = {
      {0, 100, 100, 100, "No more energy"},
      {0, 110, 100, 600, nullptr},  // up to the maximum
      {0, 110, 50, 550, nullptr},
      {1, 500, 100, 100, "Lock"},
  };
  Prop* blood = p->getPropByIndex(4);
  for (const UseCase& u : uses) {
    SCOPED_TRACE(u.energy);
    p->setIsLocked(u.locked);
    p->setEnergy(u.energy);
    p->setCurrentBlood(u.blood);
    LogCapture log;
    p->useProps(blood);
    EXPECT_EQ(p->getCurrentBlood(), u.endBlood);
    EXPECT_EQ(p->getEnergy(), u.energy);  // never spent
    // This line is logged before the outcome matters: refused uses write it too.
    EXPECT_TRUE(log.hasLine("use prop " + std::to_string(u.energy) + " 110"));
    if (u.line != nullptr) {
      EXPECT_TRUE(log.hasLine(u.line));
    }
  }
}

TEST_F(PlayerSetupTest, PropQueriesToTheScripts) {
  useGameData("INSERT INTO GoodsData VALUES (1, 'a', 10, 120, '', 0, 0);");
  Player* p = player("P", 9, 100, 100);
  // The script notes who asked about which prop and agrees to prop 4 only, so both the question
  // and the returned answer can be checked.
  run("answers['game.effectManager.getMessageFromUI'] = function(v) asked = v.livingId .. ':' .. v.propsId "
      "return v.propsId == 4 and 1 or 0 end");
  EXPECT_EQ(p->IsCanUseTheProps(4, nullptr), 1);
  EXPECT_EQ(evalString("asked"), "9:4");
  EXPECT_EQ(p->IsCanUseTheProps(5, nullptr), 0);
  // Cleared so that the earlier "9:5" cannot be mistaken for a new query.
  run("asked = nil");
  // The dearest prop costs 120. With that much energy the scripts are not asked; one point less
  // sends a query with prop id -1.
  p->setEnergy(120);
  p->checkThePropsStatus();
  EXPECT_EQ(evalString("asked"), "nil");
  p->setEnergy(119);
  p->checkThePropsStatus();
  EXPECT_EQ(evalString("asked"), "9:-1");
}

TEST_F(PlayerSetupTest, SettersFreeWhatTheyReplaceAndKeepWhatTheyHold) {
  Player* p = player("P", 1, 100, 100);
  std::vector<int>* used = p->getVecHasUseProps();
  // Setting the list already held must not free it, or the push_back below would write to freed
  // memory.
  p->setVecHasUseProps(used);  // the held list stays valid
  used->push_back(3);
  // The player owns the new list and frees the old one, so `used` must not be touched from here
  // on.
  p->setVecHasUseProps(new std::vector<int>{1, 2});
  EXPECT_EQ(p->getVecHasUseProps()->size(), 2u);
  p->setVecCannotUseProps(new std::vector<int>{4});
  p->setVecOneTimesProps(new std::vector<int>{5});
  zef::logic::ai::AutoAim* solver = p->getAiClac();
  // The same rule for the solver: handing back the held one keeps it, and a different one replaces
  // it.
  p->setAiClac(solver);
  EXPECT_EQ(p->getAiClac(), solver);
  p->setAiClac(new zef::logic::ai::AutoAim());
  EXPECT_NE(p->getAiClac(), nullptr);
  p->initProps();
  p->initProps();  // the first five go (ASan counts leaks)
  LogCapture log;
  // Made without the fixture's player(), which would release it a second time at tear-down. The
  // release below drops the last reference, and the destruction logs the id.
  Player* gone = Player::create();
  gone->setId(77);
  gone->release();
  EXPECT_TRUE(log.hasLine("release id = 77"));
}

}  // namespace

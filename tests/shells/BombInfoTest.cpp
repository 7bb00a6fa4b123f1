// Shell kinds read from a real game-data file (plain and enciphered) through the scripts' query
// module, their crater brushes, the fallback kind and the copies the shells make.
#include <gtest/gtest.h>

#include <memory>

#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Map/Tile.h"
#include "GameDataSupport.h"
#include "tests/support/LogCapture.h"

using shelltest::GameDataTest;
using zef::BombInfo;

namespace {

// Rows of the test table, in the shipped column order.
constexpr const char* kRows =
    // a crater kind with every column filled
    "(7, 101, 102, 12, 104, 12.5, 60, 3, 1, 2, 70, 'launch.mp3', 'explode.mp3', 4, 3, 1, 1, 15, '-10,5', '10,5'),"
    // no craters, null flags and texts
    "(8, 1, 2, 0, 4, 30, 20, 1, 1, 1, 70, 'a.mp3', 'b.mp3', 0, 0, 0, NULL, 10, NULL, NULL),"
    // numbers of every stored kind in every kind of column
    "(9, 7.9, -7.9, 3000000000.5, 'text', 30, 0.5, 4294967297, 1.5e39, 0.25, 70.0, 5, 'x', 0.5, 2.5, 0.5, 0.0, "
    "2.5, 'L', 'R'),"
    // the fallback kind
    "(381, 381, 0, 0, 0, 1, 1, 1, 0, 0, 0, 'f.mp3', 'f.mp3', 0, 2, 0, 0, 20, '', '')";

class BombInfoTest : public GameDataTest {
 protected:
  void openTable() {
    writeCrater(12, shelltest::solidPicture(8, 6));
    open(bulletDatabase("game.db", kRows));
  }
};

struct Released {
  void operator()(BombInfo* kind) const { kind->release(); }
};
using KindPtr = std::unique_ptr<BombInfo, Released>;
KindPtr load(int id) { return KindPtr(new BombInfo(id)); }

// Every getter of a full row, in the column mapping of the table (mass from "gravity",
// "motion_type" in both the bomb type and the motion type).
void expectFullKind(const BombInfo& kind) {
  EXPECT_EQ(kind.getBombResourceId(), 7);
  EXPECT_EQ(kind.getPath(), "bomb/crater/12/crater.png");
  EXPECT_FLOAT_EQ(kind.getGravityFactor(), 70.0f);
  EXPECT_FLOAT_EQ(kind.getWindFactor(), 1.0f);
  EXPECT_FLOAT_EQ(kind.getAirFactor(), 2.0f);
  EXPECT_FLOAT_EQ(kind.getMass(), 15.0f);
  EXPECT_EQ(kind.getThrewID(), 101);
  EXPECT_EQ(kind.getExplodeID(), 102);
  EXPECT_EQ(kind.getCraterID(), 12);
  EXPECT_EQ(kind.getGranuleID(), 104);
  EXPECT_DOUBLE_EQ(kind.getHurt(), 12.5);
  EXPECT_FLOAT_EQ(kind.getHurtRadius(), 60.0f);
  EXPECT_FLOAT_EQ(kind.getGravity(), 0.0f);
  EXPECT_EQ(kind.getBombQuantity(), 3);
  EXPECT_EQ(kind.getBombType(), 3);
  EXPECT_FLOAT_EQ(kind.getDelay(), 4.0f);
  EXPECT_EQ(kind.getLaunchVoice(), "launch.mp3");
  EXPECT_EQ(kind.getExplodeVoice(), "explode.mp3");
  EXPECT_TRUE(kind.getIsCrater());
  EXPECT_TRUE(kind.getIsRotate());
  EXPECT_TRUE(kind.getisCanDig());
  EXPECT_EQ(kind.getMotionType(), 3);
  EXPECT_EQ(kind.getOffsetLeft(), "-10,5");
  EXPECT_EQ(kind.getOffsetRight(), "10,5");
  ASSERT_NE(kind.getCraterTile(), nullptr);
  EXPECT_EQ(kind.getCraterTile()->getWidth(), 8);
  EXPECT_EQ(kind.getCraterTile()->getHeight(), 6);
  EXPECT_FALSE(kind.getCraterTile()->getDigable());
}

}  // namespace

TEST_F(BombInfoTest, FullRowAndItsCraterBrush) {
  openTable();
  LogCapture log;
  KindPtr kind = load(7);
  expectFullKind(*kind);
  EXPECT_EQ(log.countLines("BombInfo not found!"), 0);
  // the two setters
  kind->setHurtRadius(99.5f);
  kind->setisCanDig(false);
  EXPECT_FLOAT_EQ(kind->getHurtRadius(), 99.5f);
  EXPECT_FALSE(kind->getisCanDig());
}

TEST_F(BombInfoTest, EncipheredCopyReadsTheSame) {
  writeCrater(12, shelltest::solidPicture(8, 6));
  const std::string copy = encipheredCopy(bulletDatabase("plain.db", kRows), "game.bin");
  EXPECT_NE(terrain_test::readFile(copy).size(), 0u);
  const std::vector<uint8_t> head = terrain_test::readFile(copy);
  EXPECT_NE(std::string(head.begin(), head.begin() + 15), "SQLite format 3");
  open(copy);
  KindPtr kind = load(7);
  expectFullKind(*kind);
}

TEST_F(BombInfoTest, NoCraterNullsAndMissingColumnsKeepDefaults) {
  openTable();
  KindPtr plain = load(8);
  EXPECT_FALSE(plain->getIsCrater());
  EXPECT_EQ(plain->getPath(), "");
  EXPECT_EQ(plain->getCraterTile(), nullptr);
  EXPECT_FALSE(plain->getIsRotate());  // null
  EXPECT_EQ(plain->getOffsetLeft(), "");
  EXPECT_EQ(plain->getOffsetRight(), "");
  EXPECT_DOUBLE_EQ(plain->getHurt(), 30.0);
  EXPECT_TRUE(plain->getisCanDig());
  SQLiteDB::sharedSQLiteDB()->Close();

  // a table that lacks most columns
  open(makeDatabase("narrow.db", "CREATE TABLE BulletData(id, threw, is_crater, is_rotate);\n"
                                 "INSERT INTO BulletData VALUES (5, 55, 0, NULL);\n"));
  KindPtr narrow = load(5);
  EXPECT_EQ(narrow->getBombResourceId(), 5);
  EXPECT_EQ(narrow->getThrewID(), 55);
  EXPECT_EQ(narrow->getOffsetLeft(), "");
  EXPECT_FALSE(narrow->getIsRotate());
  EXPECT_FLOAT_EQ(narrow->getMass(), 0.0f);
  EXPECT_FLOAT_EQ(narrow->getGravityFactor(), 0.0f);
  EXPECT_EQ(narrow->getMotionType(), 0);
  EXPECT_EQ(narrow->getLaunchVoice(), "");
  EXPECT_TRUE(narrow->getisCanDig());
}

// Numbers are read by the kind the field holds: integer and real fields both give their value;
// a real is truncated toward zero in an integer column; a value that does not fit keeps the
// default; a text in a number column and a number in a text column keep the default.
TEST_F(BombInfoTest, IntegerAndRealFieldsInEveryNumberColumn) {
  openTable();
  LogCapture log;
  KindPtr kind = load(9);
  EXPECT_EQ(kind->getThrewID(), 7);
  EXPECT_EQ(kind->getExplodeID(), -7);
  EXPECT_EQ(kind->getCraterID(), 0);         // 3000000000.5 does not fit 32 bits
  EXPECT_EQ(kind->getGranuleID(), 0);        // a text
  EXPECT_DOUBLE_EQ(kind->getHurt(), 30.0);   // an integer field in the real column
  EXPECT_FLOAT_EQ(kind->getHurtRadius(), 0.5f);
  EXPECT_EQ(kind->getBombQuantity(), 1);     // 2^32 + 1 taken as 32 bits
  EXPECT_FLOAT_EQ(kind->getWindFactor(), 0.0f);  // 1.5e39 does not fit a float
  EXPECT_FLOAT_EQ(kind->getAirFactor(), 0.25f);
  EXPECT_FLOAT_EQ(kind->getGravityFactor(), 70.0f);
  EXPECT_EQ(kind->getLaunchVoice(), "");     // a number
  EXPECT_EQ(kind->getExplodeVoice(), "x");
  EXPECT_FLOAT_EQ(kind->getDelay(), 0.5f);
  EXPECT_EQ(kind->getBombType(), 2);
  EXPECT_EQ(kind->getMotionType(), 2);
  EXPECT_TRUE(kind->getIsCrater());          // 0.5 is not 0
  EXPECT_FALSE(kind->getIsRotate());
  EXPECT_FLOAT_EQ(kind->getMass(), 2.5f);
  EXPECT_EQ(kind->getOffsetLeft(), "L");
  // a crater picture that does not exist: the path stays, no brush
  EXPECT_EQ(kind->getPath(), "bomb/crater/0/crater.png");
  EXPECT_EQ(kind->getCraterTile(), nullptr);
  EXPECT_TRUE(log.contains("column crater holds a value out of range"));
  EXPECT_TRUE(log.contains("column granule holds no number"));
  EXPECT_TRUE(log.contains("column launch_voice holds no text"));
}

TEST_F(BombInfoTest, UnknownIdLoadsTheFallbackKindOnce) {
  openTable();
  LogCapture log;
  KindPtr kind = load(50);
  EXPECT_EQ(log.countLines("BombInfo not found!"), 1);
  EXPECT_EQ(kind->getBombResourceId(), 381);
  EXPECT_EQ(kind->getThrewID(), 381);
  EXPECT_FLOAT_EQ(kind->getMass(), 20.0f);
  EXPECT_EQ(kind->getMotionType(), 2);
}

TEST_F(BombInfoTest, WithoutTheFallbackRowEveryValueKeepsItsDefault) {
  open(bulletDatabase("no381.db", "(7, 101, 102, 12, 104, 12.5, 60, 3, 1, 2, 70, 'l', 'e', 4, 3, 1, 1, 15, '', '')"));
  LogCapture log;
  KindPtr kind = load(50);
  EXPECT_EQ(log.countLines("BombInfo not found!"), 2);
  EXPECT_EQ(kind->getBombResourceId(), 381);
  EXPECT_EQ(kind->getThrewID(), 0);
  EXPECT_FLOAT_EQ(kind->getMass(), 0.0f);
  EXPECT_FALSE(kind->getIsCrater());
  EXPECT_EQ(kind->getPath(), "");
  EXPECT_EQ(kind->getCraterTile(), nullptr);
  EXPECT_TRUE(kind->getisCanDig());

  // without a database at all the same
  SQLiteDB::sharedSQLiteDB()->Close();
  LogCapture again;
  KindPtr none = load(7);
  EXPECT_EQ(again.countLines("BombInfo not found!"), 2);
  EXPECT_EQ(none->getBombResourceId(), 381);
}

// A copy shares the brush and never frees it; an assignment takes the values but keeps the
// target's own path and brush. (Under the sanitizer build a double free or leak fails here.)
TEST_F(BombInfoTest, CopiesShareTheBrushAndAssignmentKeepsItsOwn) {
  openTable();
  KindPtr kind = load(7);
  zef::logic::Tile* brush = kind->getCraterTile();
  ASSERT_NE(brush, nullptr);
  {
    BombInfo copy(*kind);
    EXPECT_EQ(copy.getCraterTile(), brush);
    EXPECT_EQ(copy.getPath(), kind->getPath());
    EXPECT_EQ(copy.retainCount(), 1u);
    EXPECT_NE(copy.getID(), kind->getID());
    expectFullKind(copy);
  }
  EXPECT_EQ(kind->getCraterTile()->getWidth(), 8);  // still the kind's, still alive

  KindPtr plain = load(8);
  *plain = *kind;
  EXPECT_EQ(plain->getThrewID(), 101);
  EXPECT_TRUE(plain->getIsCrater());
  EXPECT_EQ(plain->getPath(), "");
  EXPECT_EQ(plain->getCraterTile(), nullptr);
  *kind = *load(8);
  EXPECT_EQ(kind->getThrewID(), 1);
  EXPECT_EQ(kind->getCraterTile(), brush);
  EXPECT_EQ(kind->getPath(), "bomb/crater/12/crater.png");
}

// Map::dig(x, y, id) loads the kind and digs its brush, centred on the point, into a real map.
TEST_F(BombInfoTest, MapDigsWithTheKindsBrush) {
  openTable();
  const std::string fore = write("fore.png", shelltest::solidPicture(40, 30));
  zef::logic::Map* map = zef::logic::Map::create();
  ASSERT_TRUE(map->init(fore, "", true));
  EXPECT_FALSE(map->dig(20, 15, 8));  // no craters
  EXPECT_TRUE(map->dig(20, 15, 7));
  // brush 8 x 6 centred on (20, row 15): columns 16..23, rows 12..17, that is y 13..18
  int holes = 0;
  for (int y = 1; y <= 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 16 && x <= 23 && y >= 13 && y <= 18;
      EXPECT_EQ(map->isEmpty(x, y), inside) << x << "," << y;
      holes += map->isEmpty(x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(holes, 48);
  map->release();
}

// Bullets from real BulletData rows (a game-data file made by the sqlite3 command, read through
// the scripts' query module): spin, frame loop at the row's speed or 0.03 s, still, no row.
#include <cstdlib>

#include "Classes/App/Storage/SQLiteDB.h"
#include "Classes/App/Storage/UtilityDB.h"
#include "Classes/Scene/Animation/BulletAnimation.h"
#include "SceneRenderSupport.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace {

// Writes a game database and sprite sheets to disk, builds bullets from them, advances the scene's
// clock and reads back the frame or rotation each bullet shows. A test fills the database and the
// frames before it builds a bullet, since the row's values are expected on the node straight after
// construction. The scene owns the bullets, so the pointers handed to the tests are borrowed.
// Frames are numbered from 1 in file names but from 0 in the expectations.
class BulletTest : public scenetest::SceneRenderTest {
 protected:
  void SetUp() override {
    SceneRenderTest::SetUp();
    SQLiteDB::RegisterLib(L);
    // Drops whatever the registration left behind, so a test starts with an empty Lua stack.
    lua_settop(L, 0);
    m_lua->addSearchPath(VELMOR_SOURCE_DIR "/tests/data/lua");
    UtilityDB::purgeUtilityDB();
    UtilityDB::sharedUtilityDB();
  }
  void TearDown() override {
    SQLiteDB::sharedSQLiteDB()->Close();
    UtilityDB::purgeUtilityDB();
    SceneRenderTest::TearDown();
  }
  void database(const std::string& sql) {
    assets->file("game.sql", sql);
    const std::string db = assets->path("game.db");
    // The SQL goes through a file and a shell redirection, so quotes inside it need no escaping. A
    // failed assertion leaves only this helper, not the test that called it.
    ASSERT_EQ(std::system(("sqlite3 '" + db + "' < '" + assets->path("game.sql") + "'").c_str()), 0);
    ASSERT_TRUE(SQLiteDB::sharedSQLiteDB()->Open(db.c_str(), SQLITE_OPEN_READONLY));
  }
  // n frames "bullet<id>0001.png" ... of the bullet's description.
  void frames(int id, int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) {
      char name[64];
      // The number is padded to four digits straight after the id: id 2, frame 3 gives
      // "bullet20003.png".
      std::snprintf(name, sizeof(name), "bullet%d%04d.png", id, i);
      names.push_back(name);
    }
    const std::string base = "bomb/bullet/" + std::to_string(id);
    assets->frames(base + ".plist", base + ".png", names, 4, 4, {{10, 20, 30, 255}, {40, 50, 60, 255}});
  }
  // The index of the frame the bullet shows (-1: none of its frames).
  int shown(BulletAnimation* bullet, int id, int n) {
    for (int i = 1; i <= n; ++i) {
      char name[64];
      std::snprintf(name, sizeof(name), "bullet%d%04d.png", id, i);
      engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
      if (f != nullptr && bullet->getSprite()->isFrameDisplayed(f)) return i - 1;
    }
    return -1;
  }
  BulletAnimation* bullet(int id) {
    auto* b = new BulletAnimation(id);
    scene->addChild(b);
    // The scene holds its own reference, so this gives up the one from new and the node lives as
    // long as its parent keeps it.
    b->release();
    return b;
  }
};

TEST_F(BulletTest, TheRowDecidesSpinOrFrameLoop) {
  database(
      "CREATE TABLE BulletData(id, is_rotate, rotate_speed, playSpeed);\n"
      "INSERT INTO BulletData VALUES (1, 1, 90, 0), (2, 0, 0, 5), (3, 0, 0, NULL), (4, 1, 0, 5), (5, 0, 0, 0);\n");
  for (int id : {1, 2, 3, 4, 99}) frames(id, 8);
  frames(5, 1);

  BulletAnimation* spin = bullet(1);
  BulletAnimation* row = bullet(2);
  BulletAnimation* fallback = bullet(3);
  BulletAnimation* still = bullet(4);
  BulletAnimation* single = bullet(5);
  BulletAnimation* noRow = bullet(99);
  // One request per bullet built, the one without a row included.
  EXPECT_EQ(countEvents("game.addBattleResources"), 6);
  EXPECT_TRUE(spin->getRotate());
  EXPECT_TRUE(row->hasPlaySpeed());
  // The column counts hundredths of a second: 5 becomes 0.05 s a frame.
  EXPECT_FLOAT_EQ(row->getPlaySpeed(), 0.05f);
  EXPECT_FALSE(fallback->hasPlaySpeed());
  EXPECT_FALSE(noRow->getRotate());
  row->setRotate(true);  // the row alone decides
  EXPECT_FALSE(row->getRotate());
  for (BulletAnimation* b : {spin, row, fallback, still, single, noRow}) b->Play();

  advance(0.07f);  // row: frame 1 (0.05 a frame); 0.03 a frame: frame 2
  EXPECT_EQ(shown(row, 2, 8), 1);
  EXPECT_EQ(shown(fallback, 3, 8), 2);
  EXPECT_EQ(shown(noRow, 99, 8), 2);
  advance(0.36f);  // 0.43: the row's loop is back at its first frame after 0.4
  EXPECT_EQ(shown(row, 2, 8), 0);
  // 0.43 / 0.03 gives 14 whole steps, and the loop of eight wraps once: index 6.
  EXPECT_EQ(shown(fallback, 3, 8), 14 % 8);
  EXPECT_NEAR(spin->getSprite()->getRotation(), 0.43 * 90, 0.5);
  EXPECT_EQ(shown(spin, 1, 8), 0);  // a spinning bullet never loops its frames
  // Row 4 asks for rotation at speed 0. It does not fall back to the frame loop, although it has
  // eight frames and a playSpeed.
  EXPECT_EQ(still->getSprite()->getRotation(), 0);
  EXPECT_EQ(shown(still, 4, 8), 0);
  EXPECT_EQ(still->getSprite()->numberOfRunningActions(), 0u);
  EXPECT_EQ(single->getSprite()->numberOfRunningActions(), 0u);
  EXPECT_EQ(shown(single, 5, 1), 0);
}

TEST_F(BulletTest, FlipsAndRemovalKeepOnce) {
  database("CREATE TABLE BulletData(id, is_rotate, rotate_speed);\nINSERT INTO BulletData VALUES (2, 0, 0);\n");
  frames(2, 3);
  BulletAnimation* b = bullet(2);  // no playSpeed column: 0.03 a frame
  EXPECT_FALSE(b->hasPlaySpeed());
  b->setIsGoLeft(true);
  EXPECT_TRUE(b->getSprite()->isFlipY());
  b->setIsGoLeft(false);
  EXPECT_FALSE(b->getSprite()->isFlipY());
  b->Play();
  // One step of 0.03 s has passed and the second is due at 0.06, so index 1 shows.
  advance(0.05f);
  EXPECT_EQ(shown(b, 2, 3), 1);
  // Removal takes away the scene's reference; this one keeps the node alive for the checks and the
  // second Remove.
  b->retain();
  b->Remove();
  EXPECT_EQ(b->getParent(), nullptr);
  EXPECT_EQ(b->numberOfRunningActions() + b->getSprite()->numberOfRunningActions(), 0u);
  b->Remove(nullptr);  // once only
  b->release();
}

TEST_F(BulletTest, ABulletWithoutFramesShowsNothingAndStandsStill) {
  database("CREATE TABLE BulletData(id, is_rotate, rotate_speed, playSpeed);\n");
  BulletAnimation* b = bullet(8);
  EXPECT_EQ(b->getFrameCount(), 0u);
  b->Play();
  advance(0.1f);
  EXPECT_EQ(b->getSprite()->numberOfRunningActions(), 0u);
}

}  // namespace

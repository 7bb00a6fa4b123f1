#pragma once

// A rendering test with the avatar pictures on the search paths and a real GoodsData table read
// through the scripts' query module "common.UtilityDB" (the test module of tests/data/lua).

#include <lua.hpp>

#include <memory>
#include <string>

#include "Classes/App/Storage/SQLiteDB.h"
#include "Classes/App/Storage/UtilityDB.h"
#include "Classes/Scene/Avatar/Avatar.h"
#include "engine/lua/LuaEngine.h"
#include "engine/scene/Sprite.h"
#include "tests/avatar/AvatarPictures.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

namespace avatar_test {

struct AvatarTest : render_test::RenderTest {
  void SetUp() override {
    render_test::RenderTest::SetUp();
    pictures = std::make_unique<PictureFolder>();
    engine::LuaEngine* lua = engine::LuaEngine::getInstance();
    lua_State* L = lua->getLuaState();
    lua_getglobal(L, "SQLiteDB");
    const bool registered = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!registered) {
      SQLiteDB::RegisterLib(L);
      lua_pop(L, 1);
      lua->addSearchPath(VELMOR_SOURCE_DIR "/tests/data/lua");
    }
    UtilityDB::purgeUtilityDB();
    UtilityDB::sharedUtilityDB();
    const std::string db = pictures->path() + "/goods.db";
    const std::string sql =
        "CREATE TABLE GoodsData(id, pic_path, property1);"
        "INSERT INTO GoodsData VALUES (1, 'hat', 1), (2, 'hat2', 0), (3, 'o''hat', 1), (4, 'nul', NULL);";
    ASSERT_EQ(std::system(("sqlite3 '" + db + "' \"" + sql + "\"").c_str()), 0);
    ASSERT_TRUE(SQLiteDB::sharedSQLiteDB()->Open(db.c_str(), SQLITE_OPEN_READONLY));
  }
  void TearDown() override {
    SQLiteDB::sharedSQLiteDB()->Close();
    UtilityDB::purgeUtilityDB();
    render_test::RenderTest::TearDown();
    pictures.reset();
  }

  // A kept avatar.
  Avatar* make(Avatar::AvatarStatus status = Avatar::STATUS_SHOW, bool flip = false, bool boy = true) {
    return keep(Avatar::create(status, flip, boy, false));
  }
  static engine::Sprite* part(Avatar* avatar, int type) {
    return dynamic_cast<engine::Sprite*>(avatar->getEquipLayer()->getChildByTag(type));
  }
  static engine::Texture2D* picture(Avatar* avatar, int type) {
    engine::Sprite* sprite = part(avatar, type);
    return sprite ? sprite->getTexture() : nullptr;
  }

  std::unique_ptr<PictureFolder> pictures;
};

}  // namespace avatar_test

#pragma once

// Players on the real battle pieces: the flight fixture of the shell tests (terrain from PNG
// pictures, a PVP game with its recorder, the channel answered by LuaJIT) with a game-data file
// holding GoodsData, GOLD and BulletData, read through "common.UtilityDB" and the goods cache.
// Submitted timelines are kept by the scripts' "game.message.fromlogic" answer and freed at the
// end of the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/App/Storage/CGameLocalDataManager.h"
#include "Classes/Logic/Player/Player.h"
#include "FlightSupport.h"

namespace playertest {

// One shell kind row: the shell defaults' physics (mass 10, factors 70, 240, 1), no crater.
inline std::string kindRow(int id) {
  return "(" + std::to_string(id) + ", 1, 2, 0, 4, 10, 20, 1, 240, 1, 70, 'l', 'e', 0, 0, 0, 0, 10, '', '')";
}

// The GoodsData columns the fighters read.
constexpr const char* kGoodsTable = "CREATE TABLE GoodsData(id, name, type, property1, property4, property5, property6);\n";
constexpr const char* kGoldTable = "CREATE TABLE GOLD(ID, bomb, min_angle, max_angle);\n";

// The lines the scripts were handed, in order, and every other message (C side of keepLine).
inline std::vector<zef::logic::message::TimeLineMessage*>& keptLines() {
  static std::vector<zef::logic::message::TimeLineMessage*> lines;
  return lines;
}
inline std::vector<zef::logic::message::BaseMessage*>& keptMessages() {
  static std::vector<zef::logic::message::BaseMessage*> messages;
  return messages;
}

inline int luaKeepLine(lua_State* L) {
  auto* ref = static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr));
  if (auto* line = dynamic_cast<zef::logic::message::TimeLineMessage*>(ref)) {
    keptLines().push_back(line);
  } else if (auto* message = dynamic_cast<zef::logic::message::BaseMessage*>(ref)) {
    keptMessages().push_back(message);
  }
  return 0;
}

// Frees a message the scripts were handed, with the player info of a fall.
inline void freeMessage(zef::logic::message::BaseMessage* message) {
  if (auto* fall = dynamic_cast<zef::logic::message::FallMessage*>(message)) {
    if (fall->m_msg != nullptr) fall->m_msg->release();
  }
  message->release();
}

class PlayerTest : public shelltest::FlightTest {
 protected:
  void SetUp() override {
    FlightTest::SetUp();
    keptLines().clear();
    keptMessages().clear();
    m_game->timeActionOver();
    // the test types of the fighters the scripts are handed
    tolua_open(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    for (const char* name : {"zef::Player", "zef::NetPlayer"}) {
      if (shelltest::derivesFromRef(L, name)) continue;
      tolua_usertype(L, name);
      tolua_cclass(L, name, name, "Ref", nullptr);
    }
    tolua_endmodule(L);
    lua_register(L, "keepLine", luaKeepLine);
    run("answers['game.message.fromlogic'] = function(v) keepLine(v) end");
    useGameData("");
  }
  void TearDown() override {
    for (zef::logic::message::TimeLineMessage* line : keptLines()) {
      if (std::find(m_lines.begin(), m_lines.end(), line) == m_lines.end()) m_lines.push_back(line);
    }
    keptLines().clear();
    for (zef::logic::message::BaseMessage* message : keptMessages()) freeMessage(message);
    keptMessages().clear();
    for (zef::Player* player : m_players) player->release();
    m_players.clear();
    CGameLocalDataManager::DestoryIntance();
    FlightTest::TearDown();
  }

  // A game-data file with the kinds every player loads plus extra SQL, opened, with a fresh
  // goods cache.
  void useGameData(const std::string& extraSql) {
    std::string sql = std::string("CREATE TABLE BulletData(") + shelltest::kBulletColumns + ");\n" + kGoodsTable +
                      kGoldTable + "INSERT INTO BulletData VALUES ";
    const int kinds[] = {1, 3, 7, 17, 30, 31, 32, 33, 71, 72, 40, 401, 402, 50, 381};
    for (size_t i = 0; i < sizeof(kinds) / sizeof(kinds[0]); ++i) sql += (i ? ", " : "") + kindRow(kinds[i]);
    sql += ";\n" + extraSql;
    SQLiteDB::sharedSQLiteDB()->Close();
    open(makeDatabase("game" + std::to_string(m_databases++) + ".db", sql));
    CGameLocalDataManager::DestoryIntance();
    CGameLocalDataManager::SharedIntance();
  }

  // A player kept until the end of the test, published as `name`, on the game and map.
  zef::Player* player(const char* name, int id, float px, float py, zef::logic::Map* map = nullptr) {
    return adopt(zef::Player::create(), name, id, px, py, map);
  }
  template <class P>
  P* adopt(P* p, const char* name, int id, float px, float py, zef::logic::Map* map) {
    m_players.push_back(p);
    p->setId(id);
    p->setXY(px, py);
    p->setGame(m_game);
    if (map != nullptr) p->setMap(map);
    if (name != nullptr) publish(name, p, "zef::Player");
    return p;
  }

  // The scripts answer the effect-status query with these "key = 'text'" pairs.
  void answerStatus(const std::string& pairs) {
    run("answers['game.get.playerEffectStatus'] = function(v) for k, s in pairs({" + pairs +
        "}) do v.dic:setObject(engine.String:create(s), k) end end");
  }
  // The scripts hand out `kind` (a published BombInfo) as the weapon in use.
  void answerWeapon(zef::BombInfo* kind) {
    publish("weaponKind", kind, "zef::BombInfo");
    run("answers['player.get.currentUserBombInfo'] = function(v) v.array:addObject(weaponKind) end");
  }
  zef::BombInfo* kind(int id) {
    auto* k = new zef::BombInfo(id);
    m_owned.push_back(k);
    return k;
  }

  std::vector<zef::Player*> m_players;
  int m_databases = 0;
};

}  // namespace playertest

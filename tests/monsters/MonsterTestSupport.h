#pragma once

// Monsters on the real battle pieces: the player fixture (terrain from PNG pictures, the script
// channel answered by LuaJIT, players from a game-data file) with a monster game (PVEGame) whose
// timeline recorder the monsters report to. Until the monster bindings exist, the test registers
// the type name monsters are handed over under ("Monster") as a plain engine object, so that
// handlers can pass monsters around and append them to lists.
//
// The monster timelines the tests take (with the lines listed in them) are freed at the end.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Logic/Game/PVEGame.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/Monster/Move.h"
#include "Classes/Logic/Monster/RomoteAttack.h"
#include "Classes/Logic/Monster/ShortAttack.h"
#include "PlayerTestSupport.h"

namespace monstertest {

using zef::logic::Monster;
using zef::logic::message::BaseMessage;
using zef::logic::message::TimeLineMessage;

// A random source whose draws the test sets: the next draws in order, then always the last.
struct Draws {
  static std::vector<int>& values() {
    static std::vector<int> v;
    return v;
  }
  static size_t& index() {
    static size_t i = 0;
    return i;
  }
  static int next() {
    std::vector<int>& v = values();
    if (v.empty()) return 0;
    const size_t i = index() < v.size() ? index()++ : v.size() - 1;
    return v[i];
  }
  static void set(const std::vector<int>& draws) {
    values() = draws;
    index() = 0;
  }
};

inline std::time_t fixedNow() { return 1000; }
inline void noSeed(unsigned int) {}

// release(object) from the scripts: drops the native object the value stands for.
inline int luaRelease(lua_State* L) {
  if (auto* ref = static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr))) ref->release();
  return 0;
}

// A shell kind with the shell defaults' physics (mass 10, factors 70, 240, 1).
class TestKind : public zef::BombInfo {
 public:
  explicit TestKind(int resource) {
    m_bombResourceId = resource;
    m_mass = 10.0f;
    m_gravityFactor = 70.0f;
    m_windFactor = 240.0f;
    m_airFactor = 1.0f;
  }
  void setResource(int resource) { m_bombResourceId = resource; }
};

class MonsterTest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    tolua_open(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    if (!shelltest::derivesFromRef(L, Monster::kScriptTypeName)) {
      tolua_usertype(L, Monster::kScriptTypeName);
      tolua_cclass(L, "TestMonster", Monster::kScriptTypeName, "Ref", nullptr);
    }
    tolua_endmodule(L);
    lua_register(L, "release", luaRelease);
    m_savedSource = setRandomSource(RandomSource{fixedNow, noSeed, Draws::next});
    Draws::set({0x7FFFFFFF});  // no criticals, walk budgets at their minimum
    m_pve = new zef::PVEGame();
    m_pve->setMessageCenter(m_center);
    m_pve->initGame(nullptr);
    m_npc = m_pve->getTimeAction();
  }
  void TearDown() override {
    std::set<BaseMessage*> doomed;
    for (TimeLineMessage* line : m_trees) collect(line, doomed);
    m_trees.clear();
    for (BaseMessage* message : doomed) message->release();
    for (engine::Ref* object : m_held) object->release();
    m_held.clear();
    ENGINE_SAFE_RELEASE_NULL(m_pve);
    setRandomSource(m_savedSource);
    PlayerTest::TearDown();
  }

  // Every message of the tree once: the lines, their entries and the fall reports.
  static void collect(BaseMessage* message, std::set<BaseMessage*>& out) {
    if (message == nullptr || !out.insert(message).second) return;
    if (auto* line = dynamic_cast<TimeLineMessage*>(message)) {
      for (BaseMessage* entry : line->m_MessageList) collect(entry, out);
    }
    if (auto* fall = dynamic_cast<zef::logic::message::FallMessage*>(message)) collect(fall->m_msg, out);
  }

  // A monster on the monster game, reporting to its recorder, published as `name`.
  Monster* monster(const char* name, int id, float px, float py, zef::logic::Map* map) {
    Monster* m = Monster::create();
    m_held.push_back(m);
    EXPECT_TRUE(m->init());
    m->setId(id);
    m->setXY(px, py);
    m->setKind(zef::Living::Enemy_Npc);
    m->setTeamNumber(1);
    m->setGame(m_pve);
    m->setMap(map);
    m->setAction(m_npc);
    if (name != nullptr) publish(name, m, Monster::kScriptTypeName);
    return m;
  }
  // A player of the red team (team number 0) on the monster game.
  zef::Player* hero(const char* name, int id, float px, float py, zef::logic::Map* map = nullptr) {
    zef::Player* p = player(name, id, px, py, map);
    p->setGame(m_pve);
    p->setTeamNumber(0);
    return p;
  }
  template <class B>
  B* behaviour() {
    auto* b = new B();
    m_held.push_back(b);
    return b;
  }
  // Takes the line (and what it lists) to be freed at the end of the test.
  TimeLineMessage* keep(TimeLineMessage* line) {
    if (line != nullptr) m_trees.push_back(line);
    return line;
  }
  // The recorder's current line, taken.
  TimeLineMessage* current() { return keep(m_npc->getMessage()); }

  static std::vector<unsigned int> types(const TimeLineMessage* line) {
    std::vector<unsigned int> out;
    if (line == nullptr) return out;
    for (const BaseMessage* m : line->m_MessageList) out.push_back(m->m_MessageType);
    return out;
  }
  static int count(const TimeLineMessage* line, unsigned int type) {
    int n = 0;
    for (unsigned int t : types(line)) n += t == type ? 1 : 0;
    return n;
  }
  // The entries of the given type, in order.
  template <class M = BaseMessage>
  static std::vector<M*> entries(const TimeLineMessage* line, unsigned int type) {
    std::vector<M*> out;
    if (line == nullptr) return out;
    for (BaseMessage* m : line->m_MessageList) {
      if (m->m_MessageType == type) out.push_back(dynamic_cast<M*>(m));
    }
    return out;
  }
  TestKind* shellKind(int resource, float radius) {
    auto* kind = new TestKind(resource);
    kind->setHurtRadius(radius);
    m_owned.push_back(kind);
    return kind;
  }
  void online(bool on) { AppHelper::sharedAppHelper()->m_isOnlineGame = on; }

  zef::PVEGame* m_pve = nullptr;
  zef::logic::TimeActionMessage* m_npc = nullptr;
  std::vector<engine::Ref*> m_held;
  std::vector<TimeLineMessage*> m_trees;
  RandomSource m_savedSource{};
};

}  // namespace monstertest

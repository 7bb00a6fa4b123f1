#pragma once

// Computer players on the real battle pieces: the player fixture (terrain from PNG pictures, a
// PVP game with its recorder, game data, the channel answered by LuaJIT) with the answers a
// computer turn asks for: the difficulty (global `difficulty`), the prop answers (table
// `props`, by prop id, default 0; every asked id is kept in `asked`), the effect status, the
// fighter list (table `fighters`) and the explosions (table `bombs` of {x, y}). The clock and
// the generator of the random source are fixed, so a turn replays exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Logic/AI/AIPlayer.h"
#include "Classes/Logic/AI/AutoAim.h"
#include "PlayerTestSupport.h"

namespace aitest {

using Msg = zef::logic::message::BaseMessage;

inline std::time_t& fixedClock() {
  static std::time_t now = 1767000000;
  return now;
}
inline unsigned int& generatorState() {
  static unsigned int state = 1;
  return state;
}
inline std::time_t clockNow() { return fixedClock(); }
inline void generatorSeed(unsigned int seed) { generatorState() = seed; }
inline int generatorNext() {
  generatorState() = generatorState() * 1103515245u + 12345u;
  return static_cast<int>((generatorState() >> 16) & 0x7FFF);
}

constexpr const char* kAnswersChunk = R"lua(
difficulty = 2
props = {}
asked = {}
fighters = {}
bombs = {}
answers['game.get.standalone.difficulty'] = function() return difficulty end
answers['game.effectManager.getMessageFromUI'] = function(v)
  asked[#asked + 1] = v.propsId
  return props[v.propsId] or 0
end
answers['game.getLivingList'] = function(list) for _, f in ipairs(fighters) do list:addObject(f) end end
answers['SimpleBomb.bomb'] = function(v)
  local x, y = shellPoint(v['bomb.object'])
  bombs[#bombs + 1] = {x = x, y = y}
end
)lua";

class AITest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    fixedClock() = 1767000000;
    m_savedSource = setRandomSource({clockNow, generatorSeed, generatorNext});
    // the computer player's type name, as an engine object, until its bindings exist
    tolua_open(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    if (!shelltest::derivesFromRef(L, "zef::AIPlayer")) {
      tolua_usertype(L, "zef::AIPlayer");
      tolua_cclass(L, "TestAIPlayer", "zef::AIPlayer", "Ref", nullptr);
    }
    tolua_endmodule(L);
    run(kAnswersChunk);
    answerStatus("");
    m_weapon = kind(1);
    answerWeapon(m_weapon);
  }
  void TearDown() override {
    for (zef::AIPlayer* ai : m_computers) ai->release();
    m_computers.clear();
    setRandomSource(m_savedSource);
    PlayerTest::TearDown();
  }

  // A computer player with 200 energy and shell kind 1, on the game and the map, published as
  // `name`; released at the end of the test.
  zef::AIPlayer* computer(const char* name, int id, float px, float py, zef::logic::Map* map,
                          zef::AbstractGame* game = nullptr) {
    auto* ai = zef::AIPlayer::create();
    m_computers.push_back(ai);
    ai->setId(id);
    ai->setXY(px, py);
    ai->setGame(game != nullptr ? game : m_game);
    ai->setMap(map);
    ai->setMaxEnergy(200);
    ai->resetEnergy();
    ai->loadBombInfo(1, false);
    ai->setAutoAim();
    if (name != nullptr) publish(name, ai, "zef::AIPlayer");
    return ai;
  }
  // A target fighter in the scripts' fighter list.
  shelltest::Fighter* target(const char* name, int id, float px, float py) {
    shelltest::Fighter* f = fighter(name, id, px, py);
    run(std::string("fighters[#fighters + 1] = ") + name);
    return f;
  }

  // The lines the scripts were handed so far.
  static size_t linesSubmitted() { return playertest::keptLines().size(); }
  static zef::logic::message::TimeLineMessage* lastLine() {
    return playertest::keptLines().empty() ? nullptr : playertest::keptLines().back();
  }
  static std::vector<shelltest::Record> recordsOf(const zef::logic::message::TimeLineMessage* line) {
    std::vector<shelltest::Record> out;
    if (line == nullptr) return out;
    for (const Msg* message : line->m_MessageList) out.push_back(shelltest::recordOf(message));
    return out;
  }
  static std::vector<const zef::logic::message::MoveMessage*> movesOf(const zef::logic::message::TimeLineMessage* line) {
    std::vector<const zef::logic::message::MoveMessage*> out;
    if (line == nullptr) return out;
    for (const Msg* message : line->m_MessageList) {
      if (message->m_MessageType != Msg::MOVE) continue;
      if (auto* move = dynamic_cast<const zef::logic::message::MoveMessage*>(message)) out.push_back(move);
    }
    return out;
  }
  // The explosions the scripts were told of since the last clear.
  std::vector<engine::Point> explosions() {
    std::vector<engine::Point> out;
    const int n = static_cast<int>(evalNumber("#bombs"));
    for (int i = 1; i <= n; ++i) {
      const std::string at = "bombs[" + std::to_string(i) + "]";
      out.emplace_back(static_cast<float>(evalNumber(at + ".x")), static_cast<float>(evalNumber(at + ".y")));
    }
    return out;
  }
  // The prop ids asked since the last clear.
  std::vector<int> askedProps() {
    std::vector<int> out;
    const int n = static_cast<int>(evalNumber("#asked"));
    for (int i = 1; i <= n; ++i) out.push_back(static_cast<int>(evalNumber("asked[" + std::to_string(i) + "]")));
    return out;
  }
  void clearNotes() { run("bombs = {} asked = {} events = {}"); }

  static float distance(engine::Point a, engine::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

  RandomSource m_savedSource{};
  zef::BombInfo* m_weapon = nullptr;
  std::vector<zef::AIPlayer*> m_computers;
};

}  // namespace aitest

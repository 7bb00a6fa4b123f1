// The computer fighter: construction and release with its worker, the walker's reports, and
// the shot with difficulty noise and props.
#include "Classes/Logic/AI/AIPlayer.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include <lua.hpp>

#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/IAction.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/net/XClient.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/lua/LuaValue.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace zef {

namespace {

// The flag under key in the effect-status answer; missing or not a string counts as false.
bool answerFlag(engine::Dictionary* status, const char* key) {
  // A string lookup is made only in a dictionary keyed by strings. With another key type the value
  // stays null and is handled like a missing key.
  engine::Ref* value = status->keyType() == engine::Dictionary::KeyType::String
                           ? status->objectForKey(std::string(key))
                           : nullptr;
  // The cast of a null pointer gives null too, so a missing key and a value of another type end in
  // the same branch.
  auto* text = dynamic_cast<engine::String*>(value);
  if (text == nullptr) {
    engine::log("AIPlayer: \"%s\" is %s in the effect status, read as false", key,
                value == nullptr ? "missing" : "not a string");
    return false;
  }
  return text->boolValue();
}

}  // namespace

// Keeps the low 15 bits of the draw, 0 to 32767, so the quotient covers 0 and 1 inclusive; 16384
// gives about 0.50002.
double AIPlayer::uniformDraw() { return static_cast<double>(currentRandomSource().next() & 0x7FFF) / 32767.0; }

AIPlayer::AIPlayer() : m_condition(new Condition()) { setKind(AI_Player); }

AIPlayer* AIPlayer::create() { return new AIPlayer(); }

AIPlayer::~AIPlayer() {
  // the worker reads the flag and the condition: it ends before they go
  stopWorker();
  // The wait belongs in this destructor and not in a base one: once this body has ended, virtual
  // calls no longer reach this class's Execute and CleanUp.
  WaitThreadEnd();
  delete m_condition;
  m_condition = nullptr;
}

void AIPlayer::stopWorker() {
  try {
    m_condition->m_mutex.Lock();
    m_isExecuteThread = false;
    m_condition->Signal();
    m_condition->m_mutex.Unlock();
  } catch (const ThreadException& e) {
    engine::log("AIPlayer::stopWorker: living %d: %s", getId(), e.getMessage() != nullptr ? e.getMessage() : "");
  }
}

bool AIPlayer::getIsExecuteThread() {
  m_condition->m_mutex.Lock();
  const bool execute = m_isExecuteThread;
  m_condition->m_mutex.Unlock();
  return execute;
}

// Changes the flag without signalling, so a worker already waiting is not woken by it; stopWorker
// does both.
void AIPlayer::setIsExecuteThread(bool execute) {
  m_condition->m_mutex.Lock();
  m_isExecuteThread = execute;
  m_condition->m_mutex.Unlock();
}

void* AIPlayer::Execute() {
  // The flag is tested under the mutex that stopWorker holds while clearing it, so a clear cannot
  // slip in between the test and the wait. If the flag was cleared before the worker got here, the
  // loop is skipped and the thread ends at once.
  m_condition->m_mutex.Lock();
  // a wake-up that finds the flag still set waits again
  while (m_isExecuteThread) m_condition->Wait();
  m_condition->m_mutex.Unlock();
  return nullptr;
}

// ---- the walker's reports ----------------------------------------------------------------

void AIPlayer::move(int newX, int newY, float angle, int steps) {
  if (m_aiClac != nullptr) m_aiClac->setPosition(engine::Point(static_cast<float>(newX), static_cast<float>(newY)));
  if (getEnergy() < 1) return;
  // A walk costing more than the energy left is still applied in full: energy 5 with 8 steps
  // leaves 0, and the fighter still stands at the new position.
  setEnergy(std::max(0, getEnergy() - steps));
  setXY(static_cast<float>(newX), static_cast<float>(newY));
  m_angle = angle;
  followGround(angle);
  logic::TimeActionMessage* recorder = m_game != nullptr ? m_game->getTimeAction() : nullptr;
  if (recorder == nullptr) {
    engine::log("AIPlayer::move: living %d has no game with a recorder; the walk is not recorded", getId());
    return;
  }
  recorder->livingMove(this);
  recorder->updateFrame();
}

void AIPlayer::fallDown(int newX, int newY, float angle, int count) {
  if (m_aiClac != nullptr) m_aiClac->setPosition(engine::Point(static_cast<float>(newX), static_cast<float>(newY)));
  setXY(static_cast<float>(newX), static_cast<float>(newY));
  m_angle = angle;
  followGround(angle);
  // A landing at height 0 or below kills the fighter before the fall is recorded, and also when
  // there is no game.
  if (newY <= 0) die();
  if (m_game == nullptr) {
    engine::log("AIPlayer::fallDown: living %d has no game; the fall is not recorded", getId());
    return;
  }
  FlightHold hold = holdForScripts();
  logic::TimeActionMessage* recorder = m_game->getTimeAction();
  // During a timeline recording the fall becomes a frame carrying the current bomb; otherwise it
  // goes to the game's action, with null in place of the bomb.
  if (m_game->getStartTimeAction() && recorder != nullptr) {
    recorder->fallDown(this, count, getCurRunBomb());
    recorder->updateFrame();
  } else if (logic::IAction* action = m_game->getAction()) {
    action->fallDown(this, count, nullptr);
  }
}

void AIPlayer::moveToRight(bool right, int steps) {
  // Has to precede the walk, so that the map reports its steps and falls to this fighter.
  if (m_map != nullptr) m_map->setMoveEvent(this);
  Player::moveToRight(right, steps);
}

int AIPlayer::hurt(Living* attacker, int value) {
  (void)value;
  return Player::hurt(attacker, 1);
}

// ---- firing ------------------------------------------------------------------------------

int AIPlayer::askDifficulty() {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua_State* L = lua->getLuaState();
  const int top = lua_gettop(L);
  lua->pushString("game.get.standalone.difficulty");
  lua->pushLuaValue(engine::LuaValue::dictValue(engine::LuaValueDict()));
  int difficulty = 0;
  if (lua->callFunctionByHandler(net::XClient::sharedClient()->getScriptHandler(), 2, 1)) {
    if (lua_type(L, -1) == LUA_TNUMBER) {
      difficulty = engine::LuaEngine::resultOf(L, -1);
    } else {
      engine::log("AIPlayer: the difficulty answer is %s, not a number; read as 0", lua_typename(L, lua_type(L, -1)));
    }
  }
  // Drops whatever the call left on the Lua stack, on success and failure alike. A failed call
  // leaves the difficulty at 0, which gives the widest noise in fire.
  lua_settop(L, top);
  return difficulty;
}

void AIPlayer::fire(float angle, float force, int skill, int bombId) {
  (void)skill;
  if (m_game == nullptr || m_game->getTimeAction() == nullptr) {
    engine::log("AIPlayer::fire: living %d has no game with a timeline recorder; no shot", getId());
    return;
  }
  // the scripts are called throughout: the player and its game stay alive until the end
  FlightHold hold = holdForScripts();
  AbstractGame* game = m_game;
  logic::TimeActionMessage* recorder = game->getTimeAction();

  // One draw shifts the force only, never the angle: by up to 5 either way at difficulty 0, 4 at 1
  // and 3 otherwise. With force 50 and a draw of 0.75 the results are 52.5, 52 and 51.5.
  const int difficulty = askDifficulty();
  const double u = uniformDraw();
  if (difficulty == 0) {
    force = static_cast<float>(force + 10.0 * u - 5.0);
  } else if (difficulty == 1) {
    force = static_cast<float>(force + 8.0 * u - 4.0);
  } else {
    force = static_cast<float>(force + 6.0 * u - 3.0);
  }

  // Tells the scripts when the shot goes against the direction flag: with the flag set, 120
  // degrees is reported and 60 is not. Exactly 90 or 270 is never reported.
  if ((getDirection() && angle > 90.0f && angle < 270.0f) || (!getDirection() && (angle < 90.0f || angle > 270.0f))) {
    engine::LuaValueDict change;
    change["livingId"] = engine::LuaValue::intValue(getId());
    change["type"] = engine::LuaValue::intValue(2);
    net::XClient::sharedClient()->executeScriptHandler("game.set.playerEffectStatus",
                                                       engine::LuaValue::dictValue(change));
  }
  engine::log("AIPlayer::fire>>>>>>>>>>>fire start");
  engine::log("fire direction  = %d,fire force = %f", getDirection() ? 1 : 0, static_cast<double>(force));
  // Added before the props are chosen, because the comparisons with the maximum anger below must
  // already count this shot.
  addAnger(20);

  if (m_isUsedFly) IsCanUseTheProps(1005, nullptr);
  if (m_isTridaic) {
    // The order matters: the prop is asked for only when this is no flying shot and the anger is
    // below its maximum, since full anger may bring the unique skill instead.
    m_isTridaic = bombId != 3 && getAnger() < getMaxAnger() && IsCanUseTheProps(1001, nullptr) > 0;
  }
  if (m_attackTimes == 3) {
    m_attackTimes = bombId != 3 && IsCanUseTheProps(1002, nullptr) > 0 ? 3 : 1;
  }
  engine::log("AIFire BombId = %d", bombId);
  game->timeActionStart();

  // The probability is drawn only at full anger. Unlike the props above, an answer of 0 from the
  // prop check is enough here.
  if (getAnger() >= getMaxAnger() && isOccurTheProbability(0.9f) && bombId != 3 &&
      IsCanUseTheProps(1023, nullptr) >= 0) {
    getCurrentUserBombInfo();
    recorder->addUniqueSkillMsg(getId(), 0);
    recorder->updateFrame();
    engine::Dictionary* status = queryEffectStatus();
    m_isTridaic = answerFlag(status, "getIsBifurcate");
    // The status dictionary is released here, after its last use; the split flag has already been
    // copied out.
    status->release();
    setAnger(0);
  }

  if (m_map != nullptr) m_map->setMoveEvent(this);
  engine::log("AIPlayer::fire>>>>>>>>>>>...attTime = %d,isTridaic =%d", m_attackTimes, m_isTridaic ? 1 : 0);
  // Drawn once before the loop, so the split volleys of one turn share the same mode.
  const int mode = currentRandomSource().next() % 3;
  if (bombId == 3) {
    // A flying shot is a single bomb whatever m_attackTimes says, and needs no merging of bursts.
    createOneBomb(3, 0, force, angle, Fire_Bomb_Fly);
  } else {
    int counter = 0;
    for (int i = 0; i < m_attackTimes; ++i) {
      if (m_isTridaic) {
        CreateTridaicBomb(bombId, counter, force, angle, mode, Fire_Bomb_Com);
      } else {
        createOneBomb(bombId, counter, force, angle, Fire_Bomb_Com);
        // Numbers the plain bombs of a turn: three attacks get 0, 1 and 2.
        counter += 1;
      }
    }
    if (m_isTridaic) {
      recorder->MergeBombBurstsAndTriadicWithFrame();
    } else {
      recorder->MergeBombBurstsWithFrame();
    }
  }

  game->timeActionOver();
  // Both choices hold for one turn, so the next starts from a single plain shot.
  m_isTridaic = false;
  m_attackTimes = 1;
  engine::log("AIPlayer::fire>>>>>>>>>>>fire end");
  engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

}  // namespace zef

void handleSigPipe(int signal) {
  (void)signal;
  // Uses write because it may be called inside a signal handler, where buffered output may not.
  // The length leaves out the terminating zero, giving 16 bytes.
  static const char kText[] = "SIGPIPE ignored\n";
  const ssize_t written = write(STDOUT_FILENO, kText, sizeof(kText) - 1);
  (void)written;
}

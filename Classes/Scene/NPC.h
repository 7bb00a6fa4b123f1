#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/scene/Node.h"

struct lua_State;

namespace zef {
namespace logic {
namespace message {
class BaseMessage;
}
}  // namespace logic
}  // namespace zef

// What a monster node reports when its script object has finished an action: the action's name
// and the message the monster was acting out.
using SEL_NpcActionComplete = void (engine::Ref::*)(const char*, zef::logic::message::BaseMessage*);

// The native handle of a script-side monster: a node in the battle layer through which the scene
// calls methods of the script object by name. The script object is one Lua function (named by a
// handler id the node owns) that receives the method name first and the arguments after it.
// Main thread only.
class NPC : public engine::Node {
 public:
  // A new node, autoreleased: the caller retains or parents it. The node owns the handler id
  // and releases it when it goes.
  static NPC* create(int id, int handler);
  ~NPC() override;

  int getId() const { return m_Id; }

  // The receiver of the action-complete report (not retained); a null target means none.
  void setActionCompleteListener(engine::Ref* target, SEL_NpcActionComplete method);
  engine::Ref* getListener() const { return m_listenerTarget; }
  SEL_NpcActionComplete getListenerFunc() const { return m_listenerFunc; }
  void setNPCMessage(zef::logic::message::BaseMessage* message) { m_NPCMessage = message; }
  zef::logic::message::BaseMessage* getNPCMessage() const { return m_NPCMessage; }

  // The script calls it when the current action has ended: the listener gets (action, message).
  void onNpcActionComplete(const char* action);

  // Calls a method of the script object; the result as `execute` converts it.
  intptr_t call(const char* method);
  intptr_t call(const char* method, bool flag);
  intptr_t call(const char* method, float value);
  intptr_t call(const char* method, const char* text, bool flag, float a, float b);
  // The method with every text of the list as a string argument.
  intptr_t call_(const char* method, const std::vector<std::string>& texts);

  // Runs the script function with the numArgs values pushed (the method name among them), for
  // one result: a number gives the integer (truncated), a boolean 0 or 1, a string the address
  // of a copy held by the node until its next call, a userdata the first pointer-sized word of
  // its block (for a bound object its address, good only while the script keeps the object);
  // anything else, an error, or a handler that names no function gives 0. The stack is left as
  // it was before the arguments.
  intptr_t execute(int numArgs);

  // The height of the size that "getHotSize" answers, read while the answer is on the stack;
  // 0 (logged) when the answer is not a size.
  float getHotHeight();

 protected:
  NPC(int id, int handler);

 private:
  // The state to call, or null (logged) when the Lua engine that gave the handler is gone.
  lua_State* liveState() const;
  intptr_t convertResult(lua_State* L, int index);
  // Runs the call; leaves the result at the top on success (the caller resets the stack to base).
  bool run(lua_State* L, int base, int numArgs);
  // The call forms: error handler and function pushed first, then the arguments, then finish.
  bool begin(lua_State*& L, int& base, int& handlerIndex);
  intptr_t finish(lua_State* L, int base, int handlerIndex, int numArgs);
  // Pushes the global "__G__TRACKBACK__" (whatever it holds).
  static void pushTraceback(lua_State* L);
  // The script may drop the node during a call: the node holds itself across it (not while it
  // is being destroyed, when its last call is "onRemove").
  void holdForCall();
  void endHoldForCall();

  int m_Id;
  int m_handler;
  unsigned long m_luaSerial = 0;
  engine::Ref* m_listenerTarget = nullptr;
  SEL_NpcActionComplete m_listenerFunc = nullptr;
  zef::logic::message::BaseMessage* m_NPCMessage = nullptr;
  std::string m_textResult;
  bool m_destroying = false;
};

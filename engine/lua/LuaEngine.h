#pragma once

#include <cstddef>

#include "engine/lua/LuaValue.h"

struct lua_State;

namespace engine {

class Ref;

// The process' Lua engine: one Lua state, created when the instance is first taken, and the
// calls native code makes into the scripts. Main thread only.
//
// The state is prepared in this order and nothing else is added then:
//   1. a new LuaJIT state;
//   2. the standard libraries; the global `print` is replaced by one that writes its line
//      (arguments through `tostring`, separated by tabs) to the engine log, so log listeners
//      see script output;
//   3. tolua++'s object tables (tolua_open) and the engine's handler and object tables;
//   4. the protocol-buffer codec opener, called with "protobuf_c";
//   5. the global "ostype" = "android".
//
// Calls into Lua are protected. When a global function "__G__TRACKBACK__" exists it is the
// message handler (and reports the error itself); otherwise the error is logged as
// "[LUA ERROR] %s". A call's result is its first value: a number truncated to an integer (cut
// to 32 bits), a boolean 1 or 0, anything else 0. After a call the stack has the height it had
// before the caller pushed the arguments.
class LuaEngine {
 public:
  static LuaEngine* getInstance();
  // Closes the state and drops the instance; the next getInstance starts afresh. For tests and
  // the end of the process.
  static void destroyInstance();
  // The instance when there is one (null otherwise); never makes one.
  static LuaEngine* existingInstance();
  // Tells the states of one process apart: every instance has its own serial, never reused.
  // Handler ids belong to the instance that gave them.
  unsigned long getSerial() const { return m_serial; }
  // True while the state is being closed (objects released then must not call into it).
  bool isClosing() const { return m_closing; }

  lua_State* getLuaState() const { return m_state; }

  // Runs a chunk; compile and run errors are logged. Returns the chunk's result (see above).
  int executeString(const char* codes);
  // Runs a script file (resolved through the file utilities); errors are logged.
  int executeScriptFile(const char* filename);
  // Calls a global function with no arguments.
  int executeGlobalFunction(const char* functionName);
  // Appends "<path>/?.lua" to package.path ("%s;%s/?.lua").
  void addSearchPath(const char* path);

  // Handler ids name Lua functions for native code: ids start at 1 and are never reused (per
  // state). Registers the function at the stack index; returns 0 when the value is not a
  // function. Whoever keeps an id owns it and removes it when it drops or replaces it. The
  // lua_State forms are for glue running on the engine's state or one of its coroutines.
  int registerHandler(int index);
  static int registerHandler(lua_State* L, int index);
  void removeHandler(int handler);
  // removeHandler for keepers that may outlive the engine: nothing when no engine runs.
  static void releaseHandler(int handler);
  // Pushes the function of a handler id; pushes nothing and returns false when unknown.
  static bool pushFunctionByHandler(lua_State* L, int handler);

  // Calls the handler's function with the numArgs values the caller pushed. An unknown id logs
  // "[LUA ERROR] function refid '%d' does not reference a Lua function" and gives 0.
  int executeFunctionByHandler(int handler, int numArgs);
  // The same call, but the numResults results stay on the stack for the caller (who pops
  // them). On failure (unknown id, error) the stack is back at its height before the arguments
  // and false is returned.
  bool callFunctionByHandler(int handler, int numArgs, int numResults);

  void pushInt(int value);
  void pushFloat(double value);
  void pushBoolean(bool value);
  void pushString(const char* text);  // nil for null
  void pushString(const char* data, size_t length);  // binary-safe
  void pushNil();
  // An engine object as a tolua++ value of the type name ("Ref" when null or unknown). One Lua
  // value per object; when the object is destroyed that value is emptied, so a later use from
  // Lua raises tolua++'s "invalid 'self'" error.
  void pushObject(Ref* object, const char* typeName);
  static void pushObject(lua_State* L, Ref* object, const char* typeName);
  // A script value: dictionaries and arrays as tables, objects as with pushObject (shared with
  // native code, so a script can fill a native container).
  void pushLuaValue(const LuaValue& value);
  static void pushLuaValue(lua_State* L, const LuaValue& value);
  void pushLuaValueDict(const LuaValueDict& dict);
  void pushLuaValueArray(const LuaValueArray& array);

  // Empties the stack.
  void clean();

  // Result rule of a call, for the value at index.
  static int resultOf(lua_State* L, int index);
  // The integer of a number, as for results: truncated toward zero, the low 32 bits kept (two's
  // complement), NaN and infinities 0.
  static int toInteger(double value);

 private:
  LuaEngine();
  ~LuaEngine();
  void prepareState();
  // Calls the function below the numArgs topmost values; logs errors. Returns true on success
  // with numResults results left on the stack.
  bool protectedCall(int numArgs, int numResults);
  int callAndConvert(int base, int numArgs);
  static void onObjectDestroyed(Ref* object);

  lua_State* m_state = nullptr;
  bool m_closing = false;
  unsigned long m_serial;
};

}  // namespace engine

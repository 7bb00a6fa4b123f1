#pragma once

// A Lua handler id held by a native object: replacing it or destroying the slot releases the
// id it held (through the Lua engine, while one runs). 0 means none.
class ScriptHandlerSlot {
 public:
  ScriptHandlerSlot() = default;
  ScriptHandlerSlot(const ScriptHandlerSlot&) = delete;
  ScriptHandlerSlot& operator=(const ScriptHandlerSlot&) = delete;
  ~ScriptHandlerSlot() { set(0); }

  void set(int handler);
  int get() const { return m_handler; }

 private:
  int m_handler = 0;
};

#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

// A class of a test binding module (probe.pkg), generated with the project's hook file the way
// the game's modules are: it checks the hook's conventions from the native side.
class BindingProbe : public engine::Node {
 public:
  static BindingProbe* create();

  // ScriptHandler: Lua passes a function (nil is refused), native code receives a handler id.
  void setHandler(int handler) { m_handler = handler; }
  int getHandler() const { return m_handler; }
  int getHandlerFunction() const { return m_handler; }

  // std::string both ways, embedded zero bytes included.
  std::string echo(std::string text) const { return text; }
  void setText(std::string text) { m_text = text; }
  const std::string& getText() const { return m_text; }

  static int liveCount() { return s_live; }

  BindingProbe() { ++s_live; }
  ~BindingProbe() override { --s_live; }

 private:
  int m_handler = 0;
  std::string m_text;
  static int s_live;
};

// A value class with a destructor, owned by Lua when created with new_local.
struct ProbeValue {
  ProbeValue() { ++s_live; }
  explicit ProbeValue(int v) : value(v) { ++s_live; }
  ProbeValue(const ProbeValue& other) : value(other.value), count(other.count) { ++s_live; }
  ~ProbeValue() { --s_live; }
  int value = 0;
  unsigned int count = 0;
  static int liveCount() { return s_live; }
  static int s_live;
};

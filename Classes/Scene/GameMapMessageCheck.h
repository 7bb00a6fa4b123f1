#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "Classes/Logic/Message/BaseMessage.h"
#include "engine/log/Log.h"

namespace scene {

// The class name of an object, readable.
inline std::string classNameOf(const engine::Ref* object) {
  if (object == nullptr) return "null";
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name != nullptr ? name : typeid(*object).name();
  std::free(name);
  return result;
}

// The message as the class its use needs, or null with a log of the type and the class it has
// (a script may build any class with any type).
template <typename T>
T* messageAs(engine::Ref* object, const char* use) {
  auto* typed = dynamic_cast<T*>(object);
  if (typed == nullptr) {
    auto* message = dynamic_cast<zef::logic::message::BaseMessage*>(object);
    engine::log("GameMap: %s of type %d is a %s, not the class it needs; skipped", use,
                message != nullptr ? static_cast<int>(message->m_MessageType) : -1, classNameOf(object).c_str());
  }
  return typed;
}

}  // namespace scene

#pragma once

#include <cstdint>

namespace engine {

// Type information of script-visible classes that are not engine objects: a class type id that
// the engine's Lua support can tell classes apart by.
class TypeInfo {
 public:
  virtual ~TypeInfo() = default;
  virtual long getClassTypeInfo() = 0;

  // The id of a class name (FNV-1a over its bytes): the same name gives the same id in every
  // run.
  static long classTypeId(const char* name) {
    uint32_t hash = 2166136261u;
    for (const char* p = name; p && *p; ++p) {
      hash ^= static_cast<unsigned char>(*p);
      hash *= 16777619u;
    }
    return static_cast<long>(hash);
  }
};

}  // namespace engine

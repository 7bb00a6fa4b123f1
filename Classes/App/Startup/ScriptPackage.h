#pragma once

#include <cstdint>

struct lua_State;

// One indexed record of a loaded script package; the three texts point into the package's plain
// text, which stays alive while its records are indexed.
struct PackageData {
  int32_t size = 0;        // chunk bytes
  int32_t position = 0;    // read position of the chunk reader (0 before loading)
  const char* entryName = nullptr;
  const char* chunkName = nullptr;
  const char* data = nullptr;
};

// Script packages, read by the Lua engine's loadpackage. After deciphering the whole file:
//   4 bytes not interpreted, then records without gaps:
//   chunk size (signed 32-bit little-endian), entry name (zero-terminated),
//   chunk name (zero-terminated, at most 1022 characters), chunk (size bytes).
// The loaded chunk is named "@" + chunk name. One entry index serves every loaded package.
// Main thread only.
class ScriptPackage {
 public:
  // Loads the package at path (a path loaded before is released first, and the entry index is
  // emptied), then, when entryName is given, loads that entry and runs it in protected mode:
  // "[LUA ERROR]1 %s" when loading raised an error, "[LUA ERROR]2 %s" when the chunk failed.
  static void loadpackage(lua_State* L, const char* path, const char* entryName);
  // The same on the Lua engine's state.
  static void loadpackage(const char* path, const char* entryName);

  // The indexed record of an entry, or null.
  static PackageData* findEntry(const char* entryName);
  // Releases every package and empties the index (tests, end of the process).
  static void purge();
};

#include "Classes/App/Startup/ScriptPackage.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include <lua.hpp>

#include "Classes/App/Cipher/RC4Encrypt.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace {

const size_t kMaxChunkName = 1022;

struct Packages {
  std::map<std::string, std::unique_ptr<unsigned char[]>> texts;  // path -> plain text
  std::map<std::string, std::unique_ptr<PackageData>> index;      // entry name -> record
};

Packages& packages() {
  static Packages p;
  return p;
}

int32_t readInt32(const unsigned char* p) {
  const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                     (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(v);
}

// Indexes the records of a plain text of length bytes. Every read stays inside the text: a
// record cut short, a name without its zero byte, a chunk name over 1022 characters, or a size
// that is negative or runs past the end is not indexed and ends the parse.
void indexRecords(const char* path, const unsigned char* text, unsigned long length) {
  Packages& p = packages();
  const unsigned char* end = text + length;
  const unsigned char* pos = text + (length < 4 ? length : 4);
  while (pos < end) {
    const long offset = static_cast<long>(pos - text);
    if (end - pos < 4) {
      engine::log("loadpackage %s: record at %ld is cut short", path, offset);
      return;
    }
    const int32_t size = readInt32(pos);
    const char* entryName = reinterpret_cast<const char*>(pos + 4);
    const void* entryEnd = std::memchr(entryName, 0, end - (pos + 4));
    if (size < 0 || entryEnd == nullptr) {
      engine::log("loadpackage %s: record at %ld is damaged", path, offset);
      return;
    }
    const char* chunkName = static_cast<const char*>(entryEnd) + 1;
    const unsigned char* chunkNameStart = reinterpret_cast<const unsigned char*>(chunkName);
    const void* chunkNameEnd = std::memchr(chunkName, 0, end - chunkNameStart);
    if (chunkNameEnd == nullptr ||
        static_cast<const char*>(chunkNameEnd) - chunkName > static_cast<long>(kMaxChunkName)) {
      engine::log("loadpackage %s: record at %ld is damaged", path, offset);
      return;
    }
    const unsigned char* chunk = static_cast<const unsigned char*>(chunkNameEnd) + 1;
    if (static_cast<unsigned long>(end - chunk) < static_cast<unsigned long>(size)) {
      engine::log("loadpackage %s: record at %ld is longer than the package", path, offset);
      return;
    }
    auto record = std::make_unique<PackageData>();
    record->size = size;
    record->position = 0;
    record->entryName = entryName;
    record->chunkName = chunkName;
    record->data = reinterpret_cast<const char*>(chunk);
    p.index[entryName] = std::move(record);
    pos = chunk + size;
  }
}

const char* errorText(lua_State* L) {
  const char* text = lua_tostring(L, -1);
  return text ? text : "(error object is not a string)";
}

// Hands the whole chunk to the Lua loader in one piece.
const char* readChunk(lua_State*, void* userData, size_t* size) {
  PackageData* record = static_cast<PackageData*>(userData);
  if (record->position >= record->size) {
    *size = 0;
    return nullptr;
  }
  *size = static_cast<size_t>(record->size - record->position);
  const char* data = record->data + record->position;
  record->position = record->size;
  return data;
}

// The package loader: entry name -> the loaded function, or no value.
int packageLoader(lua_State* L) {
  const char* entryName = luaL_checkstring(L, 1);
  PackageData* record = ScriptPackage::findEntry(entryName);
  if (record == nullptr) return 0;
  record->position = 0;
  const std::string chunkName = std::string("@") + record->chunkName;
  if (lua_load(L, readChunk, record, chunkName.c_str()) != 0) {
    lua_pop(L, 1);
    return 0;
  }
  return 1;
}

}  // namespace

PackageData* ScriptPackage::findEntry(const char* entryName) {
  Packages& p = packages();
  auto it = p.index.find(entryName ? entryName : "");
  return it == p.index.end() ? nullptr : it->second.get();
}

void ScriptPackage::purge() {
  Packages& p = packages();
  p.index.clear();
  p.texts.clear();
}

void ScriptPackage::loadpackage(lua_State* L, const char* path, const char* entryName) {
  if (path == nullptr) return;
  Packages& p = packages();
  auto loaded = p.texts.find(path);
  if (loaded != p.texts.end()) {
    p.index.clear();
    p.texts.erase(loaded);
  }
  unsigned long size = 0;
  unsigned char* data = engine::FileUtils::getInstance()->getFileData(path, "rb", &size);
  if (data != nullptr) {
    unsigned long plainLength = 0;
    unsigned char* plain = RC4Encrypt::Decrypt(data, size, plainLength);
    delete[] data;
    if (plain != nullptr) {
      std::unique_ptr<unsigned char[]> text(plain);
      indexRecords(path, text.get(), plainLength);
      p.texts[path] = std::move(text);
    }
  }
  if (entryName == nullptr || L == nullptr) return;

  const int top = lua_gettop(L);
  lua_pushcfunction(L, packageLoader);
  lua_pushstring(L, entryName);
  if (lua_pcall(L, 1, LUA_MULTRET, 0) != 0) {
    engine::log("[LUA ERROR]1 %s", errorText(L));
    lua_settop(L, top);
    return;
  }
  if (lua_gettop(L) > top && lua_isfunction(L, -1)) {
    lua_settop(L, top + 1);
    if (lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
      engine::log("[LUA ERROR]2 %s", errorText(L));
    }
  }
  lua_settop(L, top);
}

void ScriptPackage::loadpackage(const char* path, const char* entryName) {
  loadpackage(engine::LuaEngine::getInstance()->getLuaState(), path, entryName);
}

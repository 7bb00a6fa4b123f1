// Game-data costs: the same query workload on an enciphered and on a plain database (each
// iteration opens the file afresh, so every page it touches is read and, for the enciphered
// file, deciphered), MD5 of a 100 MB file against the md5sum command, and the scripts' MD5 of a
// 64 MB Lua string (both of its forms) against md5sum of the same bytes.
#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "Classes/App/Storage/SQLiteDB.h"
#include "Classes/App/Cipher/codec/MD5.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace {

std::string workDir() {
  static std::string dir = [] {
    char pattern[] = "/tmp/velmor-bench-data-XXXXXX";
    std::string d = mkdtemp(pattern);
    static const std::string* removeAtExit = new std::string(d);
    std::atexit([] { std::system(("rm -rf '" + *removeAtExit + "'").c_str()); });
    return d;
  }();
  return dir;
}

// Same rows in both files: 20000 items with names, numbers and an index.
std::string makeDatabase(const std::string& name) {
  std::string path = workDir() + "/" + name;
  std::remove(path.c_str());
  SQLiteDB* db = SQLiteDB::sharedSQLiteDB();
  db->Open(path.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  db->ExcuteNonQuery("CREATE TABLE Items(id INTEGER PRIMARY KEY, name TEXT, type INTEGER, price INTEGER, ratio REAL)");
  db->ExcuteNonQuery("CREATE INDEX ItemsType ON Items(type)");
  db->BeginTransaction();
  char sql[256];
  for (int i = 1; i <= 20000; ++i) {
    std::snprintf(sql, sizeof(sql), "INSERT INTO Items VALUES(%d, 'item-%d-%s', %d, %d, %f)", i, i,
                  "with a longer description text", i % 40, (i * 7919) % 100000, i / 3.0);
    db->ExcuteNonQuery(sql);
  }
  db->CommitTransaction();
  db->Close();
  return path;
}

void queryWorkload(benchmark::State& state, const std::string& path) {
  SQLiteDB* db = SQLiteDB::sharedSQLiteDB();
  std::mt19937 rng(1);
  char sql[128];
  for (auto _ : state) {
    db->Open(path.c_str(), SQLITE_OPEN_READONLY);
    long long sum = 0;
    for (int i = 0; i < 200; ++i) {
      std::snprintf(sql, sizeof(sql), "SELECT * FROM Items WHERE id = %u", static_cast<unsigned>(1 + rng() % 20000));
      SQLiteRow* row = db->FetchOne(sql);
      sum += row ? static_cast<long long>(row->size()) : 0;
      SQLiteDB::FreeResult(row);
    }
    for (int t = 0; t < 5; ++t) {
      std::snprintf(sql, sizeof(sql), "SELECT * FROM Items WHERE type = %d", t);
      SQLiteRowList* rows = db->FetchRows(sql);
      sum += static_cast<long long>(rows->size());
      SQLiteDB::FreeResult(rows);
    }
    sum += db->FetchOneInt64("SELECT sum(price) FROM Items");
    db->Close();
    benchmark::DoNotOptimize(sum);
  }
}

void BM_QueriesPlain(benchmark::State& state) {
  static std::string path = makeDatabase("plain.db");
  queryWorkload(state, path);
}

void BM_QueriesEnciphered(benchmark::State& state) {
  static std::string path = makeDatabase("enciphered.bin");
  queryWorkload(state, path);
}

const size_t kBigFile = 100u * 1024 * 1024;

std::string bigFile() {
  static std::string path = [] {
    std::string p = workDir() + "/100MB.bin";
    std::ofstream out(p, std::ios::binary);
    std::mt19937_64 rng(5);
    std::string chunk(1 << 20, '\0');
    for (size_t written = 0; written < kBigFile; written += chunk.size()) {
      for (size_t i = 0; i < chunk.size(); i += 8) {
        uint64_t v = rng();
        std::memcpy(&chunk[i], &v, 8);
      }
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    }
    return p;
  }();
  return path;
}

void BM_MD5Sum100MB(benchmark::State& state) {
  std::string path = bigFile();
  for (auto _ : state) benchmark::DoNotOptimize(zef::codec::MD5::sum(path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigFile));
}

void BM_Md5sumCommand100MB(benchmark::State& state) {
  std::string command = "md5sum '" + bigFile() + "' > /dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBigFile));
}

const size_t kLuaString = 64u * 1024 * 1024;

// The engine's Lua state with the game module open and a global "bytes" of 64 MB of random data;
// the same bytes in a file for md5sum.
lua_State* scriptState() {
  static lua_State* L = [] {
    lua_State* state = engine::LuaEngine::getInstance()->getLuaState();
    engine::openEngineBindings(state);
    tolua_Velmor_open(state);
    std::string bytes(kLuaString, '\0');
    std::mt19937_64 rng(7);
    for (size_t i = 0; i < bytes.size(); i += 8) {
      uint64_t v = rng();
      std::memcpy(&bytes[i], &v, 8);
    }
    lua_pushlstring(state, bytes.data(), bytes.size());
    lua_setglobal(state, "bytes");
    std::ofstream(workDir() + "/64MB.bin", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    lua_settop(state, 0);
    return state;
  }();
  return L;
}

void runScript(benchmark::State& state, const char* code) {
  lua_State* L = scriptState();
  if (luaL_loadstring(L, code) != 0) {
    state.SkipWithError(lua_tostring(L, -1));
    return;
  }
  for (auto _ : state) {
    lua_pushvalue(L, -1);
    if (lua_pcall(L, 0, 1, 0) != 0) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
    benchmark::DoNotOptimize(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_settop(L, 0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLuaString));
}

void BM_ScriptMd5Text64MB(benchmark::State& state) { runScript(state, "return (zef.codec.MD5:md5(bytes))"); }

void BM_ScriptMd5Bytes64MB(benchmark::State& state) { runScript(state, "return zef.codec.MD5:md5(bytes, #bytes)"); }

void BM_Md5sumCommand64MB(benchmark::State& state) {
  scriptState();
  std::string command = "md5sum '" + workDir() + "/64MB.bin' > /dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLuaString));
}

}  // namespace

BENCHMARK(BM_QueriesPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueriesEnciphered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MD5Sum100MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Md5sumCommand100MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScriptMd5Text64MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScriptMd5Bytes64MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Md5sumCommand64MB)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  engine::setLogToStderr(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

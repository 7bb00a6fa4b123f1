#include "Classes/App/Platform/AppHelper.h"

#include <cmath>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <lua.hpp>

#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/App/Platform/PackageHelper.h"
#include "Classes/App/Reporting/LogUpload.h"
#include "Classes/App/Storage/SQLiteDB.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/scene/Node.h"
#include "platform/JniHelper.h"

namespace {

// Calls getAccountData(key) and leaves its one result on the stack. An error raised inside goes
// on to the script code whose call led here; with no script call under way it would end the
// process (there is no protected call to catch it), so it is logged instead and false comes
// back with the stack as it was.
bool callGetAccountData(lua_State* L, const std::string& key) {
  lua_getglobal(L, "getAccountData");
  lua_pushlstring(L, key.data(), key.size());
  if (lua_pcall(L, 1, 1, 0) == 0) return true;
  lua_Debug frame;
  if (lua_getstack(L, 0, &frame)) lua_error(L);  // a script call is under way: re-raise there
  const char* message = lua_tostring(L, -1);
  engine::log("[LUA ERROR] getAccountData(\"%s\"): %s", key.c_str(),
              message ? message : "(error object)");
  lua_pop(L, 1);
  return false;
}

}  // namespace

static_assert(LogUpload::kBufferSize == AppHelper::kLogBufferSize, "one buffer size");

// The log upload comes with the helper (it plugs the Android side into the crash hooks).
AppHelper::AppHelper() { LogUpload::getInstance(); }

AppHelper* AppHelper::sharedAppHelper() {
  static AppHelper* instance = new AppHelper();
  return instance;
}

ManVsMachineHardLevel_t AppHelper::getManVsMachineHardLevel() { return m_hardLevel; }
void AppHelper::setManVsMachineHardLevel(ManVsMachineHardLevel_t level) { m_hardLevel = level; }
std::string AppHelper::getAccount() { return m_account; }
void AppHelper::setAccount(std::string account) { m_account = std::move(account); }
int AppHelper::getServerId() { return m_serverId; }
void AppHelper::setServerId(int serverId) { m_serverId = serverId; }

std::string AppHelper::getStringLocalDataFromLua(const std::string& key) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  if (!callGetAccountData(L, key)) return std::string();
  std::string value;
  const int type = lua_type(L, -1);
  if (type == LUA_TSTRING || type == LUA_TNUMBER) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    value.assign(text, length);
  }
  lua_pop(L, 1);
  return value;
}

int AppHelper::getIntLocalDataFromLua(const std::string& key) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  if (!callGetAccountData(L, key)) return 0;
  const double number = lua_tonumber(L, -1);
  lua_pop(L, 1);
  if (std::isnan(number)) return 0;
  if (number >= 2147483647.0) return INT_MAX;
  if (number <= -2147483648.0) return INT_MIN;
  return static_cast<int>(number);  // toward zero
}

bool AppHelper::getBoolLocalDataFormLua(const std::string& key) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  if (!callGetAccountData(L, key)) return false;
  const bool value = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  return value;
}

int AppHelper::getRandomMap() {
  seedRandomFromClock();
  SQLiteRowList* rows = SQLiteDB::sharedSQLiteDB()->FetchRows(
      "select * from MapData where map_type = 3 and activate=1");
  std::vector<int> ids;
  if (rows) {
    for (SQLiteRow* row : *rows) {
      int id = 0;
      auto found = row ? row->find("map_id") : SQLiteRow::iterator();
      const SQLiteField* field = row && found != row->end() ? found->second : nullptr;
      if (field) {
        if (field->type == SQLITE_INTEGER) {
          id = static_cast<int>(field->value.intValue);
        } else if (field->type == SQLITE_FLOAT) {
          id = static_cast<int>(field->value.floatValue);
        } else if (field->type == SQLITE_TEXT && field->value.textValue) {
          id = std::atoi(field->value.textValue);
        }
      }
      ids.push_back(id);
    }
    SQLiteDB::FreeResult(rows);
  }
  const int r = currentRandomSource().next();
  if (ids.empty()) {
    // No active map: there is nothing to index (the scripts get -1, no map).
    engine::log("AppHelper::getRandomMap: no active map of type 3");
    return -1;
  }
  const int64_t n = static_cast<int64_t>(ids.size());
  int64_t index = static_cast<int64_t>(static_cast<double>(n * r) * (1.0 / 2147483648.0));
  if (index < 0) index = 0;
  if (index >= n) index = n - 1;
  return ids[static_cast<size_t>(index)];
}

void AppHelper::openDownloadUrl(const std::string& url, bool uninstall) {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, "utils/common/AppJniHelper",
                                                uninstall ? "downloadAndUninstall" : "downloadApk",
                                                "(Ljava/lang/String;)V")) {
    return;
  }
  jstring text = platform::JniHelper::newStringUTF(m.env, url);
  m.env->CallStaticVoidMethod(m.classID, m.methodID, text);
  platform::JniHelper::clearPendingException(m.env);
  if (text) m.env->DeleteLocalRef(text);
  m.env->DeleteLocalRef(m.classID);
}

// The answer that XDevice gives the network code, asked of its source directly.
std::string AppHelper::getPackageName() { return PackageHelper::sharedAppHelper()->getPackageName(); }

void AppHelper::appUnCompressCallback(engine::Ref* message) {
  if (m_uncompressHandler) m_uncompressHandler(message);
}

void scaleToMax(engine::Node* node) {
  if (!node) return;
  const engine::Size frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
  if (frame.width <= 0 || frame.height <= 0) return;
  const float w = frame.width;
  const float h = frame.height;
  float scale;
  if (w / 960.0f > h / 640.0f) {
    scale = (640.0f / h) * w / 960.0f;
  } else {
    scale = (960.0f / w) * h / 640.0f;
  }
  node->setScale(scale);
}

void scaleToMin(engine::Node*) {}

// ---- log upload ----

void AppHelper::openLogUpload(const char* url, int level) { LogUpload::getInstance()->openLogUpload(url, level); }
void AppHelper::setLogLevel(int level) { LogUpload::getInstance()->setLogLevel(level); }
int AppHelper::LogUploadInfo(const char* text) { return LogUpload::LogUploadInfo(text); }
int AppHelper::LogUploadError(const char* text) { return LogUpload::LogUploadError(text); }
int AppHelper::LogUploadCash(const char* text) { return LogUpload::LogUploadCash(text); }
void AppHelper::doLogUpload(const char* text) { LogUpload::getInstance()->doLogUpload(text); }
std::string AppHelper::getUploadUrl() { return LogUpload::getInstance()->getUploadUrl(); }
void AppHelper::setLogColor(unsigned short color) { LogUpload::getInstance()->setLogColor(color); }
void AppHelper::onLogChecker(float seconds) { LogUpload::getInstance()->onLogChecker(seconds); }

std::recursive_mutex& AppHelper::getLogLock() { return LogUpload::getInstance()->getLogLock(); }
bool AppHelper::isUploadInFlight() { return LogUpload::getInstance()->isUploadInFlight(); }
void AppHelper::setUploadInFlight(bool inFlight) { LogUpload::getInstance()->setUploadInFlight(inFlight); }
char* AppHelper::getLogBuffer() { return LogUpload::getInstance()->getLogBuffer(); }
int AppHelper::getBufferedLength() { return static_cast<int>(LogUpload::getInstance()->bufferedLength()); }
void AppHelper::setBufferedLength(int length) { LogUpload::getInstance()->setBufferedLength(length); }
int AppHelper::getUploadLevel() { return LogUpload::getInstance()->getLogLevel(); }
void AppHelper::setUploadLevel(int level) { LogUpload::getInstance()->setUploadLevel(level); }

#include "engine/base/Settings.h"

#include <cstdlib>

#include "engine/log/Log.h"
#include "velmor/BuildSettings.h"

namespace engine {
namespace settings {

std::string read(const char* name, const char* fallback, bool (*valid)(const std::string&)) {
  const char* env = std::getenv(name);
  if (env == nullptr) return fallback;
  std::string value(env);
  if (valid != nullptr && !valid(value)) {
    engine::log("setting %s has a malformed value; using the built-in default", name);
    return fallback;
  }
  return value;
}

bool isPrintable(const std::string& value, size_t n) {
  if (value.size() != n) return false;
  for (unsigned char c : value) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

std::string scriptKey() {
  return read("VELMOR_SCRIPT_KEY", VELMOR_DEFAULT_SCRIPT_KEY,
              [](const std::string& v) { return isPrintable(v, 57); });
}

std::string dbKey() {
  return read("VELMOR_DB_KEY", VELMOR_DEFAULT_DB_KEY,
              [](const std::string& v) { return isPrintable(v, 40); });
}

std::string settingsSuffix() {
  return read("VELMOR_SETTINGS_SUFFIX", VELMOR_DEFAULT_SETTINGS_SUFFIX,
              [](const std::string& v) { return isPrintable(v, 11); });
}

}  // namespace settings
}  // namespace engine

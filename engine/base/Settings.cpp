#include "engine/base/Settings.h"

#include <cstdlib>

#include "engine/log/Log.h"
#include "velmor/BuildSettings.h"

namespace engine {
namespace settings {

namespace {

// The built-in defaults have the form their users read them with (a passphrase is always handed
// over with its full length): exactly n printable ASCII characters.
constexpr bool isPrintableLiteral(const char* text, size_t size, size_t n) {
  if (size != n + 1) return false;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] < 0x20 || text[i] > 0x7e) return false;
  }
  return true;
}

static_assert(isPrintableLiteral(VELMOR_DEFAULT_SCRIPT_KEY, sizeof(VELMOR_DEFAULT_SCRIPT_KEY), 57),
              "VELMOR_SCRIPT_KEY must be 57 printable ASCII characters");
static_assert(isPrintableLiteral(VELMOR_DEFAULT_DB_KEY, sizeof(VELMOR_DEFAULT_DB_KEY), 40),
              "VELMOR_DB_KEY must be 40 printable ASCII characters");
static_assert(isPrintableLiteral(VELMOR_DEFAULT_SETTINGS_SUFFIX, sizeof(VELMOR_DEFAULT_SETTINGS_SUFFIX), 11),
              "VELMOR_SETTINGS_SUFFIX must be 11 printable ASCII characters");

}  // namespace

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

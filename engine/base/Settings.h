#pragma once

#include <string>

namespace engine {

// Run-time settings with build-time defaults (velmor/BuildSettings.h). Each setting is read from
// the environment variable of the same name when it is set and well-formed, else the default is
// used. The values are secrets: never log or print them.
namespace settings {

// Environment value of name, or fallback when unset. A value that fails the check (when given)
// is refused with a log line naming the setting only, and the fallback is returned.
std::string read(const char* name, const char* fallback, bool (*valid)(const std::string&) = nullptr);

// True for exactly n printable ASCII characters (0x20..0x7e).
bool isPrintable(const std::string& value, size_t n);

// VELMOR_SCRIPT_KEY (57 printable characters), VELMOR_DB_KEY (40), VELMOR_SETTINGS_SUFFIX (11).
std::string scriptKey();
std::string dbKey();
std::string settingsSuffix();

}  // namespace settings
}  // namespace engine

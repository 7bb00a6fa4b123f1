#pragma once

#include <map>
#include <mutex>
#include <string>

namespace engine {

// The game's key/value settings, kept as texts in "UserDefault.xml" under the writable path.
// The file is read on first use; set*ForKey changes memory only and flush() writes the file
// atomically (a temporary file in the same folder, synced, then renamed over the old one), so an
// interrupted or failed write leaves the previous settings intact.
class UserDefault {
 public:
  static UserDefault* getInstance();
  // Forgets the instance without writing (tests: the next getInstance reads the file again).
  static void destroyInstance();

  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
  double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
  // Stored as "true"/"false"; "1"/"0" are read too. Other texts give the default.
  bool getBoolForKey(const std::string& key, bool defaultValue = false);

  void setStringForKey(const std::string& key, const std::string& value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setBoolForKey(const std::string& key, bool value);

  // Writes the settings when they changed since the last write. False (with a log line) when
  // the file could not be written; the previous file is then unchanged.
  bool flush();

  // Full path of the settings file ("UserDefault.xml" under the writable path).
  static std::string getFilePath();

 private:
  UserDefault() = default;
  void loadLocked();
  bool lookupLocked(const std::string& key, std::string* value);
  void storeLocked(const std::string& key, std::string value);
  bool writeLocked();

  std::mutex m_mutex;
  bool m_loaded = false;
  bool m_dirty = false;
  // Set when the file on disk could not be read as settings: it is kept aside before the first
  // write replaces it.
  bool m_keepUnreadableFile = false;
  std::string m_filePath;
  std::map<std::string, std::string> m_values;
};

}  // namespace engine

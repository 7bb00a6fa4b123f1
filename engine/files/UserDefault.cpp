#include "engine/files/UserDefault.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/files/XmlText.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

const char* const kFileName = "UserDefault.xml";
const char* const kTempSuffix = ".tmp-";

std::mutex g_instanceMutex;
UserDefault* g_instance = nullptr;

// XML attribute text. Control bytes become character references so that tabs, newlines and
// carriage returns survive the parser's attribute normalisation; other bytes are copied.
void appendEscaped(std::string& out, const std::string& text) {
  for (unsigned char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (c < 0x20) {
          char ref[8];
          std::snprintf(ref, sizeof ref, "&#x%02X;", c);
          out += ref;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Temporary files left by a write that never finished (the process died before the rename).
void removeStaleTempFiles(const std::string& filePath) {
  std::string folder = folderOf(filePath);
  std::string prefix = baseNameOf(filePath) + kTempSuffix;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
      stale.push_back(folder + "/" + entry->d_name);
  }
  ::closedir(dir);
  for (const std::string& path : stale) ::unlink(path.c_str());
}

}  // namespace

UserDefault* UserDefault::getInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  if (!g_instance) g_instance = new UserDefault();
  return g_instance;
}

void UserDefault::destroyInstance() {
  std::lock_guard<std::mutex> lock(g_instanceMutex);
  delete g_instance;
  g_instance = nullptr;
}

std::string UserDefault::getFilePath() {
  return FileUtils::getInstance()->getWritablePath() + kFileName;
}

void UserDefault::loadLocked() {
  if (m_loaded) return;
  m_loaded = true;
  m_filePath = getFilePath();
  removeStaleTempFiles(m_filePath);
  std::ifstream in(m_filePath, std::ios::binary);
  if (!in) return;  // no settings yet
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    log("UserDefault: cannot read %s", m_filePath.c_str());
    m_keepUnreadableFile = true;
    return;
  }
  // Legacy encoding: attribute bytes are taken as they are, so any text comes back unchanged.
  TiXmlDocument document;
  const std::string bytes = text.str();
  parseXmlText(document, bytes.data(), bytes.size(), TIXML_ENCODING_LEGACY);
  const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
  if (!root || std::strcmp(root->Value(), "userDefault") != 0) {
    log("UserDefault: %s holds no settings (%s); it is kept as %s.bad", m_filePath.c_str(),
        document.Error() ? document.ErrorDesc() : "unexpected root element", m_filePath.c_str());
    m_keepUnreadableFile = true;
    return;
  }
  for (const TiXmlElement* entry = root->FirstChildElement("entry"); entry;
       entry = entry->NextSiblingElement("entry")) {
    const std::string* key = entry->Attribute(std::string("key"));
    const std::string* value = entry->Attribute(std::string("value"));
    if (key && value) m_values[*key] = *value;
  }
}

bool UserDefault::lookupLocked(const std::string& key, std::string* value) {
  loadLocked();
  auto found = m_values.find(key);
  if (found == m_values.end()) return false;
  *value = found->second;
  return true;
}

void UserDefault::storeLocked(const std::string& key, std::string value) {
  loadLocked();
  auto found = m_values.find(key);
  if (found != m_values.end() && found->second == value) return;
  m_values[key] = std::move(value);
  m_dirty = true;
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::string value;
  return lookupLocked(key, &value) ? value : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::string value;
  if (!lookupLocked(key, &value)) return defaultValue;
  char* end = nullptr;
  long number = std::strtol(value.c_str(), &end, 10);
  return end == value.c_str() ? defaultValue : static_cast<int>(number);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::string value;
  if (!lookupLocked(key, &value)) return defaultValue;
  char* end = nullptr;
  double number = std::strtod(value.c_str(), &end);
  return end == value.c_str() ? defaultValue : number;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
  return static_cast<float>(getDoubleForKey(key, defaultValue));
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::string value;
  if (!lookupLocked(key, &value)) return defaultValue;
  if (value == "true" || value == "1") return true;
  if (value == "false" || value == "0") return false;
  return defaultValue;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(m_mutex);
  storeLocked(key, value);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(m_mutex);
  storeLocked(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  std::lock_guard<std::mutex> lock(m_mutex);
  storeLocked(key, text);
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  std::lock_guard<std::mutex> lock(m_mutex);
  storeLocked(key, text);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
  std::lock_guard<std::mutex> lock(m_mutex);
  storeLocked(key, value ? "true" : "false");
}

bool UserDefault::flush() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!m_loaded || !m_dirty) return true;
  if (!writeLocked()) return false;
  m_dirty = false;
  return true;
}

bool UserDefault::writeLocked() {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefault>\n";
  for (const auto& entry : m_values) {
    text += "  <entry key=\"";
    appendEscaped(text, entry.first);
    text += "\" value=\"";
    appendEscaped(text, entry.second);
    text += "\"/>\n";
  }
  text += "</userDefault>\n";

  if (m_keepUnreadableFile) {
    std::string aside = m_filePath + ".bad";
    if (::rename(m_filePath.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
      log("UserDefault: cannot keep %s aside: %s; settings not written", m_filePath.c_str(),
          std::strerror(errno));
      return false;
    }
    m_keepUnreadableFile = false;
  }

  std::string tempPath = m_filePath + kTempSuffix + "XXXXXX";
  std::vector<char> tempName(tempPath.begin(), tempPath.end());
  tempName.push_back('\0');
  int fd = ::mkstemp(tempName.data());
  if (fd < 0) {
    log("UserDefault: cannot create a temporary file beside %s: %s", m_filePath.c_str(),
        std::strerror(errno));
    return false;
  }
  const char* failedStep = nullptr;
  if (!writeAll(fd, text)) failedStep = "write";
  else if (::fsync(fd) != 0) failedStep = "sync";
  int error = errno;
  if (::close(fd) != 0 && !failedStep) {
    failedStep = "close";
    error = errno;
  }
  if (!failedStep && ::rename(tempName.data(), m_filePath.c_str()) != 0) {
    failedStep = "rename";
    error = errno;
  }
  if (failedStep) {
    ::unlink(tempName.data());
    log("UserDefault: settings not written (%s failed: %s); %s is unchanged", failedStep,
        std::strerror(error), m_filePath.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dirFd = ::open(folderOf(m_filePath).c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace engine

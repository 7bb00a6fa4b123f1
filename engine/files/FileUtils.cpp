#include "engine/files/FileUtils.h"

#include "engine/files/FileUtilsAndroid.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/log/Log.h"

namespace engine {
namespace {

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

bool isRegularFile(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
  static FileUtils* instance = new FileUtilsAndroid();
  return instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_searchPaths = paths;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_searchPaths;
}

void FileUtils::addSearchPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_searchPaths.push_back(path);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
  if (filename.empty() || isAbsolute(filename)) return filename;
  std::vector<std::string> searchPaths;
  std::string root;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    searchPaths = m_searchPaths;
    root = m_packageRoot;
  }
  if (searchPaths.empty()) searchPaths.push_back(std::string());
  for (const std::string& searchPath : searchPaths) {
    std::string folder = isAbsolute(searchPath) ? searchPath : joinPath(root, searchPath);
    std::string candidate = joinPath(folder, filename);
    if (isRegularFile(candidate)) return candidate;
  }
  return filename;
}

bool FileUtils::isFileExist(const std::string& filename) const {
  return isRegularFile(fullPathForFilename(filename));
}

unsigned char* FileUtils::getFileData(const std::string& filename, const char* mode,
                                      unsigned long* size) const {
  if (size) *size = 0;
  if (!mode || mode[0] != 'r' || std::strchr(mode, '+')) {
    log("FileUtils: getFileData(%s) refuses mode \"%s\"", filename.c_str(), mode ? mode : "");
    return nullptr;
  }
  std::string path = fullPathForFilename(filename);
  if (!isRegularFile(path)) {
    log("FileUtils: cannot read file %s", filename.c_str());
    return nullptr;
  }
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    log("FileUtils: cannot open file %s: %s", path.c_str(), std::strerror(errno));
    return nullptr;
  }
  // Read to the end rather than trusting a size taken beforehand: the file may change meanwhile.
  std::string data;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.append(chunk, got);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    log("FileUtils: error reading file %s", path.c_str());
    return nullptr;
  }
  auto* buffer = new unsigned char[data.size() + 1];
  std::memcpy(buffer, data.data(), data.size());
  buffer[data.size()] = 0;
  if (size) *size = static_cast<unsigned long>(data.size());
  return buffer;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
  unsigned long size = 0;
  unsigned char* data = getFileData(filename, "rb", &size);
  if (!data) return std::string();
  std::string text(reinterpret_cast<const char*>(data), size);
  delete[] data;
  return text;
}

std::string FileUtils::getWritablePath() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_writablePath = path;
  if (!m_writablePath.empty() && m_writablePath.back() != '/') m_writablePath += '/';
}

std::string FileUtils::getPackageRoot() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_packageRoot;
}

void FileUtils::setPackageRoot(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_packageRoot = path;
}

std::string FileUtils::getApplicationPackagePath() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_applicationPackagePath;
}

void FileUtils::setApplicationPackagePath(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_applicationPackagePath = path;
}

void FileUtils::purge() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_searchPaths.clear();
  m_writablePath.clear();
  m_packageRoot.clear();
  m_applicationPackagePath.clear();
}

}  // namespace engine

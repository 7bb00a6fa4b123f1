#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Where the engine finds files. The host sets the package root, the writable path and the
// application package; the library sets the search paths. Created on the main thread; every
// member may be called from worker threads as well. The instance is the Android build's file
// utilities (FileUtilsAndroid).
class FileUtils {
 public:
  static FileUtils* getInstance();

  // Search paths are kept verbatim, in order. A relative search path is taken relative to the
  // package root.
  void setSearchPaths(const std::vector<std::string>& paths);
  std::vector<std::string> getSearchPaths() const;
  void addSearchPath(const std::string& path);

  // An absolute name is returned as given. Otherwise the first search path (or, with no search
  // paths, the package root) under which the file exists gives the full path; when none has it,
  // the name is returned unchanged.
  std::string fullPathForFilename(const std::string& filename) const;
  // A regular file at the name (resolved as above).
  bool isFileExist(const std::string& filename) const;

  // The whole file (name resolved as above) in a new[] buffer owned by the caller, with one zero
  // byte after the data (not counted in size); null and size 0 when it cannot be read. Only read
  // modes ("r", "rb", ...) are accepted; both read bytes unchanged. size may be null.
  unsigned char* getFileData(const std::string& filename, const char* mode,
                             unsigned long* size) const;
  // The whole file as text; empty when it cannot be read.
  std::string getStringFromFile(const std::string& filename) const;

  // The folder for files the game writes; ends with "/" once set (empty until the host sets it).
  // Setting it creates nothing.
  std::string getWritablePath() const;
  void setWritablePath(const std::string& path);

  // Folder of the game's packaged files.
  std::string getPackageRoot() const;
  void setPackageRoot(const std::string& path);

  // The application package (a zip) the host runs from; empty when there is none.
  std::string getApplicationPackagePath() const;
  void setApplicationPackagePath(const std::string& path);

  // Forgets every setting (tests).
  void purge();

 protected:
  FileUtils() = default;
  virtual ~FileUtils() = default;

 private:
  FileUtils(const FileUtils&) = delete;
  FileUtils& operator=(const FileUtils&) = delete;

  mutable std::mutex m_mutex;
  std::vector<std::string> m_searchPaths;
  std::string m_writablePath;
  std::string m_packageRoot;
  std::string m_applicationPackagePath;
};

}  // namespace engine

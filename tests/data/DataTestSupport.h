#pragma once

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tests/support/LogCapture.h"

namespace datatest {

// Key of the fixtures in shared/fixtures/sqlite-aes128 (see its manifest.json).
inline const char* fixtureKey() { return "Qm7#pL2vX9!rT4zK8wN1cF6hJ3bD0sA5gE2uY7oI"; }
inline std::string fixture(const std::string& name) {
  return std::string(VELMOR_SHARED_DIR) + "/fixtures/" + name;
}

// A fresh directory under /tmp, removed with the object.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/velmor-data-XXXXXX";
    m_path = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + m_path + "'").c_str()); }
  std::string file(const std::string& name) const { return m_path + "/" + name; }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void copyFile(const std::string& from, const std::string& to) {
  std::ofstream(to, std::ios::binary) << readFile(from);
}

// Sets VELMOR_DB_KEY for the scope.
class ScopedDbKey {
 public:
  explicit ScopedDbKey(const char* key) {
    const char* old = std::getenv("VELMOR_DB_KEY");
    m_had = old != nullptr;
    if (m_had) m_old = old;
    setenv("VELMOR_DB_KEY", key, 1);
  }
  ~ScopedDbKey() {
    if (m_had) {
      setenv("VELMOR_DB_KEY", m_old.c_str(), 1);
    } else {
      unsetenv("VELMOR_DB_KEY");
    }
  }

 private:
  bool m_had;
  std::string m_old;
};

// Output of a shell command, and its exit status.
inline int run(const std::string& command, std::string* output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  size_t n;
  output->clear();
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output->append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace datatest

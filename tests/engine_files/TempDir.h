#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

// A fresh folder under /tmp, removed with its contents at the end of the test.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/velmor-files-XXXXXX";
    if (mkdtemp(pattern)) m_path = pattern;
  }
  ~TempDir() {
    if (!m_path.empty()) {
      std::string command = "rm -rf '" + m_path + "'";
      if (std::system(command.c_str()) != 0) std::perror("rm");
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

  void mkdir(const std::string& name) const { ::mkdir((*this / name).c_str(), 0755); }
  bool write(const std::string& name, const std::string& data) const {
    FILE* f = std::fopen((*this / name).c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
  }
  std::string read(const std::string& name) const {
    std::string data;
    FILE* f = std::fopen((*this / name).c_str(), "rb");
    if (!f) return data;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, n);
    std::fclose(f);
    return data;
  }
  bool exists(const std::string& name) const {
    struct stat info;
    return ::stat((*this / name).c_str(), &info) == 0;
  }

 private:
  std::string m_path;
};

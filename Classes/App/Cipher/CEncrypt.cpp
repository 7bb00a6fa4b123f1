#include "Classes/App/Cipher/CEncrypt.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

#include "Classes/App/Cipher/RC4Encrypt.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"

namespace {

void printFailure(const char* text) {
  std::fputs(text, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool readWholeFile(const char* path, std::vector<unsigned char>& out) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  unsigned char block[8192];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) out.insert(out.end(), block, block + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The parsed script data package: name -> data (with one zero byte after it).
struct PbPackage {
  bool notParsed = true;
  std::map<std::string, std::vector<unsigned char>> entries;
};

PbPackage& pbPackage() {
  static PbPackage package;
  return package;
}

const char kStartMarker[] = "_KESTRO_VELMOR_PB_START_";
const size_t kStartLength = sizeof kStartMarker - 1;  // 24
const char kEndMarker[] = "_END_";
const size_t kEndLength = sizeof kEndMarker - 1;  // 5

const unsigned char* findBytes(const unsigned char* from, const unsigned char* to,
                               const char* needle, size_t needleLength) {
  if (static_cast<size_t>(to - from) < needleLength) return nullptr;
  const unsigned char* last = to - needleLength;
  for (const unsigned char* p = from; p <= last; ++p) {
    if (*p == static_cast<unsigned char>(needle[0]) && std::memcmp(p, needle, needleLength) == 0)
      return p;
  }
  return nullptr;
}

// Parses records from the start of the plain text. Every read stays inside [text, text+length):
// a record that is cut short, whose name has no end marker, or whose length runs past the end is
// not indexed and ends the parse.
void parsePbPackage(const unsigned char* text, unsigned long length, PbPackage& package) {
  const unsigned char* end = text + length;
  unsigned long consumed = 0;
  while (consumed < length) {
    const unsigned char* pos = text + consumed;
    // Another record follows only when the start marker occurs in the rest, read as text (up to
    // its first zero byte).
    const unsigned char* textEnd = static_cast<const unsigned char*>(std::memchr(pos, 0, end - pos));
    if (findBytes(pos, textEnd ? textEnd : end, kStartMarker, kStartLength) == nullptr) break;
    if (static_cast<unsigned long>(end - pos) < kStartLength) break;
    const unsigned char* name = pos + kStartLength;
    const unsigned char* nameEnd = findBytes(name, end, kEndMarker, kEndLength);
    if (nameEnd == nullptr) {
      engine::log("getPbData: record at %lu has no end of its name", consumed);
      break;
    }
    const unsigned char* lengthBytes = nameEnd + kEndLength;
    if (end - lengthBytes < 4) {
      engine::log("getPbData: record at %lu is cut short", consumed);
      break;
    }
    const uint32_t dataLength = static_cast<uint32_t>(lengthBytes[0]) |
                                (static_cast<uint32_t>(lengthBytes[1]) << 8) |
                                (static_cast<uint32_t>(lengthBytes[2]) << 16) |
                                (static_cast<uint32_t>(lengthBytes[3]) << 24);
    const unsigned char* data = lengthBytes + 4;
    if (static_cast<uint64_t>(end - data) < dataLength) {
      engine::log("getPbData: record at %lu is longer than the package", consumed);
      break;
    }
    std::string entryName(reinterpret_cast<const char*>(name), nameEnd - name);
    if (package.entries.find(entryName) == package.entries.end()) {
      std::vector<unsigned char> copy(data, data + dataLength);
      copy.push_back(0);
      package.entries.emplace(std::move(entryName), std::move(copy));
    }
    consumed += static_cast<unsigned long>(kStartLength + (nameEnd - name) + kEndLength + 4) +
                dataLength;
  }
}

}  // namespace

bool CEncrypt::Encrypt(const char* sourcePath, const char* targetPath) {
  // The source is read whole before the target is opened, so that a target naming the source
  // itself does not empty it before it is read.
  std::vector<unsigned char> plain;
  if (sourcePath == nullptr || targetPath == nullptr || !readWholeFile(sourcePath, plain)) {
    printFailure("加密失败!");
    return false;
  }
  unsigned long cipherLength = 0;
  std::unique_ptr<unsigned char[]> cipher(
      RC4Encrypt::Encrypt(plain.data() ? plain.data() : reinterpret_cast<const unsigned char*>(""),
                          plain.size(), cipherLength));
  FILE* out = std::fopen(targetPath, "wb");
  if (out == nullptr || cipher == nullptr) {
    if (out) std::fclose(out);
    printFailure("加密失败!");
    return false;
  }
  const bool written = std::fwrite(cipher.get(), 1, cipherLength, out) == cipherLength;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    printFailure("加密失败!");
    return false;
  }
  return true;
}

unsigned char* CEncrypt::Decrypt(const char* path, unsigned long& length) {
  unsigned long size = 0;
  unsigned char* data =
      path ? engine::FileUtils::getInstance()->getFileData(path, "rb", &size) : nullptr;
  if (data == nullptr) {
    engine::log("打开失败,解密失败");
    return nullptr;
  }
  return decryptByData(data, size, length);
}

unsigned char* CEncrypt::decryptByData(unsigned char* data, unsigned long length,
                                       unsigned long& plainLength) {
  if (data == nullptr) return nullptr;
  unsigned char* plain = RC4Encrypt::Decrypt(data, length, plainLength);
  delete[] data;
  return plain;
}

int CEncrypt::Decrypt(const char* path, lua_State* L) {
  unsigned long length = 0;
  unsigned char* plain = Decrypt(path, length);
  if (plain == nullptr) {
    printFailure("解密失败!");
    return 0;
  }
  lua_pushlstring(L, reinterpret_cast<const char*>(plain), length);
  delete[] plain;
  return 1;
}

int CEncrypt::getPbData(const char* packagePath, const char* entryName, lua_State* L) {
  PbPackage& package = pbPackage();
  if (package.notParsed) {
    unsigned long length = 0;
    unsigned char* plain = Decrypt(packagePath, length);
    if (plain == nullptr) {
      printFailure("解密失败!");
      return 0;
    }
    parsePbPackage(plain, length, package);
    delete[] plain;
    package.notParsed = false;
  }
  auto it = package.entries.find(entryName ? entryName : "");
  if (it == package.entries.end()) {
    lua_pushnil(L);
    lua_pushnumber(L, 0);
  } else {
    const size_t dataLength = it->second.size() - 1;
    lua_pushlstring(L, reinterpret_cast<const char*>(it->second.data()), dataLength);
    lua_pushnumber(L, static_cast<lua_Number>(dataLength));
  }
  return 2;
}

void CEncrypt::purgePbData() {
  PbPackage& package = pbPackage();
  package.entries.clear();
  package.notParsed = true;
}

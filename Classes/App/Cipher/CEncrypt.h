#pragma once

#include <string>

struct lua_State;

// File and buffer cipher of scripts and packed data (RC4Encrypt with the script key), and the
// script data package that the scripts query entry by entry ("getPbData").
//
// Script data package, after deciphering the whole file: records without gaps, each
//   "_KESTRO_VELMOR_PB_START_" (24 bytes), entry name, "_END_" (5 bytes),
//   data length (unsigned 32-bit little-endian), data (any bytes).
// It is parsed once, by the first getPbData that can decipher its file; every later query is
// answered from that package, whatever path it names. Main thread only.
class CEncrypt {
 public:
  // Enciphers the source file into the target file (created or emptied). False, with
  // "加密失败!" on standard output, when a file cannot be opened, read or written.
  static bool Encrypt(const char* sourcePath, const char* targetPath);

  // Reads the file through the file utilities ("rb") and deciphers it: a new[] buffer of the
  // plain text followed by one zero byte (owned by the caller), its length in length. Null and
  // the log line "打开失败,解密失败" when the file cannot be read.
  static unsigned char* Decrypt(const char* path, unsigned long& length);

  // Deciphers a buffer the caller read (new[]); releases that buffer. Returns the plain new[]
  // buffer (zero-terminated) and its length; null for a null buffer.
  static unsigned char* decryptByData(unsigned char* data, unsigned long length,
                                      unsigned long& plainLength);

  // Pushes the plain text of the file as one Lua string; 1. When the file cannot be read:
  // "解密失败!" on standard output, nothing pushed, 0.
  static int Decrypt(const char* path, lua_State* L);

  // Pushes the entry's data (a string of exactly its length) and its length: 2; nil and 0 for an
  // unknown entry. When the package is not parsed yet and cannot be deciphered: "解密失败!" on
  // standard output, nothing pushed, 0 (a later call tries again).
  static int getPbData(const char* packagePath, const char* entryName, lua_State* L);

  // Forgets the parsed script data package, so that the next getPbData parses again (tests).
  static void purgePbData();
};

#pragma once

#include <sqlite3.h>

#include <string>

namespace velmor {
namespace storage {

// A file-system layer over SQLite's default one that keeps database files in the AES-128 page
// format (see PageCipher). A main database file is read and written in the clear until a key is
// handed over for it, either after the open and before the first read (setKey), or, for a file
// about to be attached, beforehand (addPendingKey). With a key:
// - every page of the database and of its rollback journal is enciphered on the way to the
//   disk and deciphered on the way back; a write that is not a whole page is refused;
// - the page size is the one of the file (found from its header), or SQLite's default for a new
//   file;
// - a wrong key makes the file read as garbage, so SQLite reports "file is not a database";
// - WAL mode is refused (its frames would have to be enciphered too).
// Temporary files without a name (statement journals, temporary tables, sorter spills) are
// enciphered with a random key of their own, whether or not the database has a key.
class PageCodecVfs {
 public:
  // Registers the layer with SQLite (once; not as the default) and returns its name.
  static const char* name();

  // Hands the passphrase for the database file of schema ("main" or an attached alias) to the
  // layer. SQLITE_OK, or SQLITE_NOTFOUND when that file was not opened through this layer.
  // An empty key leaves the file in the clear.
  static int setKey(sqlite3* db, const char* schema, const void* key, int length);

  // Registers the passphrase for the file at path, to be applied when a connection of this
  // layer next opens it as a database (ATTACH). removePendingKey drops it again.
  static void addPendingKey(const std::string& path, const void* key, int length);
  static void removePendingKey(const std::string& path);
};

}  // namespace storage
}  // namespace velmor

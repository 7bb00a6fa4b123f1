#include "Classes/App/Storage/PageCodecVfs.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Classes/App/Storage/PageCipher.h"

namespace velmor {
namespace storage {

namespace {

const char kVfsName[] = "velmor-pagecodec";
// File-control opcode of the key hand-over (far outside SQLite's own opcodes).
const int kSetKeyOpcode = 0x56454b01;

struct KeyArgument {
  const void* key;
  int length;
};

// What a main database file and its rollback journal share.
struct CodecState {
  std::mutex mutex;
  std::unique_ptr<PageCipher> cipher;  // null: the file is in the clear
  int pageSize = 0;                    // last page size seen, 0 while unknown
  sqlite3_file* mainFile = nullptr;    // the open database file (real layer), null once closed
};

// Random-key stream cipher of a temporary file (AES-128-CTR by file offset).
struct TempCipher {
  std::mutex mutex;
  unsigned char key[16];
  EVP_CIPHER_CTX* ctx = nullptr;
};

enum FileKind { kPlain, kMainDb, kMainJournal, kTemporary };

struct CodecFile {
  sqlite3_file base;
  sqlite3_file* real;
  int kind;
  std::shared_ptr<CodecState>* state;  // kMainDb, kMainJournal
  std::string* name;                   // kMainDb: its key in the registry
  TempCipher* temp;                    // kTemporary
  // kMainJournal: what the previous write was, to tell page records from headers.
  int lastWrite;                       // kOtherWrite, kPageNumberWrite or kPageWrite
  sqlite3_int64 lastWriteEnd;
  uint32_t lastPageNumber;
};

enum JournalWrite { kOtherWrite, kPageNumberWrite, kPageWrite };

std::mutex g_registryMutex;
std::map<std::string, std::weak_ptr<CodecState>>& openFiles() {
  static auto* files = new std::map<std::string, std::weak_ptr<CodecState>>();
  return *files;
}
std::map<std::string, std::array<unsigned char, 16>>& pendingKeys() {
  static auto* keys = new std::map<std::string, std::array<unsigned char, 16>>();
  return *keys;
}

sqlite3_vfs g_vfs;
sqlite3_vfs* g_real = nullptr;

bool isPageSize(int n) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0; }

std::vector<unsigned char>& scratch(size_t n) {
  thread_local std::vector<unsigned char> buffer;
  if (buffer.size() < n) buffer.resize(n);
  return buffer;
}

CodecFile* asCodec(sqlite3_file* file) { return reinterpret_cast<CodecFile*>(file); }

sqlite3_int64 fileSize(sqlite3_file* real) {
  sqlite3_int64 size = 0;
  if (real->pMethods->xFileSize(real, &size) != SQLITE_OK) return -1;
  return size;
}

// Zero what lies past the end of the file after a short read.
void zeroPastEnd(sqlite3_file* real, unsigned char* buffer, int amount, sqlite3_int64 offset) {
  sqlite3_int64 size = fileSize(real);
  sqlite3_int64 valid = size < 0 ? 0 : size - offset;
  if (valid < 0) valid = 0;
  if (valid < amount) std::memset(buffer + valid, 0, static_cast<size_t>(amount - valid));
}

// ---- temporary files -------------------------------------------------------------------

bool tempCrypt(TempCipher* t, unsigned char* out, const unsigned char* in, int amount, sqlite3_int64 offset) {
  static EVP_CIPHER* ctr = EVP_CIPHER_fetch(nullptr, "AES-128-CTR", nullptr);
  if (ctr == nullptr || t->ctx == nullptr || offset < 0) return false;
  std::lock_guard<std::mutex> lock(t->mutex);
  unsigned char iv[16] = {0};
  uint64_t block = static_cast<uint64_t>(offset) / 16;
  for (int i = 0; i < 8; ++i) iv[15 - i] = static_cast<unsigned char>(block >> (8 * i));
  if (EVP_EncryptInit_ex2(t->ctx, ctr, t->key, iv, nullptr) != 1) return false;
  int produced = 0;
  int skip = static_cast<int>(offset % 16);
  if (skip > 0) {
    unsigned char dummy[16] = {0};
    if (EVP_EncryptUpdate(t->ctx, dummy, &produced, dummy, skip) != 1) return false;
  }
  return EVP_EncryptUpdate(t->ctx, out, &produced, in, amount) == 1 && produced == amount;
}

// ---- main database file ----------------------------------------------------------------

// Reads a range that is not one whole page. Such reads only look into the header of page 1,
// which any run of CBC blocks can be deciphered from; other pages need the page size.
int mainReadRange(CodecFile* f, CodecState& st, unsigned char* out, int amount, sqlite3_int64 offset) {
  sqlite3_file* real = f->real;
  int pageSize = (offset + amount <= 512) ? 512 : st.pageSize;
  if (pageSize == 0) {
    unsigned char head[32], plain[32];
    int rc = real->pMethods->xRead(real, head, 32, 0);
    if (rc != SQLITE_OK) return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_IOERR_READ : rc;
    if (!st.cipher->decryptBlocks(1, 0, nullptr, head, plain, 2)) return SQLITE_IOERR_READ;
    int size = (plain[16] << 8) | (plain[17] << 16);
    if (!isPageSize(size)) return SQLITE_IOERR_READ;
    pageSize = st.pageSize = size;
  }
  bool shortRead = false;
  int done = 0;
  while (done < amount) {
    sqlite3_int64 at = offset + done;
    uint32_t page = static_cast<uint32_t>(at / pageSize) + 1;
    sqlite3_int64 pageStart = static_cast<sqlite3_int64>(page - 1) * pageSize;
    int from = static_cast<int>(at - pageStart);
    int to = from + (amount - done);
    if (to > pageSize) to = pageSize;
    size_t firstBlock = from / 16;
    size_t lastBlock = (to + 15) / 16;
    size_t readFrom = firstBlock > 0 ? firstBlock - 1 : 0;
    size_t bytes = (lastBlock - readFrom) * 16;
    std::vector<unsigned char> cipher(bytes), plain(bytes);
    int rc = real->pMethods->xRead(real, cipher.data(), static_cast<int>(bytes), pageStart + readFrom * 16);
    if (rc == SQLITE_IOERR_SHORT_READ) {
      shortRead = true;
    } else if (rc != SQLITE_OK) {
      return rc;
    }
    const unsigned char* previous = firstBlock > 0 ? cipher.data() : nullptr;
    const unsigned char* blocks = cipher.data() + (firstBlock > 0 ? 16 : 0);
    if (!st.cipher->decryptBlocks(page, firstBlock, previous, blocks, plain.data(), lastBlock - firstBlock)) {
      return SQLITE_IOERR_READ;
    }
    std::memcpy(out + done, plain.data() + (from - firstBlock * 16), static_cast<size_t>(to - from));
    done += to - from;
  }
  if (shortRead) {
    zeroPastEnd(real, out, amount, offset);
    return SQLITE_IOERR_SHORT_READ;
  }
  return SQLITE_OK;
}

int mainRead(CodecFile* f, void* buffer, int amount, sqlite3_int64 offset) {
  CodecState& st = **f->state;
  std::lock_guard<std::mutex> lock(st.mutex);
  sqlite3_file* real = f->real;
  if (!st.cipher) return real->pMethods->xRead(real, buffer, amount, offset);
  unsigned char* out = static_cast<unsigned char*>(buffer);
  if (!isPageSize(amount) || offset % amount != 0) return mainReadRange(f, st, out, amount, offset);

  uint32_t page = static_cast<uint32_t>(offset / amount) + 1;
  int rc = real->pMethods->xRead(real, buffer, amount, offset);
  if (rc == SQLITE_OK) {
    if (!st.cipher->decryptPage(page, out, out, static_cast<size_t>(amount))) return SQLITE_IOERR_READ;
    st.pageSize = amount;
    return SQLITE_OK;
  }
  if (rc == SQLITE_IOERR_SHORT_READ) {
    sqlite3_int64 size = fileSize(real);
    sqlite3_int64 valid = size - offset;
    if (valid < 0) valid = 0;
    size_t blocks = static_cast<size_t>(valid) / 16;
    if (blocks > 0 && !st.cipher->decryptBlocks(page, 0, nullptr, out, out, blocks)) return SQLITE_IOERR_READ;
    std::memset(out + blocks * 16, 0, static_cast<size_t>(amount) - blocks * 16);
  }
  return rc;
}

int mainWrite(CodecFile* f, const void* buffer, int amount, sqlite3_int64 offset) {
  CodecState& st = **f->state;
  std::lock_guard<std::mutex> lock(st.mutex);
  sqlite3_file* real = f->real;
  if (!st.cipher) return real->pMethods->xWrite(real, buffer, amount, offset);
  // Anything but a whole page would have to go out in the clear.
  if (!isPageSize(amount) || offset % amount != 0) return SQLITE_IOERR_WRITE;
  // Pages of another size than the header's (a copy between page sizes) would be enciphered
  // under the wrong page numbers.
  if (offset == 0) {
    const unsigned char* head = static_cast<const unsigned char*>(buffer);
    int headerSize = (head[16] << 8) | (head[17] << 16);
    if (isPageSize(headerSize) && headerSize != amount) return SQLITE_IOERR_WRITE;
  }
  uint32_t page = static_cast<uint32_t>(offset / amount) + 1;
  std::vector<unsigned char>& out = scratch(static_cast<size_t>(amount));
  if (!st.cipher->encryptPage(page, static_cast<const unsigned char*>(buffer), out.data(), static_cast<size_t>(amount))) {
    return SQLITE_IOERR_WRITE;
  }
  st.pageSize = amount;
  return real->pMethods->xWrite(real, out.data(), amount, offset);
}

// ---- rollback journal ------------------------------------------------------------------
// A page record is written as three writes: the page number (4 bytes, big-endian), the page,
// and a check sum (4 bytes). Only the page is enciphered, under its own page number. A page
// write is told from a header chunk (which may be as long as a page) by what came before it:
// the page number, written just in front of it. A 4-byte write right behind a page is its
// check sum, any other 4-byte write a page number.

bool isJournalPage(int amount, sqlite3_int64 offset) { return offset >= 4 && isPageSize(amount); }

int journalRead(CodecFile* f, void* buffer, int amount, sqlite3_int64 offset) {
  CodecState& st = **f->state;
  std::lock_guard<std::mutex> lock(st.mutex);
  sqlite3_file* real = f->real;
  int rc = real->pMethods->xRead(real, buffer, amount, offset);
  // Headers are read field by field, so a page-sized read is a page.
  if (rc != SQLITE_OK || !st.cipher || !isJournalPage(amount, offset)) return rc;
  unsigned char b[4];
  rc = real->pMethods->xRead(real, b, 4, offset - 4);
  if (rc != SQLITE_OK) return rc;
  uint32_t page = (static_cast<uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
  unsigned char* out = static_cast<unsigned char*>(buffer);
  return st.cipher->decryptPage(page, out, out, static_cast<size_t>(amount)) ? SQLITE_OK : SQLITE_IOERR_READ;
}

int journalWrite(CodecFile* f, const void* buffer, int amount, sqlite3_int64 offset) {
  CodecState& st = **f->state;
  std::lock_guard<std::mutex> lock(st.mutex);
  sqlite3_file* real = f->real;
  const unsigned char* in = static_cast<const unsigned char*>(buffer);
  bool isPage = st.cipher && isJournalPage(amount, offset) && f->lastWrite == kPageNumberWrite &&
                f->lastWriteEnd == offset;
  int kind = kOtherWrite;
  if (isPage) {
    kind = kPageWrite;
  } else if (amount == 4 && !(f->lastWrite == kPageWrite && f->lastWriteEnd == offset)) {
    kind = kPageNumberWrite;
    f->lastPageNumber = (static_cast<uint32_t>(in[0]) << 24) | (in[1] << 16) | (in[2] << 8) | in[3];
  }
  int rc;
  if (isPage) {
    std::vector<unsigned char>& out = scratch(static_cast<size_t>(amount));
    if (!st.cipher->encryptPage(f->lastPageNumber, in, out.data(), static_cast<size_t>(amount))) return SQLITE_IOERR_WRITE;
    rc = real->pMethods->xWrite(real, out.data(), amount, offset);
  } else {
    rc = real->pMethods->xWrite(real, buffer, amount, offset);
  }
  f->lastWrite = rc == SQLITE_OK ? kind : kOtherWrite;
  f->lastWriteEnd = offset + amount;
  return rc;
}

// ---- io methods ------------------------------------------------------------------------

int xClose(sqlite3_file* file) {
  CodecFile* f = asCodec(file);
  if (f->kind == kMainDb && f->state != nullptr) {
    std::lock_guard<std::mutex> lock((*f->state)->mutex);
    (*f->state)->mainFile = nullptr;
  }
  int rc = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
  if (f->name != nullptr) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = openFiles().find(*f->name);
    if (it != openFiles().end() && it->second.lock() == *f->state) openFiles().erase(it);
    delete f->name;
  }
  delete f->state;
  if (f->temp != nullptr) {
    OPENSSL_cleanse(f->temp->key, sizeof(f->temp->key));
    EVP_CIPHER_CTX_free(f->temp->ctx);
    delete f->temp;
  }
  f->state = nullptr;
  f->name = nullptr;
  f->temp = nullptr;
  return rc;
}

int xRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  CodecFile* f = asCodec(file);
  switch (f->kind) {
    case kMainDb:
      return mainRead(f, buffer, amount, offset);
    case kMainJournal:
      return journalRead(f, buffer, amount, offset);
    case kTemporary: {
      int rc = f->real->pMethods->xRead(f->real, buffer, amount, offset);
      if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
      unsigned char* out = static_cast<unsigned char*>(buffer);
      if (!tempCrypt(f->temp, out, out, amount, offset)) return SQLITE_IOERR_READ;
      if (rc == SQLITE_IOERR_SHORT_READ) zeroPastEnd(f->real, out, amount, offset);
      return rc;
    }
    default:
      return f->real->pMethods->xRead(f->real, buffer, amount, offset);
  }
}

int xWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  CodecFile* f = asCodec(file);
  switch (f->kind) {
    case kMainDb:
      return mainWrite(f, buffer, amount, offset);
    case kMainJournal:
      return journalWrite(f, buffer, amount, offset);
    case kTemporary: {
      std::vector<unsigned char>& out = scratch(static_cast<size_t>(amount));
      if (!tempCrypt(f->temp, out.data(), static_cast<const unsigned char*>(buffer), amount, offset)) {
        return SQLITE_IOERR_WRITE;
      }
      return f->real->pMethods->xWrite(f->real, out.data(), amount, offset);
    }
    default:
      return f->real->pMethods->xWrite(f->real, buffer, amount, offset);
  }
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size) { return asCodec(file)->real->pMethods->xTruncate(asCodec(file)->real, size); }
int xSync(sqlite3_file* file, int flags) { return asCodec(file)->real->pMethods->xSync(asCodec(file)->real, flags); }
int xFileSize(sqlite3_file* file, sqlite3_int64* size) { return asCodec(file)->real->pMethods->xFileSize(asCodec(file)->real, size); }
int xLock(sqlite3_file* file, int level) { return asCodec(file)->real->pMethods->xLock(asCodec(file)->real, level); }
int xUnlock(sqlite3_file* file, int level) { return asCodec(file)->real->pMethods->xUnlock(asCodec(file)->real, level); }
int xCheckReservedLock(sqlite3_file* file, int* out) {
  return asCodec(file)->real->pMethods->xCheckReservedLock(asCodec(file)->real, out);
}
int xSectorSize(sqlite3_file* file) { return asCodec(file)->real->pMethods->xSectorSize(asCodec(file)->real); }
int xDeviceCharacteristics(sqlite3_file* file) {
  return asCodec(file)->real->pMethods->xDeviceCharacteristics(asCodec(file)->real);
}

bool hasKey(CodecFile* f) {
  if (f->state == nullptr) return false;
  std::lock_guard<std::mutex> lock((*f->state)->mutex);
  return static_cast<bool>((*f->state)->cipher);
}

int xFileControl(sqlite3_file* file, int op, void* arg) {
  CodecFile* f = asCodec(file);
  if (op == kSetKeyOpcode) {
    if (f->kind != kMainDb) return SQLITE_NOTFOUND;
    const KeyArgument* key = static_cast<const KeyArgument*>(arg);
    CodecState& st = **f->state;
    std::lock_guard<std::mutex> lock(st.mutex);
    if (key->key == nullptr || key->length <= 0) {
      st.cipher.reset();
    } else {
      unsigned char fileKey[16];
      PageCipher::deriveFileKey(key->key, static_cast<size_t>(key->length), fileKey);
      st.cipher.reset(new PageCipher(fileKey));
      OPENSSL_cleanse(fileKey, sizeof(fileKey));
    }
    return SQLITE_OK;
  }
  if (op == SQLITE_FCNTL_PRAGMA && f->kind == kMainDb && hasKey(f)) {
    char** a = static_cast<char**>(arg);
    if (a[1] != nullptr && a[2] != nullptr && sqlite3_stricmp(a[1], "journal_mode") == 0 &&
        sqlite3_stricmp(a[2], "wal") == 0) {
      a[0] = sqlite3_mprintf("WAL mode is not available for an enciphered database");
      return SQLITE_ERROR;
    }
    // Each page is enciphered under its number, so pages cannot be regrouped (VACUUM to another
    // page size); a new, empty file may still choose its page size.
    if (a[1] != nullptr && a[2] != nullptr && sqlite3_stricmp(a[1], "page_size") == 0) {
      sqlite3_int64 size = 0;
      f->real->pMethods->xFileSize(f->real, &size);
      int current = 0;
      {
        std::lock_guard<std::mutex> lock((*f->state)->mutex);
        current = (*f->state)->pageSize;
      }
      if (size > 0 && std::atoi(a[2]) != current) {
        a[0] = sqlite3_mprintf("the page size of an enciphered database cannot be changed");
        return SQLITE_ERROR;
      }
    }
  }
  return f->real->pMethods->xFileControl(f->real, op, arg);
}

int xShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
  CodecFile* f = asCodec(file);
  if (hasKey(f)) return SQLITE_IOERR_SHMMAP;
  return f->real->pMethods->xShmMap(f->real, page, size, extend, out);
}
int xShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return asCodec(file)->real->pMethods->xShmLock(asCodec(file)->real, offset, n, flags);
}
void xShmBarrier(sqlite3_file* file) { asCodec(file)->real->pMethods->xShmBarrier(asCodec(file)->real); }
int xShmUnmap(sqlite3_file* file, int deleteFlag) {
  return asCodec(file)->real->pMethods->xShmUnmap(asCodec(file)->real, deleteFlag);
}

// Version 2: no memory mapping, so every page passes through xRead and xWrite.
const sqlite3_io_methods kMethods = {2,        xClose,      xRead,         xWrite,      xTruncate,
                                     xSync,    xFileSize,   xLock,         xUnlock,     xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                     xShmBarrier, xShmUnmap, nullptr,      nullptr};

// ---- vfs -------------------------------------------------------------------------------

// False when the database file has a first block and it does not decipher to the file header
// under the key (the caller holds the state's mutex).
bool keyOpensDatabase(CodecState& st) {
  if (st.mainFile == nullptr || !st.cipher) return true;
  unsigned char head[16], plain[16];
  if (st.mainFile->pMethods->xRead(st.mainFile, head, 16, 0) != SQLITE_OK) return true;  // new or short file
  if (!st.cipher->decryptBlocks(1, 0, nullptr, head, plain, 1)) return false;
  return std::memcmp(plain, "SQLite format 3", 16) == 0;
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  CodecFile* f = asCodec(file);
  std::memset(f, 0, sizeof(CodecFile));
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    if (f->real->pMethods != nullptr) f->real->pMethods->xClose(f->real);
    file->pMethods = nullptr;
    return rc;
  }
  const int temporary = SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_TRANSIENT_DB;
  if (flags & SQLITE_OPEN_MAIN_DB) {
    f->kind = kMainDb;
    auto state = std::make_shared<CodecState>();
    if (name != nullptr) {
      f->name = new std::string(name);
      std::lock_guard<std::mutex> lock(g_registryMutex);
      auto pending = pendingKeys().find(*f->name);
      if (pending != pendingKeys().end()) state->cipher.reset(new PageCipher(pending->second.data()));
      openFiles()[*f->name] = state;
    }
    state->mainFile = f->real;
    f->state = new std::shared_ptr<CodecState>(state);
  } else if ((flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) && name != nullptr) {
    std::shared_ptr<CodecState> state;
    {
      std::lock_guard<std::mutex> lock(g_registryMutex);
      auto it = openFiles().find(sqlite3_filename_database(name));
      if (it != openFiles().end()) state = it->second.lock();
    }
    bool keyed = false;
    bool wrongKey = false;
    if (state) {
      std::lock_guard<std::mutex> lock(state->mutex);
      keyed = static_cast<bool>(state->cipher);
      wrongKey = keyed && !keyOpensDatabase(*state);
    }
    // A journal is only opened to be written after page 1 was read under the key, but a hot one
    // is played back before that: under a wrong key its pages would fail their check sums and
    // the journal would be dropped, leaving the database half written.
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && wrongKey) {
      f->real->pMethods->xClose(f->real);
      file->pMethods = nullptr;
      return SQLITE_NOTADB;
    }
    if ((flags & SQLITE_OPEN_WAL) && keyed) {
      f->real->pMethods->xClose(f->real);
      file->pMethods = nullptr;
      return SQLITE_CANTOPEN;
    }
    if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
      // Without a known database the journal is handled as its database would be: in the clear.
      f->kind = kMainJournal;
      f->state = new std::shared_ptr<CodecState>(state ? state : std::make_shared<CodecState>());
    }
  } else if ((flags & temporary) && (name == nullptr || (flags & SQLITE_OPEN_DELETEONCLOSE))) {
    f->kind = kTemporary;
    f->temp = new TempCipher();
    f->temp->ctx = EVP_CIPHER_CTX_new();
    if (f->temp->ctx == nullptr || RAND_bytes(f->temp->key, sizeof(f->temp->key)) != 1) {
      f->real->pMethods->xClose(f->real);
      EVP_CIPHER_CTX_free(f->temp->ctx);
      delete f->temp;
      file->pMethods = nullptr;
      return SQLITE_CANTOPEN;
    }
  }
  file->pMethods = &kMethods;
  return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_real->xFullPathname(g_real, name, n, out); }
void* xDlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void xDlError(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
void (*xDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_real->xDlSym(g_real, handle, symbol); }
void xDlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int xSleep(sqlite3_vfs*, int micro) { return g_real->xSleep(g_real, micro); }
int xCurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, out) : 0; }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

std::string fullPath(const std::string& path) {
  std::vector<char> out(static_cast<size_t>(g_real->mxPathname) + 1, '\0');
  // SQLITE_OK_SYMLINK counts as success too.
  if ((g_real->xFullPathname(g_real, path.c_str(), g_real->mxPathname + 1, out.data()) & 0xff) != SQLITE_OK) return path;
  return out.data();
}

void registerOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_initialize();
    g_real = sqlite3_vfs_find(nullptr);
    std::memset(&g_vfs, 0, sizeof(g_vfs));
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = static_cast<int>(sizeof(CodecFile)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = kVfsName;
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.xAccess = xAccess;
    g_vfs.xFullPathname = xFullPathname;
    g_vfs.xDlOpen = xDlOpen;
    g_vfs.xDlError = xDlError;
    g_vfs.xDlSym = xDlSym;
    g_vfs.xDlClose = xDlClose;
    g_vfs.xRandomness = xRandomness;
    g_vfs.xSleep = xSleep;
    g_vfs.xCurrentTime = xCurrentTime;
    g_vfs.xGetLastError = xGetLastError;
    g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&g_vfs, 0);
  });
}

}  // namespace

const char* PageCodecVfs::name() {
  registerOnce();
  return kVfsName;
}

int PageCodecVfs::setKey(sqlite3* db, const char* schema, const void* key, int length) {
  registerOnce();
  if (db == nullptr) return SQLITE_MISUSE;
  KeyArgument argument{key, length};
  return sqlite3_file_control(db, schema != nullptr ? schema : "main", kSetKeyOpcode, &argument);
}

void PageCodecVfs::addPendingKey(const std::string& path, const void* key, int length) {
  registerOnce();
  std::array<unsigned char, 16> fileKey;
  PageCipher::deriveFileKey(key, length > 0 ? static_cast<size_t>(length) : 0, fileKey.data());
  std::lock_guard<std::mutex> lock(g_registryMutex);
  pendingKeys()[fullPath(path)] = fileKey;
  OPENSSL_cleanse(fileKey.data(), fileKey.size());
}

void PageCodecVfs::removePendingKey(const std::string& path) {
  registerOnce();
  std::lock_guard<std::mutex> lock(g_registryMutex);
  auto it = pendingKeys().find(fullPath(path));
  if (it != pendingKeys().end()) {
    OPENSSL_cleanse(it->second.data(), it->second.size());
    pendingKeys().erase(it);
  }
}

}  // namespace storage
}  // namespace velmor

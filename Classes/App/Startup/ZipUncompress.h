#pragma once

#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Array;
}

// One archive to unpack.
class UncompressRequest {
 public:
  UncompressRequest() = default;
  virtual ~UncompressRequest();

  std::string destination;  // plain prefix of every output path: ends with "/"
  std::string zipPath;
  int scriptHandler = 0;    // Lua progress function; 0 when the native callback is used
  std::string rootPrefix;   // only entries under it, with it removed; empty = everything
  engine::Ref* target = nullptr;  // retained while the request lives
  engine::SEL_CallFuncO callback = nullptr;
  std::vector<std::string> filters;  // entry names beginning with one of them are skipped
};

// A progress report, passed from the worker to the main thread.
struct UncompressMessage {
  enum Kind { Begin = 0, Update = 1, End = 2, Error = 3 };
  Kind kind = Begin;
  int number = 0;    // Begin: entries of the archive; Update: 1-based entry index
  std::string text;  // Update: output path of a written entry, raw name of a skipped one
  UncompressRequest* request = nullptr;
};

// Unpacks zip archives into folders on one worker thread, one request at a time in queueing
// order, and reports the progress on the main thread: to a Lua handler
// (fn("begin", n), fn("update", i, text), fn("end"), fn("error")) or to a native callback that
// receives an engine string with the message name. At most one request finishes per frame.
//
// An entry that is written replaces the file at its output path. Nothing is ever written outside
// the destination: absolute names and names with a ".." component are skipped, and so are names
// with a zero byte (they would be written under another name). An entry that
// fails to read, to write or its CRC check ends the request with "error" and its partial file is
// removed. The entry "data/version.txt" (the version stamp of an update folder) is put in place
// only after every other entry succeeded, so a partial unpack never looks complete.
//
// Further instances (made by the scripts) share the shared instance's one request queue,
// worker and per-frame helper: a request queued through any of them is the shared instance's.
class ZipUncompress {
 public:
  ZipUncompress() = default;
  ~ZipUncompress() = default;
  // The shared instance, created on first use; it lives for the process.
  static ZipUncompress* getInstance();

  // Queues a request reporting to a Lua handler; the handler is removed after the request's
  // last message. filters: an engine array of engine strings
  // (other elements are ignored), or null. Always true.
  bool uncompressTo(const char* destination, const char* zipPath, int scriptHandler,
                    const char* rootPrefix, engine::Array* filters);
  // The same with a native callback (script handler 0).
  bool uncompressTo(const char* destination, const char* zipPath, engine::Ref* target,
                    engine::SEL_CallFuncO callback, const char* rootPrefix,
                    engine::Array* filters);

  // Creates every missing folder of the path (mode 0755; the process' file-creation mask is left
  // alone). False when one cannot be created or a file stands in the way.
  static bool createDir(const char* path);

  // Requests queued and not yet finished, through any instance (main thread).
  int getPendingCount() const { return getInstance()->m_pendingCount; }

  // Main-thread delivery of the worker's messages, one per-frame update.
  class UHelper : public engine::Ref {
   public:
    void update(float dt) override;
    void post(UncompressMessage* message);

   private:
    std::mutex m_mutex;
    std::list<UncompressMessage*> m_messages;
    bool m_busy = false;
  };

 private:
  ZipUncompress(const ZipUncompress&) = delete;
  ZipUncompress& operator=(const ZipUncompress&) = delete;
  // Queues on the shared instance.
  bool queue(UncompressRequest* request);
  void workerLoop();
  void unpack(UncompressRequest* request);
  void finished();

  std::mutex m_requestMutex;
  std::list<UncompressRequest*> m_requests;
  bool m_workerRunning = false;
  UHelper* m_helper = nullptr;
  int m_pendingCount = 0;

  friend class UHelper;
};

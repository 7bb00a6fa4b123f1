#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// The log upload: log lines of the chosen level go to an HTTP endpoint as plain-text POST
// requests through the engine's HTTP client, one request at a time; lines that arrive while a
// request is under way collect in a 5 MiB buffer and make the next request. The application
// helper's log operations ("openLogUpload", "setLogLevel", "LogUploadInfo", ...) are these, and
// its log upload state (level, in-flight mark, buffer and its length, guarded by the log lock)
// is the state kept here. Created with the application helper (or on first use); it plugs the
// Android side's crash-report calls into the crash hooks as it is created.
class LogUpload : public engine::Ref {
 public:
  static constexpr unsigned kBufferSize = 5242880;  // text of at most kBufferSize - 1 characters (the helper's buffer)

  static LogUpload* getInstance();

  // Installs the crash hooks and hands the URL (or none) to the Android side; without a URL the
  // cash slot is cleared; else the URL is kept and the level applied. Main thread.
  void openLogUpload(const char* url, int level);
  // Stores the level and installs the matching handler (above 1 info, 1 error, 0 cash). While no
  // upload URL is kept, the handlers send nothing.
  void setLogLevel(int level);
  int getLogLevel();

  // The three handlers; each uploads when the stored level admits it and returns its level.
  static int LogUploadInfo(const char* text);
  static int LogUploadError(const char* text);
  static int LogUploadCash(const char* text);

  // Sends the text, or buffers it while an upload is in flight. Any thread.
  void doLogUpload(const char* text);
  // Response target of every upload (main thread).
  void onLogUploadResponse(engine::HttpClient* client, engine::HttpResponse* response);

  std::string getUploadUrl();
  void setLogColor(unsigned short color) { (void)color; }
  void onLogChecker(float seconds) { (void)seconds; }

  // The state, for the application helper's accessors.
  std::recursive_mutex& getLogLock() { return m_lock; }
  bool isUploadInFlight();
  void setUploadInFlight(bool inFlight);
  char* getLogBuffer() { return m_buffer; }
  unsigned bufferedLength();
  void setBufferedLength(int length);
  void setUploadLevel(int level);

 private:
  LogUpload();
  ~LogUpload() override = default;
  // Builds the request for text; the caller holds the lock and has marked the upload in flight.
  void sendLocked(const char* text, size_t length);

  // Guarded by the log lock.
  std::recursive_mutex m_lock;
  std::string m_url;
  bool m_inFlight = false;
  int m_level = -1;
  unsigned m_bufferedLength = 0;
  char m_buffer[kBufferSize] = {};  // zero-filled once; appending copies without allocating
};

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Classes/net/HttpResume.h"
#include "engine/base/Ref.h"

typedef void CURL;

namespace qv {

// One progress report of a download, waiting for the main thread.
struct ProgressArgs {
  double speed = 0;     // bytes/s (the ramp's limit while the speed is being changed)
  double timeLeft = 0;  // seconds
  int64_t bytes = 0;    // received in this transfer
  int handler = -1;
  std::string path;
  std::string userData;
};

// The completion report of a transfer or an unpacking.
struct FinishedArgs {
  int64_t elapsed = 0;  // wall-clock microseconds
  int code = 0;
  int handler = -1;
  std::string key;
  std::string response;
  std::string userData;
};

// One download's state, owned by its thread. Sizes are 64-bit.
struct ThreadParams {
  int64_t written = 0;
  int64_t remoteSize = 0;
  int lastPercent = 0;
  int64_t resumeOffset = 0;
  int progressHandler = -1;
  FILE* file = nullptr;
  CURL* curl = nullptr;
  std::string path;
  std::string userData;
  // what the server answered, and whether its body continues the local file
  zef::net::HttpAnswer answer;
  zef::net::ResumeRecord expected;
  bool planned = false;
  zef::net::BodyPlan plan = zef::net::BodyPlan::kAppend;
};

// The scripts' transfer service: each GET, POST, download and unpacking runs on a thread of its
// own; downloads resume partial files of the same remote file and can be throttled; progress and
// completion reach Lua handlers on the main thread, one report per transfer per frame.
// A handler id of -1 means none.
class CQVCurl : public engine::Ref {
 public:
  static CQVCurl* instance();
  static void purge();
  // The singleton when there is one (never creates it).
  static CQVCurl* existingInstance();

  // Per-frame delivery on the main thread; handlers run without the service's lock held.
  void update(float dt) override;
  virtual bool init();
  virtual bool verifyUrl(const char* url);
  virtual void curl_download(const char* url, const char* path, int progressHandler, int finishedHandler,
                             const char* userData = "");
  virtual void curl_get(const char* url, int handler, const char* userData = "");
  virtual void curl_post(const char* url, const char* postFields, int handler, const char* userData = "");
  virtual void progressCB(int64_t bytes, ThreadParams* params, double speed, double timeLeft);
  virtual void finishedCB(int code, const std::string& key, int64_t elapsed, int handler,
                          const std::string& userData, const std::string& response);
  virtual void stop();
  virtual bool isStop();
  virtual void setSpeed(int kb = -1);
  virtual bool isChangeSpeed();
  virtual void setTimeout(int seconds);
  virtual void uncompressTo(const char* folder, const char* zipPath, bool removeZip, int handler);
  virtual void _setShareHandle(CURL* handle);
  // Remote length by a request without body (-1 when unknown); the answer's headers go to answer.
  virtual int64_t _getDownloadFileLenth(const char* url, zef::net::HttpAnswer* answer);
  virtual int64_t _getLocalFileLenth(const char* path);
  virtual void _download(std::string url, std::string path, int progressHandler, int finishedHandler,
                         std::string userData);
  virtual void _curl_get(std::string url, int handler, std::string userData);
  virtual void _curl_post(std::string url, std::string postFields, int handler, std::string userData);
  virtual void _normalInitCurl(CURL* handle, const char* url);
  virtual void _cleanFinishedArgs();

  // Handler ids that the scripts handed over with curl_get, curl_download and uncompressTo: the
  // service removes them from the Lua engine after the transfer's last report (a completion
  // waiting for delivery that a newer one of the same key replaces counts as delivered) and when
  // it is destroyed. Ids it was not given this way (those of native callers, and the number of
  // curl_post, which the script keeps) are never removed. Main thread.
  void adoptHandlers(int finishedHandler, int progressHandler = -1);

  void copyFile(const char* from, const char* to);
  void removeDirectory(const char* path);

  int64_t getSpeedTarget() const { return m_speedTarget.load(); }

  // libcurl callbacks of a download (public for the C callbacks).
  int onDownloadProgress(ThreadParams* params, int64_t total, int64_t received);
  size_t onDownloadBody(ThreadParams* params, const char* data, size_t bytes);
  bool isPurging() const { return m_purging.load(); }

  // A delete from the scripts may be given the singleton: it is then forgotten as by purge.
  ~CQVCurl() override;

 protected:
  CQVCurl();

 private:
  // Runs body on a detached thread counted for purge; a transfer's body runs as work inside
  // libcurl (engine::HttpLibrary::Work), or not at all once the process's end has begun.
  template <typename F>
  void startThread(F body, bool transfer = true);
  void threadEnded();
  void _uncompress(std::string folder, std::string zipPath, bool removeZip, int handler);

  std::atomic<int64_t> m_speedTarget{0};
  std::atomic<int> m_timeout{600};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_speedChange{false};
  std::atomic<bool> m_purging{false};

  std::mutex m_mutex;  // both maps and the reports' creation
  std::map<std::string, std::deque<ProgressArgs>> m_progress;
  std::map<std::string, FinishedArgs> m_finished;
  std::vector<int> m_replaced;  // handlers of completions that were never delivered

  // main thread only
  void releaseAdopted(int handler);
  std::set<int> m_adopted;
  std::map<int, int> m_progressOf;  // a download's completion handler -> its progress handler

  std::mutex m_threadsMutex;
  std::condition_variable m_threadsDone;
  int m_threads = 0;
};

}  // namespace qv

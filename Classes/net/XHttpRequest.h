#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/network/HttpRequest.h"

namespace zef {
namespace net {

class XHttpResponse;

// Unpacks a downloaded archive for XHttpRequest::uncompressTo. The unpacking service belongs to
// the application's start-up services above the network code, which install it when they start
// (installNetworkServices, Classes/App/Startup/NetworkServices.h).
class XArchiveUnpacker {
 public:
  virtual ~XArchiveUnpacker() = default;
  // Queues the unpacking of the archive into the destination (a folder path ending in "/"); the
  // handler receives the reports and is the unpacker's from now on.
  virtual bool uncompressTo(const std::string& destination, const std::string& archive,
                            int handler) = 0;
};

// A request of XHttpClient: the engine's request plus the request id, the script handler that
// receives the response, and, for a GET into a file (save-to path), the download's progress.
// Positions and sizes are 64-bit: files beyond 4 GiB and percentages of files beyond 21 MB are
// computed without overflow.
class XHttpRequest : public engine::HttpRequest {
 public:
  XHttpRequest() = default;
  // Removes its handler id from the Lua engine.
  ~XHttpRequest() override;

  static XHttpRequest* create();  // autoreleased

  virtual int getReqId() const { return m_reqId; }
  virtual void setReqId(int id) { m_reqId = id; }

  // Stores the handler id (a replaced one is removed from the Lua engine) and makes the request
  // its own response target.
  void setResponseCallback(int handler);
  int getScriptHandler() const { return m_scriptHandler; }

  void setSaveTo(const std::string& path) { m_saveTo = path; }
  const std::string& getSaveTo() const { return m_saveTo; }

  uint64_t getCurrentPos() const { return m_currentPos.load(); }
  void setCurrentPos(uint64_t pos) { m_currentPos = pos; }
  // The file size when known, else the base size (which is then stored as the file size).
  uint64_t getFileSize();
  void setFileSize(uint64_t size) { m_fileSize = size; }
  // Size of the save-to file before the transfer (0 without path or file), measured once.
  uint64_t getBaseFileSize();
  // The script setters count from the start of a resumed file: they add the stored base size.
  uint64_t storedBaseFileSize() const { return m_baseSize.load(); }
  // For the worker: the size of the file as the transfer starts (measured again for every
  // transfer, so that a request sent again after a partial transfer appends at the real end);
  // a transfer that starts the file over has base 0.
  uint64_t measureBaseFileSize();
  void resetBaseFileSize();

  // Unpacks the file at the save-to path into the folder; handler receives the unzip reports.
  // Without an installed unpacker nothing is queued: logged, the handler removed, false.
  bool uncompressTo(const std::string& folder, int handler);
  // Installs the unpacker (main thread, at start-up); null removes it.
  static void setUnpacker(XArchiveUnpacker* unpacker);

  // The scripts' forms: positions are set counting from the start of a resumed file (the base
  // size stored at that moment is added). The getters give the whole 64-bit values; the setters
  // take script numbers as the engine converts them to unsigned integers (see toSize).
  // `createForScript` gives a request owned by the caller (neither autoreleased nor collected).
  static XHttpRequest* createForScript() { return new XHttpRequest(); }
  double scriptGetCurrentPos() const { return static_cast<double>(getCurrentPos()); }
  void scriptSetCurrentPos(double n) { setCurrentPos(toSize(n) + storedBaseFileSize()); }
  double scriptGetFileSize() { return static_cast<double>(getFileSize()); }
  void scriptSetFileSize(double n) { setFileSize(toSize(n) + storedBaseFileSize()); }

  // Response target: calls the script handler with the response ("XHttpResponse", or
  // "HttpResponse" for a plain one of the engine's client).
  void onResponse(engine::HttpClient* client, engine::HttpResponse* response);

 private:
  // Truncated toward zero, the low 32 bits kept (as unsigned), NaN and infinities 0.
  static uint64_t toSize(double n);

  int m_reqId = 0;
  int m_scriptHandler = 0;
  std::atomic<uint64_t> m_currentPos{0};
  std::atomic<uint64_t> m_fileSize{0};
  std::atomic<uint64_t> m_baseSize{0};
  std::mutex m_baseMutex;
  bool m_baseComputed = false;
  std::string m_saveTo;
};

}  // namespace net
}  // namespace zef

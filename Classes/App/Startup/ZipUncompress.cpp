#include "Classes/App/Startup/ZipUncompress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>

#include <minizip/unzip.h>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace {

const size_t kBlockSize = 8192;
// Written last, once every other entry is in place.
const char kVersionStamp[] = "data/version.txt";
const char kStagingSuffix[] = ".unpacking";

const char* messageName(UncompressMessage::Kind kind) {
  switch (kind) {
    case UncompressMessage::Begin: return "begin";
    case UncompressMessage::Update: return "update";
    case UncompressMessage::End: return "end";
    case UncompressMessage::Error: return "error";
  }
  return "error";
}

bool beginsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// An absolute name, or one with a ".." component, would leave the destination. A name with a
// zero byte would be written under the shorter name before that byte.
bool leavesDestination(const std::string& name) {
  if (!name.empty() && name[0] == '/') return true;
  if (name.find('\0') != std::string::npos) return true;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    if (name.compare(start, slash - start, "..") == 0 && slash - start == 2) return true;
    start = slash + 1;
  }
  return false;
}

// An archive of no entries is its end record alone. minizip's search for that record never
// looks at offset 0, so it cannot open such an archive; it is recognised here.
bool isEmptyArchive(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  unsigned char record[22];
  const bool read = std::fread(record, 1, sizeof record, f) == sizeof record;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  if (!read) return false;
  auto u16 = [&](int at) { return record[at] | (record[at + 1] << 8); };
  return record[0] == 'P' && record[1] == 'K' && record[2] == 5 && record[3] == 6 &&
         u16(8) == 0 && u16(10) == 0 && size == 22 + u16(20);
}

}  // namespace

UncompressRequest::~UncompressRequest() { ENGINE_SAFE_RELEASE(target); }

ZipUncompress* ZipUncompress::getInstance() {
  // Never destroyed: the worker may still be retiring when the process ends.
  static ZipUncompress* instance = new ZipUncompress();
  return instance;
}

namespace {

UncompressRequest* buildRequest(const char* destination, const char* zipPath,
                                const char* rootPrefix, engine::Array* filters) {
  UncompressRequest* request = new UncompressRequest();
  request->destination = destination ? destination : "";
  request->zipPath = zipPath ? zipPath : "";
  request->rootPrefix = rootPrefix ? rootPrefix : "";
  if (filters) {
    for (unsigned int i = 0; i < filters->count(); ++i) {
      if (auto* text = dynamic_cast<engine::String*>(filters->objectAtIndex(i)))
        request->filters.push_back(text->getString());
    }
  }
  return request;
}

}  // namespace

bool ZipUncompress::uncompressTo(const char* destination, const char* zipPath, int scriptHandler,
                                 const char* rootPrefix, engine::Array* filters) {
  UncompressRequest* request = buildRequest(destination, zipPath, rootPrefix, filters);
  request->scriptHandler = scriptHandler;
  return queue(request);
}

bool ZipUncompress::uncompressTo(const char* destination, const char* zipPath,
                                 engine::Ref* target, engine::SEL_CallFuncO callback,
                                 const char* rootPrefix, engine::Array* filters) {
  UncompressRequest* request = buildRequest(destination, zipPath, rootPrefix, filters);
  request->scriptHandler = 0;
  request->target = target;
  ENGINE_SAFE_RETAIN(target);
  request->callback = callback;
  return queue(request);
}

bool ZipUncompress::queue(UncompressRequest* request) {
  if (this != getInstance()) return getInstance()->queue(request);
  bool startWorker = false;
  {
    std::lock_guard<std::mutex> lock(m_requestMutex);
    m_requests.push_back(request);
    if (!m_workerRunning) {
      m_workerRunning = true;
      startWorker = true;
    }
  }
  ++m_pendingCount;
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  if (m_helper == nullptr) m_helper = new UHelper();
  // Registered once; again only when the scheduler was emptied meanwhile.
  if (!scheduler->isUpdateScheduled(m_helper)) scheduler->scheduleUpdateForTarget(m_helper, 0, true);
  scheduler->resumeTarget(m_helper);
  if (startWorker) {
    try {
      // The worker retires by itself when the list is empty; nobody joins it.
      std::thread(&ZipUncompress::workerLoop, this).detach();
    } catch (const std::system_error& e) {
      engine::log("can not start the uncompress thread: %s", e.what());
      {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_workerRunning = false;  // the next request tries again
        m_requests.remove(request);
      }
      // Nobody would ever answer this request: it ends with error, delivered like any other, so
      // its caller (start-up among them) goes on.
      UncompressMessage* message = new UncompressMessage();
      message->kind = UncompressMessage::Error;
      message->request = request;
      m_helper->post(message);
    }
  }
  return true;
}

void ZipUncompress::workerLoop() {
  for (;;) {
    UncompressRequest* request = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_requestMutex);
      if (m_requests.empty()) {
        m_workerRunning = false;
        return;
      }
      request = m_requests.front();
      m_requests.pop_front();
    }
    unpack(request);
  }
}

bool ZipUncompress::createDir(const char* path) {
  if (path == nullptr) return false;
  std::string full(path);
  if (!full.empty() && full.back() != '/') full += '/';
  for (size_t slash = full.find('/'); slash != std::string::npos;
       slash = full.find('/', slash + 1)) {
    const std::string prefix = full.substr(0, slash + 1);
    struct stat st;
    if (stat(prefix.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return false;
      continue;
    }
    if (mkdir(prefix.c_str(), 0755) != 0) {
      // Another thread may have made it meanwhile.
      if (errno == EEXIST && stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
      return false;
    }
  }
  return true;
}

void ZipUncompress::unpack(UncompressRequest* request) {
  // The worker's own copies: the request is handed to the main thread with its last message.
  const std::string zipPath = request->zipPath;
  const std::string destination = request->destination;
  const std::string rootPrefix = request->rootPrefix;
  const std::vector<std::string> filters = request->filters;

  auto send = [this, request](UncompressMessage::Kind kind, int number, std::string text) {
    UncompressMessage* message = new UncompressMessage();
    message->kind = kind;
    message->number = number;
    message->text = std::move(text);
    message->request = request;
    m_helper->post(message);
  };

  unzFile zip = unzOpen64(zipPath.c_str());
  if (zip == nullptr && isEmptyArchive(zipPath)) {
    engine::log("start uncompressing");
    send(UncompressMessage::Begin, 0, std::string());
    engine::log("end uncompressing");
    send(UncompressMessage::End, 0, std::string());
    return;
  }
  if (zip == nullptr) {
    engine::log("can not open downloaded zip file %s", zipPath.c_str());
    send(UncompressMessage::Error, 0, std::string());
    return;
  }
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
    engine::log("can not read file global info of %s", zipPath.c_str());
    send(UncompressMessage::Error, 0, std::string());
    unzClose(zip);
    return;
  }
  engine::log("start uncompressing");
  const int count = static_cast<int>(global.number_entry);
  send(UncompressMessage::Begin, count, std::string());

  std::vector<char> buffer(kBlockSize);
  std::string stagedStamp;  // staging file of the version stamp, renamed at the end
  std::string stampPath;
  auto fail = [&](bool entryOpen) {
    if (entryOpen) unzCloseCurrentFile(zip);
    unzClose(zip);
    if (!stagedStamp.empty()) std::remove(stagedStamp.c_str());
    send(UncompressMessage::Error, 0, std::string());
  };

  const size_t prefixLength = rootPrefix.size();
  for (int i = 1; i <= count; ++i) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      engine::log("can not read file info");
      return fail(false);
    }
    // The whole name, however long: a cut name could name another file.
    std::vector<char> nameBuffer(info.size_filename + 1, 0);
    if (unzGetCurrentFileInfo64(zip, &info, nameBuffer.data(), nameBuffer.size(), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
      engine::log("can not read file info");
      return fail(false);
    }
    const std::string rawName(nameBuffer.data(), info.size_filename);
    std::string name = rawName;
    bool skipped = false;
    if (prefixLength > 0) {
      if (name.size() < prefixLength) {
        skipped = true;
      } else if (rootPrefix.back() != '/') {
        engine::log("filter error");
        return fail(false);
      } else if (!beginsWith(name, rootPrefix)) {
        skipped = true;
      } else {
        for (const std::string& filter : filters) {
          if (beginsWith(name, filter)) {
            skipped = true;
            break;
          }
        }
        if (!skipped) name.erase(0, prefixLength);
      }
    }
    if (!skipped && leavesDestination(name)) skipped = true;

    if (skipped) {
      engine::log("filter %s", rawName.c_str());
      send(UncompressMessage::Update, i, rawName);
    } else {
      const std::string outputPath = destination + name;
      const size_t lastSlash = outputPath.rfind('/');
      if (lastSlash != std::string::npos &&
          !createDir(outputPath.substr(0, lastSlash + 1).c_str())) {
        engine::log("can not create directory %s", outputPath.c_str());
        return fail(false);
      }
      if (!rawName.empty() && rawName.back() == '/') {
        send(UncompressMessage::Update, i, outputPath);
      } else {
        if (unzOpenCurrentFile(zip) != UNZ_OK) {
          engine::log("can not open file %s", rawName.c_str());
          return fail(false);
        }
        const bool isStamp = name == kVersionStamp;
        const std::string writePath = isStamp ? outputPath + kStagingSuffix : outputPath;
        FILE* out = std::fopen(writePath.c_str(), "wb");
        if (out == nullptr) {
          engine::log("can not open destination file %s", outputPath.c_str());
          return fail(true);
        }
        if (isStamp) {
          stagedStamp = writePath;
          stampPath = outputPath;
        }
        int error = 0;
        bool writeFailed = false;
        for (;;) {
          const int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
          if (n < 0) {
            error = n;
            break;
          }
          if (n == 0) break;
          if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) {
            writeFailed = true;
            break;
          }
        }
        if (std::fclose(out) != 0) writeFailed = true;
        if (error == 0 && !writeFailed) {
          // Closing the entry checks its CRC once it was read whole.
          const int closed = unzCloseCurrentFile(zip);
          if (closed != UNZ_OK) error = closed;
        } else {
          unzCloseCurrentFile(zip);
        }
        if (error != 0 || writeFailed) {
          if (writeFailed)
            engine::log("can not write destination file %s", outputPath.c_str());
          else
            engine::log("can not read zip file %s, error code is %d", rawName.c_str(), error);
          std::remove(writePath.c_str());  // a partial or corrupt file is never left behind
          if (isStamp) stagedStamp.clear();
          return fail(false);
        }
        send(UncompressMessage::Update, i, outputPath);
      }
    }
    // Folder entries and skipped ones have no open entry here: closing is harmless.
    unzCloseCurrentFile(zip);
    if (i < count && unzGoToNextFile(zip) != UNZ_OK) {
      engine::log("can not read next file");
      return fail(false);
    }
  }
  unzClose(zip);
  if (!stagedStamp.empty() && std::rename(stagedStamp.c_str(), stampPath.c_str()) != 0) {
    engine::log("can not open destination file %s", stampPath.c_str());
    std::remove(stagedStamp.c_str());
    send(UncompressMessage::Error, 0, std::string());
    return;
  }
  engine::log("end uncompressing");
  send(UncompressMessage::End, 0, std::string());
}

void ZipUncompress::UHelper::post(UncompressMessage* message) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_messages.push_back(message);
}

void ZipUncompress::UHelper::update(float) {
  if (m_busy) return;
  m_busy = true;
  for (;;) {
    UncompressMessage* message = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_messages.empty()) {
        m_busy = false;
        return;
      }
      message = m_messages.front();
      m_messages.pop_front();
    }
    UncompressRequest* request = message->request;
    const char* name = messageName(message->kind);
    if (request->scriptHandler > 0) {
      engine::LuaEngine* lua = engine::LuaEngine::getInstance();
      lua->pushString(name);
      int args = 1;
      if (message->kind == UncompressMessage::Begin) {
        lua->pushInt(message->number);
        args = 2;
      } else if (message->kind == UncompressMessage::Update) {
        lua->pushInt(message->number);
        lua->pushString(message->text.c_str(), message->text.size());
        args = 3;
      }
      lua->executeFunctionByHandler(request->scriptHandler, args);
    } else if (request->target && request->callback) {
      engine::String* text = engine::String::create(name);
      engine::Ref* target = request->target;
      const engine::SEL_CallFuncO callback = request->callback;
      (target->*callback)(text);
    }
    const bool last =
        message->kind == UncompressMessage::End || message->kind == UncompressMessage::Error;
    delete message;
    if (last) {
      // The progress function is called no more: its handler goes with the request.
      if (request->scriptHandler > 0)
        engine::LuaEngine::getInstance()->removeHandler(request->scriptHandler);
      delete request;
      m_busy = false;
      ZipUncompress::getInstance()->finished();
      return;
    }
  }
}

void ZipUncompress::finished() {
  --m_pendingCount;
  if (m_pendingCount == 0)
    engine::Director::getInstance()->getScheduler()->pauseTarget(m_helper);
}

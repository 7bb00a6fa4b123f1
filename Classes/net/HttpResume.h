#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zef {
namespace net {

// What a server said about a transfer, from its header lines (the last response counts when
// redirects are followed: a status line starts afresh).
struct HttpAnswer {
  long status = 0;
  int64_t contentLength = -1;
  int64_t rangeStart = -1;  // Content-Range: bytes start-end/total
  int64_t rangeTotal = -1;
  std::string etag;  // strong validators only
  std::string lastModified;

  void parseHeaderLine(const char* line, size_t length);
  // The remote file's whole length, when the answer tells it.
  int64_t remoteLength() const;
  // The validator to keep for a later If-Range (strong ETag first, else Last-Modified).
  std::string validator() const;
};

// Kept beside a partly downloaded file ("<path>.resume"): the remote file's length and validator,
// so that a later transfer resumes the file only when it is the same remote file.
struct ResumeRecord {
  int64_t length = -1;
  std::string validator;

  static std::string pathFor(const std::string& filePath);
  static bool load(const std::string& filePath, ResumeRecord* out);
  void save(const std::string& filePath) const;
  static void remove(const std::string& filePath);
};

// What to do with the body of an answer to a transfer that asked to resume at `resumeFrom`.
enum class BodyPlan {
  kAppend,   // the answer continues the local file at its end
  kRestart,  // the answer is the whole file: the local file starts over
  kReject,   // the answer does not fit the local file (another range or another remote file)
  kNotBody,  // an error status: the body is no part of the file
};
BodyPlan planBody(const HttpAnswer& answer, int64_t resumeFrom, const ResumeRecord* record);

}  // namespace net
}  // namespace zef

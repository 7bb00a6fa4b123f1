#include "Classes/net/HttpResume.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <strings.h>

namespace zef {
namespace net {
namespace {

std::string trimmed(const char* begin, const char* end) {
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  while (end > begin && (end[-1] == '\r' || end[-1] == '\n' || end[-1] == ' ' || end[-1] == '\t')) --end;
  return std::string(begin, end);
}

}  // namespace

void HttpAnswer::parseHeaderLine(const char* line, size_t length) {
  const char* end = line + length;
  if (length >= 5 && std::strncmp(line, "HTTP/", 5) == 0) {
    *this = HttpAnswer();
    const char* space = static_cast<const char*>(std::memchr(line, ' ', length));
    if (space) status = std::strtol(space + 1, nullptr, 10);
    return;
  }
  const char* colon = static_cast<const char*>(std::memchr(line, ':', length));
  if (!colon) return;
  std::string name(line, colon);
  std::string value = trimmed(colon + 1, end);
  if (strcasecmp(name.c_str(), "Content-Length") == 0) {
    contentLength = std::strtoll(value.c_str(), nullptr, 10);
  } else if (strcasecmp(name.c_str(), "Content-Range") == 0) {
    long long start = -1, last = -1, total = -1;
    if (std::sscanf(value.c_str(), "bytes %lld-%lld/%lld", &start, &last, &total) >= 2) {
      rangeStart = start;
      rangeTotal = total;
    } else if (std::sscanf(value.c_str(), "bytes */%lld", &total) == 1) {
      rangeTotal = total;
    }
  } else if (strcasecmp(name.c_str(), "ETag") == 0) {
    etag = value.compare(0, 2, "W/") == 0 ? std::string() : value;  // weak tags cannot guard ranges
  } else if (strcasecmp(name.c_str(), "Last-Modified") == 0) {
    lastModified = value;
  }
}

int64_t HttpAnswer::remoteLength() const {
  if (status == 206) return rangeTotal;
  if (status == 200) return contentLength;
  return -1;
}

std::string HttpAnswer::validator() const { return !etag.empty() ? etag : lastModified; }

std::string ResumeRecord::pathFor(const std::string& filePath) { return filePath + ".resume"; }

bool ResumeRecord::load(const std::string& filePath, ResumeRecord* out) {
  std::ifstream in(pathFor(filePath));
  if (!in) return false;
  ResumeRecord record;
  std::string length;
  if (!std::getline(in, length)) return false;
  record.length = std::strtoll(length.c_str(), nullptr, 10);
  std::getline(in, record.validator);
  *out = record;
  return true;
}

void ResumeRecord::save(const std::string& filePath) const {
  std::ofstream out(pathFor(filePath), std::ios::trunc);
  out << length << "\n" << validator << "\n";
}

void ResumeRecord::remove(const std::string& filePath) { std::remove(pathFor(filePath).c_str()); }

BodyPlan planBody(const HttpAnswer& answer, int64_t resumeFrom, const ResumeRecord* record) {
  if (answer.status < 200 || answer.status >= 300) return BodyPlan::kNotBody;
  if (answer.status == 206) {
    if (answer.rangeStart != resumeFrom) return BodyPlan::kReject;
    if (record && record->length >= 0 && answer.rangeTotal >= 0 && answer.rangeTotal != record->length)
      return BodyPlan::kReject;
    if (record && !record->validator.empty() && !answer.validator().empty() &&
        answer.validator() != record->validator)
      return BodyPlan::kReject;
    return BodyPlan::kAppend;
  }
  if (answer.status == 200) return resumeFrom > 0 ? BodyPlan::kRestart : BodyPlan::kAppend;
  return BodyPlan::kReject;  // another success status cannot be part of a file
}

}  // namespace net
}  // namespace zef

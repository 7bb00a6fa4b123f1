#include "Classes/net/HttpResume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zef::net::BodyPlan;
using zef::net::HttpAnswer;
using zef::net::ResumeRecord;

namespace {

HttpAnswer answerOf(const std::vector<std::string>& lines) {
  HttpAnswer a;
  for (const std::string& l : lines) a.parseHeaderLine(l.data(), l.size());
  return a;
}

}  // namespace

TEST(HttpResume, HeaderLinesOfTheLastResponseCount) {
  HttpAnswer a = answerOf({"HTTP/1.1 302 Found\r\n", "Content-Length: 5\r\n", "ETag: \"old\"\r\n", "\r\n",
                           "HTTP/1.1 206 Partial Content\r\n", "content-range: bytes 100-199/1000\r\n",
                           "ETag: W/\"weak\"\r\n", "Last-Modified: Sat, 26 Dec 2026 09:00:00 GMT\r\n"});
  EXPECT_EQ(a.status, 206);
  EXPECT_EQ(a.rangeStart, 100);
  EXPECT_EQ(a.rangeTotal, 1000);
  EXPECT_EQ(a.remoteLength(), 1000);
  EXPECT_EQ(a.etag, "");  // weak tags cannot guard a range
  EXPECT_EQ(a.validator(), "Sat, 26 Dec 2026 09:00:00 GMT");
  HttpAnswer whole = answerOf({"HTTP/1.1 200 OK\r\n", "Content-Length: 1000\r\n", "ETag: \"abc\"\r\n"});
  EXPECT_EQ(whole.remoteLength(), 1000);
  EXPECT_EQ(whole.validator(), "\"abc\"");
}

TEST(HttpResume, BodyPlans) {
  ResumeRecord same;
  same.length = 1000;
  same.validator = "\"abc\"";
  struct Case {
    std::vector<std::string> lines;
    int64_t resumeFrom;
    const ResumeRecord* record;
    BodyPlan plan;
  };
  const Case cases[] = {
      {{"HTTP/1.1 206 P", "Content-Range: bytes 400-999/1000", "ETag: \"abc\""}, 400, &same, BodyPlan::kAppend},
      {{"HTTP/1.1 206 P", "Content-Range: bytes 400-999/1000"}, 400, nullptr, BodyPlan::kAppend},
      {{"HTTP/1.1 206 P", "Content-Range: bytes 0-999/1000"}, 400, nullptr, BodyPlan::kReject},
      {{"HTTP/1.1 206 P", "Content-Range: bytes 400-1999/2000"}, 400, &same, BodyPlan::kReject},
      {{"HTTP/1.1 206 P", "Content-Range: bytes 400-999/1000", "ETag: \"new\""}, 400, &same, BodyPlan::kReject},
      {{"HTTP/1.1 200 OK", "Content-Length: 1000"}, 400, &same, BodyPlan::kRestart},
      {{"HTTP/1.1 200 OK", "Content-Length: 1000"}, 0, nullptr, BodyPlan::kAppend},
      {{"HTTP/1.1 404 Not Found"}, 400, nullptr, BodyPlan::kNotBody},
      {{"HTTP/1.1 416 Range Not Satisfiable", "Content-Range: bytes */1000"}, 1000, nullptr, BodyPlan::kNotBody},
      {{"HTTP/1.1 204 No Content"}, 0, nullptr, BodyPlan::kReject},
  };
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    EXPECT_EQ(static_cast<int>(zef::net::planBody(answerOf(c.lines), c.resumeFrom, c.record)), static_cast<int>(c.plan))
        << "case " << n;
  }
}

/*
 * Drives qv::CQVCurl against local servers and checks downloads, resuming, speed limits, plain
 * requests, TLS and unpacking. Report handlers are Lua functions that append records to the global
 * events list. A test starts a request, pumps frames until enough finished records are there, then
 * reads the records through LuaProbe and compares the files on disk. The nginx server and the
 * service outlive a single test, so SetUp empties the list, makes new handlers and lifts the speed
 * limit.
 */
#include "Classes/net/CQVCurl.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "engine/log/Log.h"
#include "tests/http/support/FramePump.h"
#include "tests/http/support/HttpPeers.h"
#include "tests/http/support/LuaProbe.h"

using namespace velmortest;

namespace {

// Both recorders append to one list in the order of the calls, so a test can check that progress
// came before the finish. Frame number and thread are taken inside the call, since they could not
// be found out later.
const char* kRecorders = R"(
function progressRecorder()
  return function(speed, left, bytes, path, tag)
    events[#events + 1] = {kind = "p", speed = speed, left = left, bytes = bytes, path = path, tag = tag,
                           frame = frameNo(), main = onMain()}
  end
end
function finishedRecorder()
  return function(code, key, ticks, response, tag)
    events[#events + 1] = {kind = "f", code = code, key = key, ticks = ticks, response = response, tag = tag,
                           frame = frameNo(), main = onMain()}
  end
end
function countKind(kind)
  local n = 0
  for _, e in ipairs(events) do if e.kind == kind then n = n + 1 end end
  return n
end
function lastFinished()
  for i = #events, 1, -1 do if events[i].kind == "f" then return events[i] end end
end
)";

// Fixture for the tests below: the server is shared by the suite, while the temporary folder and
// the handlers belong to one test.
class Downloader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_nginx = new Nginx(2 * 1024 * 1024); }
  // The service is purged first, so that its transfers have ended before their server goes away.
  static void TearDownTestSuite() {
    qv::CQVCurl::purge();
    delete s_nginx;
  }
  void SetUp() override {
    ASSERT_TRUE(s_nginx->ok());
    // The recorder functions must be defined before the handler lines below, which call them.
    LuaProbe::run(kRecorders);
    LuaProbe::run("events = {}");
    m_progress = LuaProbe::handler("return progressRecorder()");
    m_finished = LuaProbe::handler("return finishedRecorder()");
    // The service keeps its speed setting between tests, so a limit left by an earlier one is
    // lifted here.
    curl()->setSpeed(0);
    pumpFrames([] { return true; });
  }
  // Fetched anew for each use and not kept in a member: purge ends the current service, and a
  // stored pointer would then dangle.
  static qv::CQVCurl* curl() { return qv::CQVCurl::instance(); }
  int finishedCount() { return static_cast<int>(LuaProbe::num("countKind('f')")); }
  // The count is the total since SetUp, not the number of new reports: a test's second request
  // waits for 2.
  bool waitFinished(int count, double seconds = 30) {
    return pumpFrames([&] { return finishedCount() >= count; }, seconds);
  }
  // Call it after waitFinished: with no finished record lastFinished() gives nil, and reading its
  // code is a Lua error.
  int lastCode() { return static_cast<int>(LuaProbe::num("lastFinished().code")); }

  // Static because gtest builds a new fixture object for each test.
  static Nginx* s_nginx;
  LuaProbe m_probe;
  TempDir m_tmp;
  int m_progress = 0;
  int m_finished = 0;
};

Nginx* Downloader::s_nginx = nullptr;

}  // namespace

TEST_F(Downloader, ProgressInWholePercentStepsOnePerFrameThenFinished) {
  // The odd 17 bytes keep the percentages from coming out even: 1048576 of 2097169 bytes is
  // 49.9996 %, which counts as 49.
  const size_t size = 2 * 1024 * 1024 + 17;
  std::string data = randomBytes(size, 21);
  writeFile(s_nginx->www("dl.bin"), data);
  std::string path = m_tmp.file("dl.bin");
  // throttled by the downloader itself, so that the bytes arrive evenly rather than in bursts
  curl()->setSpeed(2048);
  curl()->curl_download(s_nginx->url("/files/dl.bin").c_str(), path.c_str(), m_progress, m_finished, "tag1");
  ASSERT_TRUE(waitFinished(1));
  EXPECT_EQ(lastCode(), 0);
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary strings on a failure.
  EXPECT_TRUE(readFile(path) == data);
  // every progress report: on the main thread, its own frame, a higher whole percentage
  LuaProbe::run(R"(
    check = {ok = true, count = 0, why = ""}
    local lastFrame, lastPercent = -1, -1
    for _, e in ipairs(events) do
      if not e.main then check.ok = false; check.why = "not main" end
      if e.kind == "p" then
        check.count = check.count + 1
        local percent = math.floor(e.bytes * 100 / )" + std::to_string(size) + R"()
        if e.frame <= lastFrame then check.ok = false; check.why = "two in one frame" end
        if percent <= lastPercent then check.ok = false; check.why = "percent not rising" end
        if e.tag ~= "tag1" or e.path ~= ")" + path + R"(" then check.ok = false; check.why = "payload" end
        lastFrame, lastPercent = e.frame, percent
      else
        if e.frame <= lastFrame then check.ok = false; check.why = "finished before progress" end
      end
    end
  )");
  // The reason is joined to the flag, so a failure shows its cause, for example "falsetwo in one
  // frame".
  EXPECT_EQ(LuaProbe::str("tostring(check.ok) .. check.why"), "true");
  // Bytes can arrive several percent at a time, so fewer than 100 reports are fine; 10 show that
  // they were spread over the transfer.
  EXPECT_GE(LuaProbe::num("check.count"), 10);
  EXPECT_LE(LuaProbe::num("check.count"), 100);
  EXPECT_EQ(LuaProbe::str("lastFinished().key"), path);
  EXPECT_EQ(LuaProbe::str("lastFinished().tag"), "tag1");
  EXPECT_GT(LuaProbe::num("lastFinished().ticks"), 0);
}

TEST_F(Downloader, PercentagesOfLargeFilesDoNotOverflow) {
  // beyond 21 MB, bytes x 100 no longer fits 32 bits
  const size_t size = 30 * 1000 * 1000;
  // At the end 30,000,000 x 100 is 3,000,000,000, above the signed 32-bit maximum of
  // 2,147,483,647.
  writeFile(s_nginx->www("large.bin"), randomBytes(size, 29));
  std::string path = m_tmp.file("large.bin");
  curl()->curl_download(s_nginx->url("/files/large.bin").c_str(), path.c_str(), m_progress, m_finished);
  ASSERT_TRUE(waitFinished(1));
  EXPECT_EQ(lastCode(), 0);
  EXPECT_EQ(fileSize(path), static_cast<long long>(size));
  // The loop leaves the byte count of the last progress record; with no such record it stays -1
  // and the check fails.
  LuaProbe::run("lastBytes = -1; for _, e in ipairs(events) do if e.kind == 'p' then lastBytes = e.bytes end end");
  EXPECT_EQ(LuaProbe::num("lastBytes"), static_cast<double>(size));  // the 100 % report came
}

TEST_F(Downloader, CompleteFileFinishesAtOnceAndNearlyCompleteResumes) {
  std::string data = randomBytes(200000, 22);
  writeFile(s_nginx->www("done.bin"), data);
  std::string path = m_tmp.file("done.bin");
  writeFile(path, data);
  // The file on disk already has the full 200000 bytes, so there is nothing to fetch, yet the
  // finished handler still has to run.
  curl()->curl_download(s_nginx->url("/files/done.bin").c_str(), path.c_str(), m_progress, m_finished);
  ASSERT_TRUE(waitFinished(1));
  EXPECT_EQ(lastCode(), 0);
  EXPECT_EQ(LuaProbe::num("countKind('p')"), 0);
  // 99.5 %: integer percentage 99, resumed
  writeFile(path, data.substr(0, 199000));
  curl()->curl_download(s_nginx->url("/files/done.bin").c_str(), path.c_str(), m_progress, m_finished);
  ASSERT_TRUE(waitFinished(2));
  EXPECT_EQ(lastCode(), 0);
  EXPECT_TRUE(readFile(path) == data);
}

TEST_F(Downloader, ResumedDownloadReportsFromThePercentageOnDisk) {
  // Half the file is on disk: the reports count whole percent of the whole file, so the first
  // comes about one percent later (not once the rest is half through), and the last at 100 %.
  const size_t size = 2 * 1024 * 1024;
  std::string data = randomBytes(size, 23);
  writeFile(s_nginx->www("half.bin"), data);
  std::string path = m_tmp.file("half.bin");
  writeFile(path, data.substr(0, size / 2));
  curl()->setSpeed(2048);  // evenly arriving bytes
  curl()->curl_download(s_nginx->url("/files/half.bin").c_str(), path.c_str(), m_progress, m_finished);
  ASSERT_TRUE(waitFinished(1));
  EXPECT_EQ(lastCode(), 0);
  EXPECT_TRUE(readFile(path) == data);
  LuaProbe::run("firstBytes, lastBytes, reports = -1, -1, 0\n"
                "for _, e in ipairs(events) do if e.kind == 'p' then\n"
                "  reports = reports + 1; if firstBytes < 0 then firstBytes = e.bytes end; lastBytes = e.bytes\n"
                "end end");
  // Also rules out the starting value -1, which would mean that no progress report came.
  EXPECT_GT(LuaProbe::num("firstBytes"), 0);
  // One percent of the file is about 20972 bytes; the bound of 5 % (about 104858) leaves room for
  // uneven arrival.
  EXPECT_LT(LuaProbe::num("firstBytes"), size * 0.05);  // bytes of this transfer
  // Counts the bytes of this transfer without those already on disk: 1048576, not 2097152.
  EXPECT_EQ(LuaProbe::num("lastBytes"), static_cast<double>(size / 2));
  EXPECT_GE(LuaProbe::num("reports"), 10);
  // From 50 % to 100 % there are 50 whole steps, and a step gives at most one report.
  EXPECT_LE(LuaProbe::num("reports"), 50);
}

TEST_F(Downloader, NoContentLengthFailsWithLogLine) {
  writeFile(s_nginx->www("c.txt"), std::string(5000, 'c'));
  std::string seen;
  // Keeps just the line that starts with this text, since other log lines may come during the
  // request.
  int listener = engine::addLogListener([&](const std::string& line) {
    if (line.find("get the [") == 0) seen = line;
  });
  std::string path = m_tmp.file("c.txt");
  std::string url = s_nginx->url("/chunked/c.txt");
  curl()->curl_download(url.c_str(), path.c_str(), m_progress, m_finished);
  ASSERT_TRUE(waitFinished(1));
  // The listener writes to the local string seen, so it must be gone before the test returns.
  engine::removeLogListener(listener);
  // Not a curl code, as those are zero or positive: the service itself gave up.
  EXPECT_EQ(lastCode(), -1);
  EXPECT_EQ(seen, "get the [" + url + "] error");
  EXPECT_EQ(fileSize(path), -1);  // no file is touched
}

TEST_F(Downloader, FiveRandomInterruptionsResumeToIdenticalFile) {
  std::string data = randomBytes(10 * 1024 * 1024 + 5, 23);
  writeFile(s_nginx->www("five.bin"), data);
  std::string path = m_tmp.file("five.bin");
  // The fixed seed gives the same cut points on each run with the same standard library.
  std::mt19937 gen(7);
  for (int cut = 0; cut < 5; ++cut) {
    // fileSize is -1 while the file does not exist, hence the 0. Five cuts add at most 3,500,000
    // bytes to the targets, well below the 10,485,765 of the file, so there is something left to
    // interrupt.
    long long target = std::max(0LL, fileSize(path)) + std::uniform_int_distribution<long long>(1000, 700000)(gen);
    curl()->curl_download(s_nginx->url("/slow/five.bin").c_str(), path.c_str(), m_progress, m_finished);
    // The second condition ends the wait when the transfer finishes by itself: before this round
    // there are exactly cut finished records.
    ASSERT_TRUE(pumpFrames([&] { return fileSize(path) >= target || finishedCount() > cut; }));
    curl()->stop();
    // The stopped transfer must have reported before the next one starts on the same path, and the
    // count in the next round relies on it.
    ASSERT_TRUE(waitFinished(cut + 1));
    EXPECT_NE(lastCode(), 0) << "cut " << cut << " size " << fileSize(path) << " target " << target << " key " << LuaProbe::str("lastFinished().key");
  }
  curl()->curl_download(s_nginx->url("/files/five.bin").c_str(), path.c_str(), m_progress, m_finished);
  // Five interrupted transfers and this one make six reports.
  ASSERT_TRUE(waitFinished(6));
  EXPECT_EQ(lastCode(), 0);
  // Hashes keep a failure message short where the contents would be 10 MB.
  EXPECT_EQ(sha256Hex(readFile(path)), sha256Hex(data));
}

TEST_F(Downloader, ServerIgnoringRangesRestartsTheFile) {
  std::string data = randomBytes(300000, 24);
  RangeIgnoringServer server(data);
  std::string path = m_tmp.file("ign.bin");
  writeFile(path, data.substr(0, 100000));
  curl()->curl_download(server.url("/f.bin").c_str(), path.c_str(), m_progress, m_finished);
  ASSERT_TRUE(waitFinished(1));
  EXPECT_EQ(lastCode(), 0);
  // Shows that the client did ask to continue after its 100000 bytes and that the server's full
  // answer made it start over.
  EXPECT_EQ(server.rangeRequests(), 1);
  // Appending the full answer to the old part would leave 400000 bytes.
  EXPECT_TRUE(readFile(path) == data);
}

TEST_F(Downloader, PartialFileOfAnotherRemoteFileStartsOver) {
  std::string first = randomBytes(4 * 1024 * 1024, 25);
  writeFile(s_nginx->www("swap.bin"), first);
  std::string path = m_tmp.file("swap.bin");
  curl()->curl_download(s_nginx->url("/slow/swap.bin").c_str(), path.c_str(), m_progress, m_finished);
  // Enough of the first version must be on disk for the second download to have something to
  // resume wrongly.
  ASSERT_TRUE(pumpFrames([&] { return fileSize(path) > 100000; }));
  curl()->stop();
  ASSERT_TRUE(waitFinished(1));
  // same length, other content: the validator tells them apart
  std::string second = randomBytes(4 * 1024 * 1024, 26);
  sleep(1);  // a new modification time, so a new validator
  writeFile(s_nginx->www("swap.bin"), second);
  curl()->curl_download(s_nginx->url("/files/swap.bin").c_str(), path.c_str(), m_progress, m_finished);
  ASSERT_TRUE(waitFinished(2));
  EXPECT_EQ(lastCode(), 0);
  // Resuming by length alone would join the start of the first version to the end of the second;
  // the size would be right and the hash wrong.
  EXPECT_EQ(sha256Hex(readFile(path)), sha256Hex(second));
}

TEST_F(Downloader, TlsVerifiedAgainstTestAuthorityOnly) {
  std::string data = randomBytes(100000, 27);
  writeFile(s_nginx->www("tls.bin"), data);
  std::string path = m_tmp.file("tls.bin");
  // The test authority is made known through the environment, for the requests up to unsetenv.
  setenv("VELMOR_CA_BUNDLE", s_nginx->caFile().c_str(), 1);
  curl()->curl_download(s_nginx->tlsUrl("/files/tls.bin").c_str(), path.c_str(), m_progress, m_finished);
  ASSERT_TRUE(waitFinished(1));
  EXPECT_EQ(lastCode(), 0);
  EXPECT_TRUE(readFile(path) == data);
  EXPECT_TRUE(curl()->verifyUrl(s_nginx->tlsUrl("/files/tls.bin").c_str()));
  unsetenv("VELMOR_CA_BUNDLE");
  // The same address now fails, so the variable is looked at again for a new request and not
  // remembered from the first.
  EXPECT_FALSE(curl()->verifyUrl(s_nginx->tlsUrl("/files/tls.bin").c_str()));
  curl()->curl_get(s_nginx->tlsUrl("/files/tls.bin").c_str(), m_finished);
  ASSERT_TRUE(waitFinished(2));
  // Here the report carries curl's own code, unlike the -1 of failures found by the service.
  EXPECT_EQ(lastCode(), CURLE_PEER_FAILED_VERIFICATION);
}

TEST_F(Downloader, GetAndPostReportCurlCodeWithBody) {
  curl()->curl_get(s_nginx->url("/missing").c_str(), m_finished);
  ASSERT_TRUE(waitFinished(1));
  EXPECT_EQ(lastCode(), 0);  // an HTTP error status is not a transfer error
  EXPECT_EQ(LuaProbe::str("lastFinished().response"), "no such page\n");
  EXPECT_EQ(LuaProbe::str("lastFinished().tag"), "");
  // The key names the request: the address for a get, the local path for a download, the target
  // folder for an unpacking.
  EXPECT_EQ(LuaProbe::str("lastFinished().key"), s_nginx->url("/missing"));
  curl()->curl_post(s_nginx->url("/upload").c_str(), "a=1&b=2", m_finished, "p");
  ASSERT_TRUE(waitFinished(2));
  EXPECT_EQ(lastCode(), 0);
  EXPECT_EQ(LuaProbe::str("lastFinished().response"), "stored\n");
  EXPECT_EQ(LuaProbe::str("lastFinished().tag"), "p");
  // verifyUrl is stricter than curl_get: the same page ended above with code 0, yet here it counts
  // as a failure.
  EXPECT_FALSE(curl()->verifyUrl(s_nginx->url("/missing").c_str()));
}

TEST_F(Downloader, PurgeDoesNotWaitForAServerThatNeverAnswers) {
  // a listening socket that never accepts: the connection stands, no answer ever comes
  int s = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port stays 0 and the system picks a free one at bind; getsockname then reads it
  // back.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(s, 4), 0);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/never";
  curl()->curl_download(url.c_str(), m_tmp.file("never.bin").c_str(), m_progress, m_finished);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the length request is under way
  auto start = std::chrono::steady_clock::now();
  qv::CQVCurl::purge();  // waits for its transfers, which end at once
  // The bound is generous: it has to tell an interrupted transfer from one that waits for its
  // answer.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
  EXPECT_EQ(fileSize(m_tmp.file("never.bin")), -1);
  // Closed after the purge, since closing it earlier could itself end the connection and hide a
  // purge that waits.
  close(s);
}

TEST_F(Downloader, NoHandlerMeansNoReport) {
  writeFile(s_nginx->www("q.txt"), "q");
  // A handler of -1 means that nobody is to be told.
  curl()->curl_get(s_nginx->url("/files/q.txt").c_str(), -1);
  curl()->curl_get(s_nginx->url("/files/q.txt").c_str(), m_finished, "second");
  ASSERT_TRUE(waitFinished(1));
  // The condition never holds, so frames run for the full 0.3 seconds and a stray report would
  // have time to arrive.
  pumpFrames([] { return false; }, 0.3);
  EXPECT_EQ(finishedCount(), 1);
  EXPECT_EQ(LuaProbe::str("lastFinished().tag"), "second");
}

TEST_F(Downloader, SpeedLimitHolds) {
  // 1.5 MB is 1536 KB, which takes 3 seconds at the limit of 512 KB per second.
  const size_t size = 3 * 1024 * 1024 / 2;
  writeFile(s_nginx->www("lim.bin"), randomBytes(size, 28));
  std::string path = m_tmp.file("lim.bin");
  curl()->setSpeed(512);
  auto start = std::chrono::steady_clock::now();
  curl()->curl_download(s_nginx->url("/files/lim.bin").c_str(), path.c_str(), -1, m_finished);
  ASSERT_TRUE(waitFinished(1));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(lastCode(), 0);
  // The tolerance of 20 % allows 409.6 to 614.4 KB per second, that is 3.75 down to 2.5 seconds.
  EXPECT_NEAR(size / seconds / 1024, 512, 512 * 0.2) << seconds;
  // the elapsed time is wall-clock time in microseconds: a throttled transfer mostly waits, so
  // processor time would be far below it
  const double ticks = LuaProbe::num("lastFinished().ticks");
  EXPECT_GT(ticks, 0.8 * seconds * 1e6);
  // The clock here starts before the request and stops after the report, so the service's own time
  // must lie within it.
  EXPECT_LE(ticks, seconds * 1e6);
}

TEST_F(Downloader, SpeedRampSteps) {
  // The ramp moves the limit by a tenth of the measured speed per report toward the target.
  struct Step {
    int setKb;         // setSpeed before the report (0: none)
    double measured;   // speed of the report
    double limit;      // limit applied (and reported)
    bool stillRamping;
    // In bytes per second, while setSpeed takes KB: 100 becomes 102400.
    int64_t target;
  };
  // A float 0.1 is slightly more than a tenth, and the result is cut to whole bytes: 200000 less
  // its tenth is 179999.9997 and gives 179999. A double 0.1 would give 180000.
  const double tenth = static_cast<double>(0.1f);
  // In the second row a step from 110000 would lead to 99000, past the target, so the limit
  // becomes 102400 and the ramp ends. The fourth row reports exactly the target: the limit is the
  // same, but the ramp stays on.
  const Step steps[] = {
      {100, 200000, static_cast<double>(static_cast<int64_t>(200000 - 200000 * tenth)), true, 102400},
      {0, 110000, 102400, false, 102400},
      {100, 50000, static_cast<double>(static_cast<int64_t>(50000 + 50000 * tenth)), true, 102400},
      {0, 102400, 102400, true, 102400},
      {-1, 80000, static_cast<double>(static_cast<int64_t>(80000 - 80000 * tenth)), true, 40000},
      {0, 41000, 40000, false, 40000},
  };
  // No transfer runs on this handle: progressCB is called by hand, so that the measured speeds are
  // exact.
  CURL* handle = curl_easy_init();
  qv::ThreadParams params;
  params.curl = handle;
  params.progressHandler = m_progress;
  params.path = "ramp";
  int n = 0;
  for (const Step& s : steps) {
    // 0 means no call here, so setSpeed(0) is tested separately after the loop.
    if (s.setKb) curl()->setSpeed(s.setKb);
    curl()->progressCB(1000, &params, s.measured, 1.0);
    ++n;
    EXPECT_EQ(curl()->isChangeSpeed(), s.stillRamping) << n;
    EXPECT_EQ(curl()->getSpeedTarget(), s.target) << n;
    // Waiting for the report of this step makes it the last record, which the next line reads,
    // before another step is taken.
    ASSERT_TRUE(pumpFrames([&] { return LuaProbe::num("countKind('p')") >= n; }, 5));
    EXPECT_FLOAT_EQ(static_cast<float>(LuaProbe::num("events[#events].speed")), static_cast<float>(s.limit)) << n;
  }
  curl()->setSpeed(0);
  curl()->progressCB(1000, &params, 5000, 1.0);
  // With a target of 0 there is nothing to approach, so the ramp is off after setSpeed(0) even if
  // a report follows.
  EXPECT_FALSE(curl()->isChangeSpeed());
  curl_easy_cleanup(handle);
  // Frames run on for a moment, so that a report still queued is delivered in this test and not in
  // the next.
  pumpFrames([] { return false; }, 0.2);
}

TEST_F(Downloader, UnpackingSkipsEntriesLeavingTheFolder) {
  std::string zip = m_tmp.file("a.zip");
  std::string script = m_tmp.file("mk.py");
  writeFile(script,
            "import zipfile,sys\n"
            "z=zipfile.ZipFile(sys.argv[1],'w')\n"
            "z.writestr('top.txt','top')\n"
            "z.writestr('sub/','')\n"
            "z.writestr('sub/deep/x.bin','\\x00\\x01xyz')\n"
            "z.writestr('../escape.txt','bad')\n"
            "z.writestr('sub/../../escape2.txt','bad')\n"
            "z.writestr('/abs.txt','bad')\n"
            "z.close()\n");
  // Needs python3 on the path; it can write entry names that an ordinary zip tool would refuse or
  // change.
  ASSERT_EQ(std::system(("python3 " + script + " " + zip).c_str()), 0);
  std::string out = m_tmp.file("out");  // without the last "/": entries still go below it
  // The true asks for the archive to be removed once it is unpacked.
  curl()->uncompressTo(out.c_str(), zip.c_str(), true, m_finished);
  ASSERT_TRUE(waitFinished(1));
  // Skipped entries do not count as a failure.
  EXPECT_EQ(lastCode(), 0);
  EXPECT_EQ(LuaProbe::str("lastFinished().key"), out);
  EXPECT_EQ(readFile(out + "/top.txt"), "top");
  // The length is given because the content starts with a zero byte, where a plain literal would
  // end.
  EXPECT_EQ(readFile(out + "/sub/deep/x.bin"), std::string("\0\1xyz", 5));
  EXPECT_EQ(fileSize(m_tmp.file("escape.txt")), -1);
  EXPECT_EQ(fileSize(m_tmp.path() + "/../escape2.txt"), -1);
  EXPECT_EQ(fileSize("/abs.txt"), -1);
  EXPECT_EQ(fileSize(zip), -1);  // removed after a complete unpacking
  // a missing archive reports -1; a damaged one the reader's code, and it is kept
  curl()->uncompressTo(out.c_str(), m_tmp.file("none.zip").c_str(), true, m_finished);
  ASSERT_TRUE(waitFinished(2));
  EXPECT_EQ(lastCode(), -1);
  std::string broken = m_tmp.file("broken.zip");
  // Starts with the signature of a zip entry but has no directory at its end, so it cannot be
  // opened as an archive.
  writeFile(broken, "PK\x03\x04 this is not an archive");
  curl()->uncompressTo(out.c_str(), broken.c_str(), true, m_finished);
  ASSERT_TRUE(waitFinished(3));
  EXPECT_NE(lastCode(), 0);
  // Kept although removal was asked for, because the unpacking failed.
  EXPECT_GT(fileSize(broken), 0);
}

// Every entry name is read whole (minizip leaves a cut name without its end); a name that cannot
// be written as it stands is refused with the failure report, and nothing is written under a
// shorter name.
TEST_F(Downloader, LongAndZeroByteEntryNames) {
  // Returns the regular files below a folder as paths relative to it. The error code overloads
  // give an empty set for a missing folder instead of throwing.
  auto filesBelow = [](const std::string& folder) {
    std::set<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file()) files.insert(it->path().string().substr(folder.size() + 1));
    }
    return files;
  };
  // 200 + 1 + 200 + 1 + 110 is 512 bytes. Each part stays below the 255 bytes that common file
  // systems allow for one name, so the entry can be written; a single part of 600 bytes cannot.
  const std::string name512 = std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(110, 'c');
  const std::string name600 = std::string(250, 'x') + "/" + std::string(250, 'y') + "/" + std::string(98, 'z');
  ASSERT_EQ(name512.size(), 512u);
  ASSERT_EQ(name600.size(), 600u);
  struct Case {
    const char* what;
    std::vector<std::string> names;  // "Q" stands for a zero byte
    // The code expected in the report.
    int code;
    // Files expected below the folder afterwards; entries unpacked before a refused one stay
    // there.
    std::set<std::string> written;
  };
  const std::vector<Case> cases = {
      {"512 and 600 bytes", {name512, name600}, 0, {name512, name600}},
      {"one part of 600 bytes", {"ok.txt", std::string(600, 'p')}, -1, {"ok.txt"}},
      {"a zero byte", {"ok.txt", "data/version.txtQtail"}, -1, {"ok.txt"}},
  };
  // Numbers the archives and folders, so no case sees the files of another, and serves as the
  // count to wait for.
  int reports = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string zip = m_tmp.file("names" + std::to_string(reports) + ".zip");
    std::string script = m_tmp.file("names.py");
    std::string list;
    for (const std::string& n : c.names) list += "'" + n + "',";
    writeFile(script,
              "import zipfile,sys\n"
              "z=zipfile.ZipFile(sys.argv[1],'w')\n"
              "for n in [" + list + "]: z.writestr(n, 'body of ' + n[:8])\n"
              "z.close()\n");
    ASSERT_EQ(std::system(("python3 " + script + " " + zip).c_str()), 0);
    std::string archive = readFile(zip);
    // Python's zipfile cuts a name at a zero byte, so the byte is put in afterwards. "version.txt"
    // has 11 characters, which puts the Q at offset 11; replacing one byte by one keeps the
    // lengths and offsets in the archive valid.
    for (size_t at = archive.find("version.txtQ"); at != std::string::npos; at = archive.find("version.txtQ", at + 1))
      archive[at + 11] = '\0';  // in the local and the central header
    writeFile(zip, archive);
    std::string out = m_tmp.file("names" + std::to_string(reports));
    curl()->uncompressTo(out.c_str(), zip.c_str(), false, m_finished);
    ASSERT_TRUE(waitFinished(++reports));
    EXPECT_EQ(lastCode(), c.code);
    EXPECT_EQ(filesBelow(out), c.written);
    // The script writes the first 8 characters of the name into the body, so mixed-up entries
    // would show.
    for (const std::string& n : c.written) EXPECT_EQ(readFile(out + "/" + n), "body of " + n.substr(0, 8));
  }
}

TEST_F(Downloader, UnpackingIntoAFullDiskFails) {
  // /dev/full takes no byte: a short entry (held back by the file's buffer until it is closed)
  // and a long one both fail, and the archive is kept
  std::string script = m_tmp.file("mk.py");
  // The one entry is named "full", so unpacking into /dev writes to /dev/full.
  writeFile(script,
            "import zipfile,sys\n"
            "z=zipfile.ZipFile(sys.argv[1],'w')\n"
            "z.writestr('full',sys.argv[2])\n"
            "z.close()\n");
  int reports = 0;
  for (const char* size : {"100", "100000"}) {
    std::string zip = m_tmp.file(std::string("full") + size + ".zip");
    // The shell makes a text of the wanted number of x characters and passes it to the script as
    // its second argument.
    ASSERT_EQ(std::system(("python3 " + script + " " + zip + " $(head -c " + size + " /dev/zero | tr '\\0' x)").c_str()), 0);
    curl()->uncompressTo("/dev", zip.c_str(), true, m_finished);
    ASSERT_TRUE(waitFinished(++reports));
    EXPECT_EQ(lastCode(), -1) << size;
    // The archive must survive the failure, although its removal was asked for.
    EXPECT_GT(fileSize(zip), 0) << size;
  }
}

TEST_F(Downloader, HandlerMayCallUpdateAndPurge) {
  lua_register(LuaProbe::state(), "qvUpdate", [](lua_State*) -> int {
    // Runs inside a report handler, so the service is entered again while it is delivering a
    // report.
    qv::CQVCurl::instance()->update(0);
    return 0;
  });
  lua_register(LuaProbe::state(), "qvPurge", [](lua_State*) -> int {
    qv::CQVCurl::purge();
    return 0;
  });
  // Purges the service that is calling it, then adds its record, which shows that the handler ran
  // to its end.
  int reentrant = LuaProbe::handler("return function(code) qvUpdate(); qvPurge(); events[#events + 1] = {kind = 'f', code = code} end");
  writeFile(s_nginx->www("r.txt"), "r");
  curl()->curl_get(s_nginx->url("/files/r.txt").c_str(), reentrant);
  curl()->curl_get(s_nginx->url("/files/r.txt?2").c_str(), m_finished);
  ASSERT_TRUE(waitFinished(1, 10));
  pumpFrames([] { return false; }, 0.3);
  // the first handler purged the service: a new one starts empty
  curl();
  // The purge may end the second request before it reports, so one record is enough and two are
  // fine.
  EXPECT_GE(finishedCount(), 1);
}

TEST_F(Downloader, CopyFile) {
  std::string from = m_tmp.file("from.bin"), to = m_tmp.file("to.bin");
  // The zero byte in the middle shows that the copy does not stop at the end of a C string.
  writeFile(from, std::string("a\0b", 3));
  curl()->copyFile(from.c_str(), to.c_str());
  EXPECT_EQ(readFile(to), std::string("a\0b", 3));
  curl()->copyFile(m_tmp.file("nope").c_str(), m_tmp.file("other").c_str());
  // A missing source must not leave an empty target behind.
  EXPECT_EQ(fileSize(m_tmp.file("other")), -1);
}

TEST_F(Downloader, TwoDownloadsInParallelEachOneReportPerFrame) {
  std::string a = randomBytes(1024 * 1024, 30), b = randomBytes(1024 * 1024 + 3, 31);
  writeFile(s_nginx->www("pa.bin"), a);
  writeFile(s_nginx->www("pb.bin"), b);
  std::string pa = m_tmp.file("pa.bin"), pb = m_tmp.file("pb.bin");
  // Throttled so that the two transfers overlap for many frames.
  curl()->setSpeed(1024);
  curl()->curl_download(s_nginx->url("/files/pa.bin").c_str(), pa.c_str(), m_progress, m_finished, "a");
  curl()->curl_download(s_nginx->url("/files/pb.bin").c_str(), pb.c_str(), m_progress, m_finished, "b");
  ASSERT_TRUE(waitFinished(2));
  EXPECT_TRUE(readFile(pa) == a);
  EXPECT_TRUE(readFile(pb) == b);
  // Frames must rise within a tag, but the two tags may share one. A shared frame is counted when
  // its second report is met, so it counts once.
  LuaProbe::run(R"(
    par = {ok = true, a = 0, b = 0, shared = 0}
    local last, frames = {}, {}
    for _, e in ipairs(events) do
      if e.kind == "p" then
        par[e.tag] = par[e.tag] + 1
        if last[e.tag] and e.frame <= last[e.tag] then par.ok = false end
        last[e.tag] = e.frame
        frames[e.frame] = (frames[e.frame] or 0) + 1
        if frames[e.frame] == 2 then par.shared = par.shared + 1 end
      end
    end
  )");
  EXPECT_EQ(LuaProbe::str("tostring(par.ok)"), "true");
  EXPECT_GE(LuaProbe::num("par.a"), 5);
  EXPECT_GE(LuaProbe::num("par.b"), 5);
  EXPECT_GE(LuaProbe::num("par.shared"), 1);  // both report in the same frame, one each
}

TEST_F(Downloader, SpeedZeroDuringADownloadLiftsTheLimit) {
  const size_t size = 4 * 1024 * 1024;
  writeFile(s_nginx->www("lift.bin"), randomBytes(size, 32));
  std::string path = m_tmp.file("lift.bin");
  // At 256 KB per second the 4096 KB would take 16 seconds.
  curl()->setSpeed(256);
  auto start = std::chrono::steady_clock::now();
  curl()->curl_download(s_nginx->url("/files/lift.bin").c_str(), path.c_str(), m_progress, m_finished);
  // Two progress reports prove that the transfer is running under the old limit when it is lifted.
  ASSERT_TRUE(pumpFrames([&] { return LuaProbe::num("countKind('p')") >= 2; }));
  curl()->setSpeed(0);
  ASSERT_TRUE(waitFinished(1));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(lastCode(), 0);
  EXPECT_FALSE(curl()->isChangeSpeed());
  EXPECT_EQ(curl()->getSpeedTarget(), 0);
  // The bound is half of the old time, 8 seconds, which leaves room for the slow start.
  EXPECT_LT(seconds, size / (256.0 * 1024) / 2);  // far quicker than the 16 s of the old limit
}

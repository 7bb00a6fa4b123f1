// The scripts' view of the HTTP client, the downloader and the thread base, through the game's
// binding module, against nginx.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Classes/App/Startup/NetworkServices.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/net/CQVCurl.h"
#include "Classes/net/XHttpClient.h"
#include "engine/bindings/EngineBindings.h"
#include "tests/http/support/FramePump.h"
#include "tests/http/support/HttpPeers.h"
#include "tests/http/support/LuaProbe.h"
#include "tests/support/LogCapture.h"

using namespace velmortest;

namespace {

class HttpBindings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_nginx = new Nginx();
    lua_State* L = LuaProbe::state();
    engine::openEngineBindings(L);
    tolua_Velmor_open(L);
    NetworkServices::install();  // as the application object does at start-up
  }
  static void TearDownTestSuite() {
    XHttpClient::destroyInstance();
    qv::CQVCurl::purge();
    delete s_nginx;
  }
  void SetUp() override {
    ASSERT_TRUE(s_nginx->ok());
    LuaProbe::run("events = {}; failure = nil");
  }
  // Runs a chunk; returns the error text (empty when it ran).
  std::string lua(const std::string& code) {
    LuaProbe::run("failure = nil; local ok, err = pcall(function() " + code + " end); if not ok then failure = tostring(err) end");
    return LuaProbe::str("failure or ''");
  }
  static Nginx* s_nginx;
  LuaProbe m_probe;
  TempDir m_tmp;
};

Nginx* HttpBindings::s_nginx = nullptr;

}  // namespace

TEST_F(HttpBindings, ResponseBodyIsBinarySafe) {
  writeFile(s_nginx->www("zero.bin"), std::string("a\0b\0\0c", 6));
  ASSERT_EQ(lua("req = XHttpRequest:create()\n"
                "req:setRequestType(HttpRequest.kHttpGet)\n"
                "req:setUrl('" + s_nginx->url("/files/zero.bin") + "')\n"
                "req:setResponseCallback(function(resp)\n"
                "  events[#events + 1] = {data = resp:getResponseData(), size = resp:getResponseDataSize(),\n"
                "    ok = resp:isSucceed(), code = resp:getResponseCode(), ud = type(resp:getResponseUserdata()),\n"
                "    id = resp:getHttpRequest():getTag(), main = onMain()}\n"
                "end)\n"
                "XHttpClient:getInstance():send(req)\n"
                "reqId = req:getReqId()"),
            "");
  ASSERT_TRUE(pumpFrames([] { return LuaProbe::num("#events") >= 1; }));
  EXPECT_EQ(LuaProbe::str("events[1].data"), std::string("a\0b\0\0c", 6));
  EXPECT_EQ(LuaProbe::num("events[1].size"), 6);
  EXPECT_EQ(LuaProbe::num("#events[1].data"), 6);
  EXPECT_EQ(LuaProbe::str("tostring(events[1].ok)"), "true");
  EXPECT_EQ(LuaProbe::num("events[1].code"), 200);
  EXPECT_EQ(LuaProbe::str("events[1].ud"), "userdata");
  EXPECT_EQ(LuaProbe::str("tostring(events[1].main)"), "true");
  EXPECT_GT(LuaProbe::num("reqId"), 0);
  lua("req:release()");
}

TEST_F(HttpBindings, PositionsCountFromTheStartOfAResumedFile) {
  std::string path = m_tmp.file("base.bin");
  writeFile(path, std::string(1000, 'b'));
  ASSERT_EQ(lua("r = XHttpRequest:new()\n"
                "r:setCurrentPos(100); before = r:getCurrentPos()\n"
                "r:setSaveTo('" + path + "')\n"
                "size = r:getFileSize()\n"
                "r:setCurrentPos(100); after = r:getCurrentPos()\n"
                "r:setFileSize(5); fsize = r:getFileSize()\n"
                "saveTo = r:getSaveTo()\n"
                "r:delete()"),
            "");
  EXPECT_EQ(LuaProbe::num("before"), 100);
  EXPECT_EQ(LuaProbe::num("size"), 1000);
  EXPECT_EQ(LuaProbe::num("after"), 1100);
  EXPECT_EQ(LuaProbe::num("fsize"), 1005);
  EXPECT_EQ(LuaProbe::str("saveTo"), path);
}

TEST_F(HttpBindings, ClientSettingsAndPostFailure) {
  ASSERT_EQ(lua("local c = XHttpClient:getInstance()\n"
                "c:setTimeoutForConnect(7.9); connect = c:getTimeoutForConnect()\n"
                "c:setTimeoutForRead(-1); read = c:getTimeoutForRead()\n"
                "c:setLimitSpeed(0); c:setStop(false)\n"
                "local r = XHttpRequest:create()\n"
                "r:setRequestType(HttpRequest.kHttpPost)\n"
                "r:setUrl('" + s_nginx->url("/missing") + "')\n"
                "r:setRequestData('x=1', 3)\n"
                "r:setResponseCallback(function(resp) events[#events + 1] = {ok = resp:isSucceed(), code = resp:getResponseCode()} end)\n"
                "c:send(r)\n"
                "r:release()"),
            "");
  EXPECT_EQ(LuaProbe::num("connect"), 7);
  EXPECT_EQ(LuaProbe::num("read"), -1);
  ASSERT_TRUE(pumpFrames([] { return LuaProbe::num("#events") >= 1; }));
  EXPECT_EQ(LuaProbe::str("tostring(events[1].ok)"), "false");
  EXPECT_EQ(LuaProbe::num("events[1].code"), 404);
}

TEST_F(HttpBindings, DownloaderFromScripts) {
  writeFile(s_nginx->www("s.txt"), "script get");
  std::string path = m_tmp.file("s.txt");
  ASSERT_EQ(lua("local q = qv.CQVCurl:instance()\n"
                "local function done(code, key, ticks, response, tag)\n"
                "  events[#events + 1] = {code = code, key = key, ticks = ticks, response = response, tag = tag}\n"
                "end\n"
                "q:curl_get('" + s_nginx->url("/files/s.txt") + "', done)\n"
                "q:curl_download('" + s_nginx->url("/files/s.txt") + "', '" + path + "', function() end, done, 'dl')\n"
                "q:uncompressTo('" + m_tmp.file("out/") + "', '" + m_tmp.file("none.zip") + "', true, done)\n"
                "q:setTimeout(30); q:setSpeed(0)\n"
                "verified = q:verifyUrl('" + s_nginx->url("/files/s.txt") + "')\n"
                "changing = q:isChangeSpeed(); stopped = q:isStop()"),
            "");
  EXPECT_EQ(LuaProbe::str("tostring(verified)"), "true");
  ASSERT_TRUE(pumpFrames([] { return LuaProbe::num("#events") >= 3; }));
  LuaProbe::run("byKey = {}; for _, e in ipairs(events) do byKey[e.key] = e end");
  std::string get = "byKey['" + s_nginx->url("/files/s.txt") + "']";
  EXPECT_EQ(LuaProbe::num(get + ".code"), 0);
  EXPECT_EQ(LuaProbe::str(get + ".response"), "script get");
  EXPECT_EQ(LuaProbe::str(get + ".tag"), "");  // no tag given: an empty text
  EXPECT_EQ(LuaProbe::num("byKey['" + path + "'].code"), 0);
  EXPECT_EQ(LuaProbe::str("byKey['" + path + "'].tag"), "dl");
  EXPECT_EQ(LuaProbe::num("byKey['" + m_tmp.file("out/") + "'].code"), -1);
  EXPECT_EQ(readFile(path), "script get");
}

// curl_post takes a handler id the script already holds: the downloader reports to it and
// leaves it registered, where the handlers of curl_get go after their report.
TEST_F(HttpBindings, CurlPostLeavesTheScriptsHandlerAlone) {
  writeFile(s_nginx->www("p.txt"), "posted");
  int handler = LuaProbe::handler("return function(code, key) events[#events + 1] = {code = code, key = key} end");
  ASSERT_GT(handler, 0);
  ASSERT_EQ(lua("qv.CQVCurl:instance():curl_post('" + s_nginx->url("/missing") + "', 'a=1', " +
                std::to_string(handler) + ", 'tag')"),
            "");
  ASSERT_TRUE(pumpFrames([] { return LuaProbe::num("#events") >= 1; }));
  lua_State* L = LuaProbe::state();
  ASSERT_TRUE(engine::LuaEngine::pushFunctionByHandler(L, handler)) << "the script's handler stays";
  lua_pop(L, 1);
  engine::LuaEngine::getInstance()->removeHandler(handler);
}

TEST_F(HttpBindings, ThreadBaseFromScripts) {
  // no delete: objects are freed by the collector (the virtual destructor waits for the thread)
  ASSERT_EQ(lua("local t = ThreadBase:new_local()\n"
                "idle = t:ThreadRunning()\n"
                "t:LaunchThread(); t:WaitThread()\n"
                "ended = t:ThreadRunning()\n"
                "noDelete = ThreadBase.delete == nil\n"
                "t = nil\n"
                "local c = ThreadBase()\n"
                "c:LaunchThread(); c = nil; collectgarbage()"),
            "");
  EXPECT_EQ(LuaProbe::str("tostring(noDelete)"), "true");
  EXPECT_EQ(LuaProbe::str("tostring(idle)"), "false");
  EXPECT_EQ(LuaProbe::str("tostring(ended)"), "false");
}

TEST_F(HttpBindings, DownloadedArchiveUnpacksInsideTheFolder) {
  std::string script = m_tmp.file("mk.py");
  writeFile(script,
            "import zipfile,sys\n"
            "z=zipfile.ZipFile(sys.argv[1],'w')\n"
            "z.writestr('a.txt','alpha')\n"
            "z.writestr('d/b.txt','beta')\n"
            "z.writestr('../out.txt','bad')\n"
            "z.writestr('/abs.txt','bad')\n"
            "z.close()\n");
  ASSERT_EQ(std::system(("python3 " + script + " " + s_nginx->www("pack.zip")).c_str()), 0);
  std::string saved = m_tmp.file("pack.zip");
  std::string folder = m_tmp.file("unpacked");  // given without its last "/"
  ASSERT_EQ(lua("local r = XHttpRequest:create()\n"
                "r:setRequestType(HttpRequest.kHttpGet)\n"
                "r:setUrl('" + s_nginx->url("/files/pack.zip") + "')\n"
                "r:setSaveTo('" + saved + "')\n"
                "r:setResponseCallback(function(resp)\n"
                "  events[#events + 1] = {kind = 'http', ok = resp:isSucceed()}\n"
                "  unpackStarted = resp:getHttpRequest():getTag()\n"
                "  unpackResult = tolua.cast(resp:getHttpRequest(), 'XHttpRequest'):uncompressTo('" + folder + "', function(what, n, text)\n"
                "    events[#events + 1] = {kind = what, n = n, text = text}\n"
                "  end)\n"
                "end)\n"
                "XHttpClient:getInstance():send(r)\n"
                "r:release()"),
            "");
  ASSERT_TRUE(pumpFrames([] { return LuaProbe::str("events[#events] and events[#events].kind or ''") == "end" ||
                                     LuaProbe::str("events[#events] and events[#events].kind or ''") == "error"; }));
  EXPECT_EQ(LuaProbe::str("tostring(events[1].ok)"), "true");
  EXPECT_EQ(LuaProbe::str("tostring(unpackResult)"), "true");
  EXPECT_EQ(LuaProbe::str("events[2].kind"), "begin");
  EXPECT_EQ(LuaProbe::str("events[#events].kind"), "end");
  EXPECT_EQ(readFile(folder + "/a.txt"), "alpha");
  EXPECT_EQ(readFile(folder + "/d/b.txt"), "beta");
  EXPECT_EQ(fileSize(m_tmp.file("out.txt")), -1);
  EXPECT_EQ(fileSize(m_tmp.file("unpackeda.txt")), -1);
  EXPECT_EQ(fileSize("/abs.txt"), -1);
}

// The network code reaches the unpacker only through what start-up installed.
TEST_F(HttpBindings, UnpackWithoutTheStartupServicesIsRefused) {
  zef::net::XHttpRequest::setUnpacker(nullptr);
  LogCapture log;
  std::string err = lua("local r = XHttpRequest:create()\n"
                        "r:setSaveTo('" + m_tmp.file("none.zip") + "')\n"
                        "refused = r:uncompressTo('" + m_tmp.file("out") + "', function(what) events[#events + 1] = what end)\n"
                        "r:release()");
  NetworkServices::install();
  ASSERT_EQ(err, "");
  EXPECT_EQ(LuaProbe::str("tostring(refused)"), "false");
  EXPECT_TRUE(log.contains("no archive unpacker installed"));
  pumpFrames([] { return false; }, 0.2);
  EXPECT_EQ(LuaProbe::str("tostring(#events)"), "0");
}

TEST_F(HttpBindings, ArgumentErrorsNameTheFunction) {
  std::string err = lua("qv.CQVCurl:instance():setTimeout('x')");
  EXPECT_NE(err.find("setTimeout"), std::string::npos) << err;
}

// setRequestData takes the first length bytes of the string and nothing outside it: a length
// below 0, past the string (NaN and infinities included) or given with nil raises the function's
// argument error and leaves the body as it was.
TEST_F(HttpBindings, RequestDataIsTakenOnlyFromInsideTheString) {
  struct Case {
    const char* data;
    const char* length;
    int size;  // -1: the argument error
  } cases[] = {
      {"'abc'", "3", 3},      {"'abc'", "2.9", 2},        {"'a\\0b'", "3", 3}, {"12345", "5", 5},
      {"nil", "0", 0},        {"'abc'", "0", 0},          {"'abc'", "4", -1},  {"'abc'", "100000", -1},
      {"'abc'", "-1", -1},    {"'abc'", "-0.5", -1},      {"nil", "3", -1},    {"'abc'", "0/0", -1},
      {"'abc'", "1/0", -1},   {"'abc'", "-1/0", -1},      {"'abc'", "2^53", -1},
  };
  for (const Case& c : cases) {
    const std::string call = std::string("r:setRequestData(") + c.data + ", " + c.length + ")";
    std::string err = lua("r = XHttpRequest:create(); r:setRequestData('xy', 2)\n" + call +
                          "\nsize = r:getRequestDataSize()");
    if (c.size < 0) {
      EXPECT_NE(err.find("setRequestData"), std::string::npos) << call << ": " << err;
      EXPECT_EQ(LuaProbe::num("r:getRequestDataSize()"), 2) << call << " changes nothing";
    } else {
      EXPECT_EQ(err, "") << call;
      EXPECT_EQ(LuaProbe::num("size"), c.size) << call;
    }
    lua("r:release()");
  }
}

// Script numbers reach positions, sizes and the request type as the engine converts numbers to
// integers: truncated toward zero, the low 32 bits kept, NaN and infinities 0 (a plain cast of
// a huge or infinite number would be undefined). Any 32-bit type value can be set and is read
// back; the clients refuse the ones they do not know.
TEST_F(HttpBindings, ScriptNumbersReachSizesAndTypesAsTheEngineConvertsThem) {
  struct Case {
    const char* number;
    double size;  // setCurrentPos / setFileSize on a request without a file
    double type;  // setRequestType
  } cases[] = {
      {"7.9", 7, 7},
      {"1", 1, 1},
      {"4294967297", 1, 1},
      {"2147483648", 2147483648.0, -2147483648.0},
      {"-1", 4294967295.0, -1},
      {"-2.9", 4294967294.0, -2},
      {"8", 8, 8},
      {"1e10", 1410065408.0, 1410065408.0},
      {"1e30", 0, 0},
      {"0/0", 0, 0},
      {"1/0", 0, 0},
      {"-1/0", 0, 0},
  };
  for (const Case& c : cases) {
    const std::string n = c.number;
    ASSERT_EQ(lua("local r = XHttpRequest:create()\n"
                  "r:setCurrentPos(" + n + "); pos = r:getCurrentPos()\n"
                  "r:setFileSize(" + n + "); fsize = r:getFileSize()\n"
                  "r:setRequestType(" + n + "); kind = r:getRequestType()\n"
                  "r:release()"),
              "")
        << n;
    EXPECT_EQ(LuaProbe::num("pos"), c.size) << n << " as a position";
    // a file size of 0 reads as the base size, 0 here
    EXPECT_EQ(LuaProbe::num("fsize"), c.size) << n << " as a file size";
    EXPECT_EQ(LuaProbe::num("kind"), c.type) << n << " as a request type";
  }
}

// The engine's client sends a script's request too; its handler may destroy the client, which
// then delivers nothing more (the second answer goes with it). The response is a plain one and
// reaches the script as what it is.
TEST_F(HttpBindings, EngineClientHandlerMayDestroyTheClient) {
  writeFile(s_nginx->www("e.txt"), "engine");
  ASSERT_EQ(lua("local c = HttpClient:getInstance()\n"
                "for i = 1, 2 do\n"
                "  local r = XHttpRequest:create()\n"
                "  r:setRequestType(HttpRequest.kHttpGet)\n"
                "  r:setUrl('" + s_nginx->url("/files/e.txt") + "')\n"
                "  r:setResponseCallback(function(resp)\n"
                "    events[#events + 1] = {kind = tolua.type(resp), code = resp:getResponseCode()}\n"
                "    HttpClient:destroyInstance()\n"
                "  end)\n"
                "  c:send(r)\n"
                "  r:release()\n"
                "end"),
            "");
  // both answers are in before the first frame delivers
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(pumpFrames([] { return LuaProbe::num("#events") >= 1; }));
  pumpFrames([] { return false; }, 0.2);
  EXPECT_EQ(LuaProbe::num("#events"), 1);
  EXPECT_EQ(LuaProbe::str("events[1].kind"), "HttpResponse");
  EXPECT_EQ(LuaProbe::num("events[1].code"), 200);
}

// XHttpClient's handlers: the first deletes its request and delivers the next answer from inside
// itself, the last destroys the client. Each answer arrives once, in order.
TEST_F(HttpBindings, ClientHandlersMayDeleteReenterAndDestroy) {
  writeFile(s_nginx->www("x.txt"), "x");
  ASSERT_EQ(lua("local c = XHttpClient:getInstance()\n"
                "reqs, depth = {}, 0\n"
                "for i = 1, 3 do\n"
                "  local r = XHttpRequest:create()\n"
                "  r:setRequestType(HttpRequest.kHttpGet)\n"
                "  r:setUrl('" + s_nginx->url("/files/x.txt") + "?' .. i)\n"
                "  r:setResponseCallback(function(resp)\n"
                "    events[#events + 1] = {i = i, depth = depth, kind = tolua.type(resp), body = resp:getResponseData()}\n"
                "    if i == 1 then\n"
                "      reqs[1]:delete(); reqs[1] = nil\n"
                "      depth = depth + 1; c:dispatchResponseCallbacks(0); depth = depth - 1\n"
                "    elseif i == 3 then\n"
                "      XHttpClient:destroyInstance()\n"
                "    end\n"
                "  end)\n"
                "  reqs[i] = r\n"
                "  c:send(r)\n"
                "end"),
            "");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(pumpFrames([] { return LuaProbe::num("#events") >= 3; }));
  pumpFrames([] { return false; }, 0.2);
  ASSERT_EQ(LuaProbe::num("#events"), 3);
  for (int i = 1; i <= 3; ++i) {
    const std::string e = "events[" + std::to_string(i) + "]";
    EXPECT_EQ(LuaProbe::num(e + ".i"), i);
    EXPECT_EQ(LuaProbe::str(e + ".kind"), "XHttpResponse");
    EXPECT_EQ(LuaProbe::str(e + ".body"), "x");
  }
  EXPECT_EQ(LuaProbe::num("events[2].depth"), 1) << "delivered from inside the first handler";
  lua("reqs[2]:release(); reqs[3]:release()");
}

// The downloader's handler delivers again from inside itself and deletes the service.
TEST_F(HttpBindings, DownloaderHandlerMayReenterAndDeleteTheService) {
  writeFile(s_nginx->www("d.txt"), "d");
  ASSERT_EQ(lua("local q = qv.CQVCurl:instance()\n"
                "for i = 1, 2 do\n"
                "  q:curl_get('" + s_nginx->url("/files/d.txt") + "?' .. i, function(code, key, ticks, response)\n"
                "    events[#events + 1] = {code = code, response = response}\n"
                "    q:update(0)\n"
                "    q:delete()\n"
                "  end)\n"
                "end"),
            "");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(pumpFrames([] { return LuaProbe::num("#events") >= 1; }));
  pumpFrames([] { return false; }, 0.2);
  EXPECT_GE(LuaProbe::num("#events"), 1);
  EXPECT_EQ(LuaProbe::num("events[1].code"), 0);
  EXPECT_EQ(LuaProbe::str("events[1].response"), "d");
  EXPECT_EQ(lua("qv.CQVCurl:instance():setTimeout(30)"), "") << "a new service after the delete";
}

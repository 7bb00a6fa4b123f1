-- The service classes at their paths in the game module, with the native type names that the
-- binding run time reports for their objects; the battle classes sit beside them in zef.

local cases = {
  -- Lua path, object of the class (or nil for static classes), native type name
  {"XClient", function() return XClient:sharedClient() end, "XClient"},
  {"XDevice"},
  {"zef.codec.MD5"},
  {"CBase64", function() return CBase64:new_local() end, "CBase64"},
  {"HttpClient"}, {"HttpRequest"}, {"HttpResponse"},
  {"XHttpRequest", function() return XHttpRequest:new_local() end, "XHttpRequest"},
  {"XHttpResponse"},
  {"XHttpClient", function() return XHttpClient:getInstance() end, "XHttpClient"},
  {"XNetwork"},
  {"ThreadBase", function() return ThreadBase:new_local() end, "ThreadBase"},
  {"qv.CQVCurl", function() return qv.CQVCurl:instance() end, "qv::CQVCurl"},
  {"AppHelper", function() return AppHelper:sharedAppHelper() end, "AppHelper"},
  {"Bit"},
  {"UserDefaultExt", function() return UserDefaultExt:sharedUserDefault() end, "UserDefaultExt"},
  {"XXTEA"},
  {"CGameSoundSystem", function() return CGameSoundSystem:SharedIntance() end, "CGameSoundSystem"},
  {"CGameKeypad", function() return CGameKeypad:getInstance() end, "CGameKeypad"},
  {"ZipUncompress", function() return ZipUncompress:getInstance() end, "ZipUncompress"},
  {"Kestro.PushItem"},
  {"Kestro.LocalPushHelper", function() return Kestro.LocalPushHelper:getInstance() end, "Kestro::LocalPushHelper"},
  {"uiResUtils", function() return uiResUtils:sharedResUtils() end, "uiResUtils"},
  {"FileUtilsAndroid"},
  {"PackageHelper", function() return PackageHelper:sharedAppHelper() end, "PackageHelper"},
  -- battle classes of the same tables
  {"zef.logic.TimeActionMessage"},
  {"BaseMessage"},
}

local function lookup(path)
  local value = _G
  for part in path:gmatch("[^.]+") do
    if type(value) ~= "table" then return nil end
    value = rawget(value, part)
  end
  return value
end

for _, c in ipairs(cases) do
  local path, make, typeName = c[1], c[2], c[3]
  check(type(lookup(path)) == "table", path .. " is a class table")
  if make then checkEquals(tolua.type(make()), typeName, path) end
end

-- the classes that moved into Kestro are no longer global; nothing else holds their names
checkEquals(rawget(_G, "PushItem"), nil, "PushItem lives in Kestro")
checkEquals(rawget(_G, "LocalPushHelper"), nil, "LocalPushHelper lives in Kestro")
checkEquals(rawget(_G, "KeypadDelegate"), nil, "the keypad's base is a declared type only")
checkEquals(Kestro.PushItem.REPEAT_WEEK, 4)

-- the base classes of the module's classes: functions found through the base, and none for a
-- class without one
local request = XHttpRequest:new_local()
request:setUrl("http://example.invalid/a")
request:setRequestType(HttpRequest.kHttpPost)
request:setRequestData("a\0b", 3)
request:setTag("t")
request:addHeader("X-A: 1")
checkEquals(request:getUrl(), "http://example.invalid/a")
checkEquals(request:getRequestType(), HttpRequest.kHttpPost)
checkEquals(request:getRequestDataSize(), 3)
checkEquals(request:getTag(), "t")
checkEquals(HttpRequest.kHttpGet, 0)
checkEquals(HttpRequest.kHttpUnknown, 4)
check(XClient:sharedClient().retainCount ~= nil, "XClient: engine object functions")
checkEquals(AppHelper:sharedAppHelper().retainCount, nil, "AppHelper has no script base")
checkEquals(ThreadBase.delete, nil, "ThreadBase has no delete")
checkEquals(CBase64.delete, nil, "CBase64 has no delete")
checkEquals(ZipUncompress.delete, nil, "ZipUncompress has no delete")

-- the engine's file utilities, cast to the Android ones under the engine's name
local files = tolua.cast(engine.FileUtils:getInstance(), "FileUtilsAndroid")
checkEquals(tolua.type(files), "FileUtilsAndroid")
check(files.cleanApplicationData ~= nil and files.getWritablePath ~= nil, "own function and its base's")

-- the crash-report kit: the agent's handler becomes the global message handler, which hands the
-- error text back; a report is logged with its kind, text and traceback (nil texts empty)
_G.__G__TRACKBACK__ = nil
RovanLuaAgent:registerLuaExceptionHandler()
checkEquals(type(__G__TRACKBACK__), "function")
testkit.startLogCapture()
local ok, text = xpcall(function() error("boom", 0) end, __G__TRACKBACK__)
checkEquals(ok, false)
checkEquals(text, "boom")
RovanCrashReport:reportException("LuaError", "bad value", "stack:\n  here")
RovanCrashReport:reportException(nil, "no kind", nil)
local logged = testkit.stopLogCapture()
check(logged[1]:find("[LUA ERROR] boom", 1, true) == 1, "the handler logs: " .. tostring(logged[1]))
checkEquals(logged[#logged - 1], "[CRASH REPORT] LuaError: bad value\nstack:\n  here")
checkEquals(logged[#logged], "[CRASH REPORT] : no kind")
checkError(function() RovanCrashReport:reportException("a", "b", "c", "d") end,
           "error in function 'reportException'.")
checkError(function() RovanLuaAgent.registerLuaExceptionHandler() end,
           "error in function 'registerLuaExceptionHandler'.")

-- The bindings' error texts as the scripts see them (after the location prefix): argument
-- errors naming the function, null self, variable assignment, and handler arguments that
-- refuse nil and non-functions.

local settings = UserDefaultExt:sharedUserDefault()
local app = AppHelper:sharedAppHelper()
local request = XHttpRequest:new_local()
local cases = {
  -- call, text the error contains
  {function() zef.codec.MD5:md5() end, "error in function 'md5'.\n     argument #2 is '[no object]'; 'string' expected."},
  {function() UserDefaultExt.getBoolForKey(nil, "k") end, "invalid 'self' in function 'getBoolForKey'"},
  {function() UserDefaultExt.getStringForKey(nil, "k", "d") end, "invalid 'self' in function 'getStringForKey'"},
  {function() settings:getIntegerForKey({}) end, "error in function 'getIntegerForKey'.\n     argument #2 is 'table'; 'string' expected."},
  {function() settings:setIntegerForKey("k", "x") end, "error in function 'setIntegerForKey'.\n     argument #3 is 'string'; 'number' expected."},
  {function() app.m_gameType = "twenty" end, "invalid type in variable assignment.\n     value is 'string'; 'number' expected."},
  {function() app.m_isOnlineGame = 1 end, "invalid type in variable assignment.\n     value is 'number'; 'boolean' expected."},
  {function() Bit:getBitValue(1) end, "error in function 'getBitValue'.\n     argument #3 is '[no object]'; 'number' expected."},
  {function() Bit.parse("x") end, "error in function 'parse'.\n     argument #1 is 'string'; 'Bit' expected."},
  {function() Bit:isType(XClient:sharedClient(), "X") end, "error in function 'isType'.\n     argument #2 is 'XClient'; 'Node' expected."},
  {function() XXTEA:XXTEA_encrypt("a") end, "error in function 'XXTEA_encrypt'.\n     argument #3 is '[no object]'; 'string' expected."},
  {function() CBase64:Decode("a") end, "error in function 'Decode'.\n     argument #3 is '[no object]'; 'string' expected."},
  {function() ZipUncompress:new(1) end, "error in function 'new'.\n     argument #2 is 'number'; '[no object]' expected."},
  {function() ZipUncompress(1) end, "error in function 'new'.\n     argument #2 is 'number'; '[no object]' expected."},
  {function() Kestro.LocalPushHelper.delete(nil) end, "invalid 'self' in function 'delete'"},
  {function() CGameSoundSystem:SharedIntance():PlayEffect() end, "error in function 'PlayEffect'.\n     argument #2 is '[no object]'; 'string' expected."},
  {function() tolua.cast(engine.FileUtils:getInstance(), "FileUtilsAndroid"):cleanApplicationData(1) end, "error in function 'cleanApplicationData'.\n     argument #2 is 'number'; '[no object]' expected."},
  -- handler arguments: nil is refused as a missing value, other values as not functions
  {function() XClient:sharedClient():registerScriptHandler(nil) end, "error in function 'registerScriptHandler'.\n     argument #2 is 'nil'; 'value' expected."},
  {function() CGameKeypad:getInstance():setKeyMenuScriptHandler(nil) end, "error in function 'setKeyMenuScriptHandler'.\n     argument #2 is 'nil'; 'value' expected."},
  {function() CGameKeypad:getInstance():setKeyBackScriptHandler(0) end, "error in function 'setKeyBackScriptHandler'.\n     argument #2 is 'number'; '[not function]' expected."},
  {function() request:setResponseCallback(nil) end, "error in function 'setResponseCallback'.\n     argument #2 is 'nil'; 'value' expected."},
  {function() request:uncompressTo("/tmp", "f") end, "error in function 'uncompressTo'.\n     argument #3 is 'string'; '[not function]' expected."},
  {function() qv.CQVCurl:instance():curl_get("http://127.0.0.1:1/", nil) end, "error in function 'curl_get'.\n     argument #3 is 'nil'; 'value' expected."},
  {function() qv.CQVCurl:instance():curl_download("u", "p", function() end) end, "error in function 'curl_download'.\n     argument #5 is '[no object]'; '[not function]' expected."},
  {function() qv.CQVCurl:instance():uncompressTo("f", "z", true, nil) end, "error in function 'uncompressTo'.\n     argument #5 is 'nil'; 'value' expected."},
  {function() ZipUncompress:getInstance():uncompressTo("/tmp/x/", "a.zip", nil) end, "error in function 'uncompressTo'.\n     argument #4 is 'nil'; 'value' expected."},
}
for i, c in ipairs(cases) do checkError(c[1], c[2], "case " .. i) end

-- a refused assignment leaves the field as it was
local before = app.m_gameType
checkError(function() app.m_gameType = "x" end)
checkEquals(app.m_gameType, before)

-- Handler ids are removed from the Lua engine by whoever keeps them: a replaced handler, one
-- whose request has made its last report, and one whose keeper is destroyed. A weak table shows
-- that the function is gone (collected) afterwards. (curl_post takes a number the script keeps:
-- tests/http/HttpBindingsTest.cpp.)

local director = engine.Director:getInstance()
local function tickUntil(done, what)
  for _ = 1, 2000 do
    if done() then return end
    director:tick(1 / 60)
    testkit.sleep(0.002)
  end
  error("timed out waiting for " .. what, 2)
end

local function collectedAfter(install, action, what)
  local watch = setmetatable({}, {__mode = "k"})
  do
    local fn = function() return 0 end
    watch[fn] = true
    install(fn)
  end
  collectgarbage("collect")
  check(next(watch) ~= nil, what .. ": kept while in use")
  action()
  collectgarbage("collect")
  collectgarbage("collect")
  checkEquals(next(watch), nil, what .. ": collected")
end

local keypad = CGameKeypad:getInstance()
local client = XClient:sharedClient()
local request = XHttpRequest:new_local()
local curl = qv.CQVCurl:instance()
local zip = ZipUncompress:new_local()
local missingZip = os.tmpname() .. ".none.zip"

local cases = {
  {"registerScriptHandler replaced", function(fn) client:registerScriptHandler(fn) end,
   function() client:registerScriptHandler(function() return 0 end) end},
  {"setKeyBackScriptHandler replaced", function(fn) keypad:setKeyBackScriptHandler(fn) end,
   function() keypad:setKeyBackScriptHandler(function() return 0 end) end},
  {"setKeyMenuScriptHandler replaced", function(fn) keypad:setKeyMenuScriptHandler(fn) end,
   function() keypad:setKeyMenuScriptHandler(function() end) end},
  {"setResponseCallback replaced", function(fn) request:setResponseCallback(fn) end,
   function() request:setResponseCallback(function() end) end},
  {"the request's handler with the request", function(fn)
     local r = XHttpRequest:new()
     r:setResponseCallback(fn)
     pendingRequest = r
   end, function() pendingRequest:delete() pendingRequest = nil end},
  {"curl_get after its report", function(fn)
     reported = false
     curl:curl_get("http://127.0.0.1:1/refused", function(...) reported = true return fn(...) end)
   end, function() tickUntil(function() return reported end, "curl_get") director:tick(1 / 60) end},
  {"curl_download after its report", function(fn)
     reported = false
     curl:curl_download("http://127.0.0.1:1/refused", os.tmpname() .. ".dl", fn,
                        function() reported = true end)
   end, function() tickUntil(function() return reported end, "curl_download") director:tick(1 / 60) end},
  {"the downloader's uncompressTo after its report", function(fn)
     reported = false
     curl:uncompressTo(os.tmpname() .. ".out/", missingZip, false, function(code)
       reported = code
       return fn()
     end)
   end, function() tickUntil(function() return reported end, "uncompressTo") end},
  {"ZipUncompress after its last report", function(fn)
     reported = false
     zip:uncompressTo(os.tmpname() .. ".unzip/", missingZip, function(what)
       reported = what
       return fn()
     end, nil, nil)
   end, function() tickUntil(function() return reported == "error" end, "unzip") end},
  {"the downloader's handlers with the service", function(fn)
     curl:curl_get("http://127.0.0.1:1/never-delivered", fn)
   end, function() qv.CQVCurl:purge() end},
}
for _, c in ipairs(cases) do
  curl = qv.CQVCurl:instance()
  collectedAfter(c[2], c[3], c[1])
end

qv.CQVCurl:purge()
testkit.drainAutoreleasePool()

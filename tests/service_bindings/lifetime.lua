-- Ownership across the script boundary for the service classes. Run under the sanitizer build
-- with leak detection: a use of freed memory, a second delete or a leak fails there.

-- new / new_local / the call form / delete / the collector, many times over
for i = 1, 200 do
  CBase64:new_local()
  CBase64()
  ZipUncompress:new_local()
  ZipUncompress()
  local push = Kestro.LocalPushHelper:new()
  push:addItem(i, "a", "b", i)
  push:delete()
  local pushLocal = Kestro.LocalPushHelper:new_local()
  pushLocal:addItem(i, "a", "b", i)
  Kestro.LocalPushHelper()
  local sound = CGameSoundSystem:new()
  sound:StopEffect("none")
  sound:delete()
  CGameSoundSystem:new_local()
  CGameSoundSystem()
  ThreadBase:new_local()
  local thread = ThreadBase()
  if i % 50 == 0 then
    thread:LaunchThread()
    thread:WaitThread()
  end
  local request = XHttpRequest:new()
  request:setResponseCallback(function() end)
  request:delete()
  XHttpRequest:new_local():setResponseCallback(function() end)
  if i % 20 == 0 then collectgarbage("collect") end
end
collectgarbage("collect")
collectgarbage("collect")

-- ZipUncompress objects from new stay (there is no delete) until the script hands them to the
-- collector
local zipNew = ZipUncompress:new()
checkEquals(tolua.type(zipNew), "ZipUncompress")
tolua.takeownership(zipNew)

-- a deleted value raises the null-self error; a collector given it does nothing
local deleted = Kestro.LocalPushHelper:new_local()
local collect = rawget(getmetatable(deleted), ".collector")
deleted:delete()
checkError(function() deleted:getIsOpenLocalPush() end, "invalid 'self' in function 'getIsOpenLocalPush'")
collect(deleted)

-- delete of each shared instance forgets it: the old value is emptied, the getter makes anew
local shared = {
  {"Kestro.LocalPushHelper", function() return Kestro.LocalPushHelper:getInstance() end,
   function(o) return o:getIsOpenLocalPush() end},
  {"CGameSoundSystem", function() return CGameSoundSystem:SharedIntance() end,
   function(o) return o:StopBgMusic() end},
  {"qv.CQVCurl", function() return qv.CQVCurl:instance() end, function(o) return o:isStop() end},
}
for _, c in ipairs(shared) do
  local first = c[2]()
  c[3](first)
  first:delete()
  checkError(function() c[3](first) end, "invalid 'self'", c[1] .. ": deleted value")
  local second = c[2]()
  check(not rawequal(first, second), c[1] .. ": a new shared instance")
  c[3](second)
  check(rawequal(second, c[2]()), c[1] .. ": kept as the shared instance")
end

-- the destroy functions empty the shared instance's value the same way
local destroys = {
  {"Kestro.LocalPushHelper", function() return Kestro.LocalPushHelper:getInstance() end,
   function() Kestro.LocalPushHelper:destroyInstance() end, function(o) return o:getIsEnterForeground() end},
  {"CGameSoundSystem", function() return CGameSoundSystem:SharedIntance() end,
   function() CGameSoundSystem:DestoryIntance() end, function(o) return o:StopBgMusic() end},
  {"qv.CQVCurl", function() return qv.CQVCurl:instance() end, function() qv.CQVCurl:purge() end,
   function(o) return o:isChangeSpeed() end},
  {"XHttpClient", function() return XHttpClient:getInstance() end, function() XHttpClient:destroyInstance() end,
   function(o) return o:getTimeoutForConnect() end},
}
for _, c in ipairs(destroys) do
  local first = c[2]()
  c[4](first)
  c[3]()
  checkError(function() c[4](first) end, "invalid 'self'", c[1] .. ": destroyed value")
  c[3]()  -- nothing to destroy: nothing happens
  local second = c[2]()
  c[4](second)
end
testkit.drainAutoreleasePool()

-- an XHttpRequest deleted right after send: the client's queue still holds it and frees it
local director = engine.Director:getInstance()
local client = XHttpClient:getInstance()
client:setTimeoutForConnect(2)
local answered = 0
for i = 1, 3 do
  local request = XHttpRequest:new()
  request:setUrl("http://127.0.0.1:1/refused")
  request:setRequestType(HttpRequest.kHttpGet)
  request:setResponseCallback(function(response)
    answered = answered + 1
    checkEquals(tolua.type(response), "XHttpResponse")
  end)
  client:send(request)
  request:delete()
  checkError(function() request:getReqId() end, "invalid 'self'", "the script's value goes at once")
end
for _ = 1, 1000 do
  if answered == 3 then break end
  director:tick(1 / 60)
  testkit.sleep(0.005)
end
checkEquals(answered, 3, "the queue delivered every response")
XHttpClient:destroyInstance()
testkit.drainAutoreleasePool()

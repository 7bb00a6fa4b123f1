-- The application switches, the Android bridges, the sound system and the network status as
-- the scripts reach them through the game module, against the embedded Java VM. The Android
-- side's settings come from the environment of this test (see CMakeLists.txt); TZ is UTC.

-- AppHelper: one object, switches as variables with the starting values.
local app = AppHelper:sharedAppHelper()
check(app == AppHelper:sharedAppHelper(), "one AppHelper")
checkEquals(app.m_selectMapID, -1, "m_selectMapID")
checkEquals(app.m_RoundTime, 20, "m_RoundTime")
checkEquals(app.m_gameType, 20, "m_gameType")
checkEquals(app.m_isOnlineGame, false, "m_isOnlineGame")
checkEquals(app.targetDevice, 1, "targetDevice")
checkEquals(app.m_subGameType, 0, "m_subGameType")
checkEquals(app.isMainLand, false, "isMainLand")
checkEquals(app.m_curScene, -1, "m_curScene")
app.m_selectMapID = 7.9
checkEquals(app.m_selectMapID, 7, "numbers are truncated")
app.m_gameType = -21.5
checkEquals(app.m_gameType, -21, "toward zero")
app.m_selectMapID = 4294967297
checkEquals(app.m_selectMapID, 1, "the low 32 bits")
app.m_selectMapID = 0/0
checkEquals(app.m_selectMapID, 0, "NaN")
app.m_selectMapID = -2.9
checkEquals(app.m_selectMapID, -2, "negative toward zero")
app.m_selectMapID = -1
app.m_isOnlineGame = true
checkEquals(AppHelper:sharedAppHelper().m_isOnlineGame, true, "booleans stay booleans")
app.m_isOnlineGame = false
checkEquals(app:isStandAloneVersion(), false)
app:setIsStandAloneVersion(true)
checkEquals(app:isStandAloneVersion(), true)
checkEquals(app:getPackageName(), "com.kestro.lua.test", "package name from the Android side")
checkEquals(app:getRandomMap(), -1, "no game data open: no map")
app:openDownloadUrl("https://dl.example/new.apk", false)
app:openDownloadUrl("https://dl.example/new.apk", true)

-- PackageHelper answers from the host settings.
local package = PackageHelper:sharedAppHelper()
checkEquals(package:getPackageName(), "com.kestro.lua.test")
checkEquals(package:getPackageVersionCode(), "77")
checkEquals(package:getPackageVersionName(), "7.7.0")
checkEquals(package:getDeviceID(), "4a7074688ea4a32cd257f7c672d56365", "md5 of the MAC address")
checkEquals(package:getPackageResPath(), "")
check(package:getCardFreeSize() > 0 and package:getSysFreeSize() > 0 and package:getFreeMemory() > 0,
      "free sizes from the operating system")

-- Network status and device identity.
checkEquals(kNetworkStatusNotReachable, 0)
checkEquals(kNetworkStatusReachableViaWiFi, 1)
checkEquals(kNetworkStatusReachableViaWWAN, 2)
checkEquals(type(XNetwork:getInternetConnectionStatus()), "number")
checkEquals(type(XNetwork:isLocalWiFiAvailable()), "boolean")
checkEquals(type(XNetwork:isInternetConnectionAvailable()), "boolean")
checkEquals(XNetwork:isHostNameReachable("localhost"), true)
checkEquals(XDevice:deviceId(), package:getDeviceID())
checkEquals(XDevice.packageName, nil, "packageName is not for the scripts")

-- The keypad takes script handlers.
local keypad = CGameKeypad:getInstance()
check(keypad == CGameKeypad:getInstance(), "one keypad")
check(tolua.type(keypad) == "CGameKeypad")
keypad:setKeyBackScriptHandler(function() return 0 end)
keypad:setKeyMenuScriptHandler(function() end)
checkError(function() keypad:setKeyBackScriptHandler(nil) end,
           "argument #2 is 'nil'; 'value' expected.", "a handler cannot be cleared with nil")
keypad:unregisterWithKeypadDispatcher()

-- Local notifications: the day window in UTC, the rebuild calls the script, items by id.
checkEquals(Kestro.PushItem.REPEAT_NONE, 0)
checkEquals(Kestro.PushItem.REPEAT_MINUTE, 1)
checkEquals(Kestro.PushItem.REPEAT_HOUR, 2)
checkEquals(Kestro.PushItem.REPEAT_DAY, 3)
checkEquals(Kestro.PushItem.REPEAT_WEEK, 4)
local push = Kestro.LocalPushHelper:getInstance()
checkEquals(push:getIsOpenLocalPush(), true)
checkEquals(push:getIsEnterForeground(), true)
local day = 1798243200  -- 2026-12-26 00:00:00 UTC
checkEquals(push:checkTime(day + 35999), false, "09:59:59")
checkEquals(push:checkTime(day + 36000), true, "10:00:00")
checkEquals(push:checkTime(day + 79200), true, "22:00:00")
checkEquals(push:checkTime(day + 79201), false, "22:00:01")
push:setPushTime(8 * 3600, 9 * 3600)
checkEquals(push:checkTime(day + 8 * 3600), true)
checkEquals(push:checkTime(day + 36000), false)

local rebuilds = 0
function __CPPCALL__addAllLocalPushNotifications()
  rebuilds = rebuilds + 1
  local helper = Kestro.LocalPushHelper:getInstance()
  helper:addItem(2, "战斗", "体力已满", day + 30000, true, Kestro.PushItem.REPEAT_DAY)
  helper:addItem(1, "a", "b", day + 50000)
end
push:start()
checkEquals(rebuilds, 1, "the rebuild asks the scripts")
push:setIsOpenLocalPush(false)
push:start()
checkEquals(rebuilds, 1, "a closed helper does not rebuild")
push:setIsEnterForeground(false)
checkEquals(push:getIsEnterForeground(), false)
push:setIsEnterForeground(true)

Kestro.LocalPushHelper:destroyInstance()
local fresh = Kestro.LocalPushHelper:getInstance()
checkEquals(fresh:getIsOpenLocalPush(), true, "a new singleton after destroyInstance")
local own = Kestro.LocalPushHelper:new()
checkEquals(own:checkTime(day + 36000), true, "a separate instance with the starting window")
own:delete()
checkError(function() own:getIsOpenLocalPush() end, "invalid 'self'")
do
  local collected = Kestro.LocalPushHelper:new_local()
  collected:addItem(1, "x", "y", 1)
end
collectgarbage()
collectgarbage()

-- Sound system: missing files play nothing and raise nothing; instances come and go.
local sound = CGameSoundSystem:SharedIntance()
check(sound == CGameSoundSystem:SharedIntance(), "one sound system")
sound:PlayEffect("sfx/none.mp3", false)
sound:StopEffect("sfx/none.mp3")
sound:PlayBgMusic("bgm/901.mp3")
sound:StopBgMusic()
CGameSoundSystem:DestoryIntance()
local second = CGameSoundSystem:new()
second:PlayEffect("sfx/none.mp3", true)
second:delete()
do
  local temporary = CGameSoundSystem:new_local()
  temporary:StopEffect("x")
end
collectgarbage()

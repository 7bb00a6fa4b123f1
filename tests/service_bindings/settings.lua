-- The encrypted settings store as the scripts reach it: both forms of every getter, the string
-- forms handing back the default or the value, nil keys as the empty key, values kept whole.
-- The runner's writable path is a fresh folder, so no setting exists at the start.

local store = UserDefaultExt:sharedUserDefault()
check(store == UserDefaultExt:sharedUserDefault(), "one store")

-- missing keys: the defaults
local missing = {
  {function() return store:getBoolForKey("none") end, false},
  {function() return store:getBoolForKey("none", true) end, true},
  {function() return store:getIntegerForKey("none") end, 0},
  {function() return store:getIntegerForKey("none", -7.9) end, -7},
  {function() return store:getFloatForKey("none") end, 0},
  {function() return store:getFloatForKey("none", 0.5) end, 0.5},
  {function() return store:getDoubleForKey("none") end, 0},
  {function() return store:getDoubleForKey("none", 2.25) end, 2.25},
  {function() return store:getStringForKey("none") end, ""},
}
for i, c in ipairs(missing) do checkEquals(c[1](), c[2], "missing " .. i) end
local value, default = store:getStringForKey("none", "x")
checkEquals(value, "x")
checkEquals(default, "x", "the default comes back again")
checkEquals(select("#", store:getStringForKey("none")), 1, "the one-argument form gives one value")

-- stored values
store:setBoolForKey("b", true)
store:setIntegerForKey("i", 42.9)
store:setFloatForKey("f", 1.5)
store:setDoubleForKey("d", -3.125)
checkEquals(select("#", store:setStringForKey("s", "v")), 1)
checkEquals(store:setStringForKey("s", "a\0b"), "a\0b", "setStringForKey hands the value back")
local stored = {
  {function() return store:getBoolForKey("b") end, true},
  {function() return store:getBoolForKey("b", false) end, true},
  {function() return store:getIntegerForKey("i") end, 42},
  {function() return store:getIntegerForKey("i", 1) end, 42},
  {function() return store:getFloatForKey("f", 0) end, 1.5},
  {function() return store:getDoubleForKey("d") end, -3.125},
  {function() return store:getStringForKey("s") end, "a\0b"},
  {function() return (store:getStringForKey("s", "d")) end, "a\0b"},
}
for i, c in ipairs(stored) do checkEquals(c[1](), c[2], "stored " .. i) end
local got, again = store:getStringForKey("s", "dflt")
checkEquals(again, "dflt", "the default comes back after the value")

-- a nil key is the empty key
store:setStringForKey(nil, "under the empty key")
checkEquals(store:getStringForKey(""), "under the empty key")
checkEquals(store:getStringForKey(nil), "under the empty key")

-- kept across a new read of the file
store:flush()
checkEquals(store:getIntegerForKey("i"), 42)
local f = io.open(engine.FileUtils:getInstance():getWritablePath() .. "UserDefault.xml", "rb")
check(f ~= nil, "flush wrote the settings file")
local xml = f:read("*a")
f:close()
check(not xml:find("a\0b", 1, true) and not xml:find("42", 1, true), "values are stored enciphered")

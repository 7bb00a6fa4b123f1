-- Start-up services as the scripts reach them: uiResUtils and ZipUncompress.

local res = uiResUtils:sharedResUtils()
check(res == uiResUtils:sharedResUtils(), "one resource object")
local update = res:getUpdatePath()
checkEquals(update:sub(-7), "update/")
checkEquals(res:getPath("never stored"), "")
res:addSearchPath("/sdcard/x", 0)
checkEquals(engine.FileUtils:getInstance():fullPathForFilename("/abs/name"), "/abs/name")
testkit.startLogCapture()
res:adjustPixelPath(960, 640)
local lines = testkit.stopLogCapture()
checkEquals(lines[1], "screen fix: window size(960.000000, 640.000000), use config:(0.000000, 0.000000), scale=-10.000000")

-- Unpacking with a Lua progress function, delivered by the director's frames.
local dest = os.tmpname()
os.remove(dest)
dest = dest .. "-unzip/"
check(ZipUncompress:createDir(dest .. "made/here"), "createDir")
local calls = {}
local zip = ZipUncompress:getInstance()
local fixtures = "../../../shared/fixtures/zip/"
local filters = engine.Array:create()
filters:addObject(engine.String:create("assets/bgm/"))
checkEquals(zip:uncompressTo(dest, fixtures .. "package.apk", function(...)
  calls[#calls + 1] = table.concat({...}, " ")
end, "assets/", filters), true)
local director = engine.Director:getInstance()
local started = os.clock()
while calls[#calls] ~= "end" and calls[#calls] ~= "error" and os.clock() - started < 20 do
  director:tick(1 / 60)
end
checkEquals(calls[1], "begin 11")
checkEquals(calls[6], "update 5 " .. dest .. "data/version.txt")
checkEquals(calls[8], "update 7 assets/bgm/901.mp3")
checkEquals(calls[#calls], "end")
checkEquals(#calls, 13)
local f = io.open(dest .. "data/version.txt", "rb")
checkEquals(f:read("*a"), "1.10.0")
f:close()
os.execute("rm -rf '" .. dest .. "'")

-- A ZipUncompress made by the script unpacks through the shared queue and worker: its progress
-- function gets "begin", "update" per entry and "end", on the director's frames.

local out = os.tmpname()
os.remove(out)
out = out .. "-new/"
local zip = ZipUncompress:new()
check(not rawequal(zip, ZipUncompress:getInstance()), "an instance of its own")
local calls = {}
local frames = {}
local director = engine.Director:getInstance()
checkEquals(zip:uncompressTo(out, "../../../shared/fixtures/zip/stored.zip", function(...)
  calls[#calls + 1] = table.concat({...}, " ")
  frames[#frames + 1] = director:getTotalFrames()
end, nil, nil), true)
checkEquals(#calls, 0, "nothing is reported before a frame")
for _ = 1, 2000 do
  if calls[#calls] == "end" or calls[#calls] == "error" then break end
  director:tick(1 / 60)
  testkit.sleep(0.001)
end
checkEquals(calls[1], "begin 3")
checkEquals(calls[2], "update 1 " .. out .. "a.txt")
checkEquals(calls[3], "update 2 " .. out .. "dir/")
checkEquals(calls[4], "update 3 " .. out .. "dir/b.txt")
checkEquals(calls[5], "end")
checkEquals(#calls, 5)
check(frames[1] >= 1, "reported on a frame")
local f = assert(io.open(out .. "a.txt", "rb"))
checkEquals(#f:read("*a"), 10000)
f:close()
tolua.takeownership(zip)  -- new objects stay until the script hands them to the collector
os.execute("rm -rf '" .. out .. "'")

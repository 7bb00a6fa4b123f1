-- What a battle leaves behind: the readable log on standard output (io.write; off with
-- demo_quiet) and the battle's JSON file. JSON objects are written with their keys in a fixed
-- order (cjson encodes the texts and numbers), so that the same battle gives the same file.
local cjson = require("cjson")

local Output = {}

-- An object whose keys are written in the order given: Output.object({"a", 1, "b", 2}).
local ordered = setmetatable({}, {__mode = "k"})
function Output.object(pairsList)
  local o = {}
  ordered[o] = pairsList
  return o
end

local function encode(value, parts)
  local t = type(value)
  if t == "table" then
    local list = ordered[value]
    if list then
      parts[#parts + 1] = "{"
      for i = 1, #list, 2 do
        if i > 1 then parts[#parts + 1] = "," end
        parts[#parts + 1] = cjson.encode(list[i])
        parts[#parts + 1] = ":"
        encode(list[i + 1], parts)
      end
      parts[#parts + 1] = "}"
    else
      parts[#parts + 1] = "["
      for i = 1, #value do
        if i > 1 then parts[#parts + 1] = "," end
        encode(value[i], parts)
      end
      parts[#parts + 1] = "]"
    end
  elseif value == nil then
    parts[#parts + 1] = "null"
  else
    parts[#parts + 1] = cjson.encode(value)
  end
end

function Output.encode(value)
  local parts = {}
  encode(value, parts)
  return table.concat(parts)
end

-- Log lines: on standard output unless the demo is quiet.
function Output.line(format, ...)
  if demo_quiet then return end
  io.write(string.format(format, ...), "\n")
end

-- Writes the battle's JSON as "battles/<n>-<kind>.json" under the writable path; returns the
-- path.
function Output.writeBattle(number, kind, document)
  local folder = engine.FileUtils:getInstance():getWritablePath() .. "battles"
  if not ZipUncompress:createDir(folder) then error("cannot create the folder " .. folder) end
  local path = string.format("%s/%d-%s.json", folder, number, kind)
  local file = assert(io.open(path, "w"))
  file:write(Output.encode(document), "\n")
  file:close()
  return path
end

return Output

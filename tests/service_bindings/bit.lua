-- Bit as the scripts reach it: bits of 32-bit values, the run-time type test of a node, and the
-- UTF-8 split with its diagnostics on the standard output.

local values = {
  -- value, position, expected bit
  {5, 1, 1}, {5, 2, 0}, {5, 3, 1}, {-1, 32, 1}, {0x7fffffff, 32, 0}, {-2147483648, 32, 1},
  {5, 0, 0}, {5, 33, 0}, {-1, -4, 0}, {6.9, 2, 1},
}
for i, c in ipairs(values) do checkEquals(Bit:getBitValue(c[1], c[2]), c[3], "getBitValue " .. i) end
local sets = {
  -- value, position, bit, expected
  {5, 2, 1, 7}, {7, 1, 0, 6}, {0, 32, 1, -2147483648}, {-1, 32, 0, 2147483647}, {5, 1, 9, 5},
  {5, 0, 1, 5}, {5, 33, 1, 5}, {5, -1, 0, 5},
}
for i, c in ipairs(sets) do checkEquals(Bit:setBitValue(c[1], c[2], c[3]), c[4], "setBitValue " .. i) end

-- the type test: the name is logged, a match also as "is true <name>"
local node = engine.Node:create()
local scene = engine.Scene:create()
testkit.startLogCapture()
local types = {
  {node, "Node", true}, {scene, "Scene", true}, {scene, "Layer", false}, {node, "", true},
  {node, nil, true}, {nil, "Node", false},
}
for i, c in ipairs(types) do checkEquals(Bit:isType(c[1], c[2]), c[3], "isType " .. i) end
local lines = testkit.stopLogCapture()
check(lines[1]:find("Node", 1, true) and lines[1]:sub(1, 1) ~= "*", "the type name is logged: " .. lines[1])
checkEquals(lines[2], "is true " .. lines[1])

-- the split: pieces and what is printed
local function split(text)
  local pieces
  local printed = testkit.captureStdout(function() pieces = Bit:parse(text) end)
  local out = {}
  for i = 0, pieces:count() - 1 do out[#out + 1] = tolua.cast(pieces:objectAtIndex(i), "String"):getString() end
  return out, printed
end
local W, M = "WRONG FROM OF THE SEQUENCE", "MISSING FROM THE SEQUENCE"
local splits = {
  -- text, pieces, printed
  {"", {}, ""},
  {"aé中", {"a", "é", "中"}, ""},
  {"a\0b", {"a", "\0", "b"}, ""},
  {"😀x", {"😀", "x"}, ""},
  {"ab\228", {"a", "b", "\228"}, M},
  {"\228\184", {"\228\184"}, M},
  {"\128abc", {"\128", "a", "b", "c"}, W},
  {"é\128ab", {"é", "\128a", "b"}, W},
  {"\228a\184b", {"\228a\184", "b"}, W},
  {"\224\128\128z", {"\224\128\128", "z"}, W},
  {"\240\128\128\128", {"\240\128\128\128"}, W},
  {"\255\254", {"\255", "\254"}, W .. W},
  {"\248\136\128\128\128", {"\248\136\128\128\128"}, ""},
  {"\248\128\128\128\128", {"\248\128\128\128\128"}, W},
  {"\252\132\128\128\128\128", {"\252\132\128\128\128\128"}, ""},
  {"\252\128\128\128\128\128", {"\252\128\128\128\128\128"}, W},
}
for i, c in ipairs(splits) do
  local pieces, printed = split(c[1])
  checkEquals(#pieces, #c[2], "parse " .. i .. ": pieces")
  for k = 1, #c[2] do checkEquals(pieces[k], c[2][k], "parse " .. i .. ": piece " .. k) end
  checkEquals(printed, c[3], "parse " .. i .. ": printed")
end

-- the array is autoreleased: kept past the frame it raises the null-self error
local kept = Bit:parse("ab")
checkEquals(kept:count(), 2)
testkit.drainAutoreleasePool()
checkError(function() return kept:count() end, "invalid 'self' in function 'count'")

-- The generated glue reports misuse with tolua++'s own texts.

local array = engine.Array:create()

local cases = {
  { "wrong argument type", function() array:addObject(5) end,
    "error in function 'addObject'.\n     argument #2 is 'number'; 'Ref' expected.\n" },
  { "wrong self", function() engine.Array.count(5) end,
    "error in function 'count'.\n     argument #1 is 'number'; 'const Array' expected.\n" },
  { "extra argument", function() array:count(1) end,
    "error in function 'count'.\n     argument #2 is 'number'; '[no object]' expected.\n" },
  { "static function called with a dot", function() engine.Array.create() end,
    "error in function 'create'.\n     argument #1 is '[no object]'; 'Array' expected.\n" },
  { "value class argument", function() engine.Node:create():setPosition("x") end,
    "error in function 'setPosition'.\n     argument #2 is 'string'; 'const Point' expected.\n" },
  { "object of another class", function() array:addObject(engine.Point:new_local(1, 2)) end,
    "error in function 'addObject'.\n     argument #2 is 'Point'; 'Ref' expected.\n" },
  { "missing argument", function() engine.Dictionary:create():setObject(array) end,
    "error in function 'setObject'.\n     argument #3 is '[no object]'; 'string' expected.\n" },
}

for _, case in ipairs(cases) do
  local err = checkError(case[2], nil, case[1])
  -- LuaJIT puts the caller's position in front of the text
  local text = string.gsub(err, "^[^:]*:%d+: ", "", 1)
  checkEquals(text, case[3], case[1])
end

-- A method called on a value whose object is gone: the null-self error, from the glue's check.
local node = engine.Node:create()
testkit.drainAutoreleasePool()
checkEquals(select(2, pcall(node.getTag, node)), "invalid 'self' in function 'getTag'")
local point = engine.Point:new_local(3, 4)
point:delete()
checkEquals(select(2, pcall(function() return point.x end)), "invalid 'self' in accessing variable 'x'")
checkEquals(select(2, pcall(point.getLength, point)), "invalid 'self' in function 'getLength'")

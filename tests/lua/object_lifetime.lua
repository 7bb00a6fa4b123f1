-- Engine objects and value objects across the script boundary: identity, destruction in C++,
-- delete from Lua and the collector. Run under the sanitizer build as well: a use of freed
-- memory or a second delete fails there.

-- one Lua value per object, whatever it was pushed as
local array = engine.Array:create()
local node = engine.Node:create()
node.note = "kept in the peer"
array:addObject(node)
check(rawequal(array:objectAtIndex(0), node), "same value for the same object")
checkEquals(tolua.type(array:lastObject()), "Node", "keeps the most derived type")
checkEquals(array:lastObject().note, "kept in the peer")
checkEquals(node:retainCount(), 2)

-- destroyed in C++ (the array and the pool release it): the value is emptied
testkit.drainAutoreleasePool()  -- array and node had one autorelease each; array frees node
checkError(function() node:setTag(1) end, "invalid 'self' in function 'setTag'")
checkError(function() array:count() end, "invalid 'self' in function 'count'")
checkError(function() engine.Node:create():addChild(node) end, "argument #2 is a destroyed object")
-- a new object (possibly at the same address) gets a fresh value
for i = 1, 200 do
  local fresh = engine.Node:create()
  check(not rawequal(fresh, node), "a new object never gets the emptied value")
  checkEquals(fresh:getTag(), -1)
end
testkit.drainAutoreleasePool()

-- an object kept alive by retain survives the pool and can be released from Lua
local kept = engine.Node:create()
kept:retain()
testkit.drainAutoreleasePool()
kept:setTag(7)
checkEquals(kept:getTag(), 7)
kept:release()
checkError(function() kept:getTag() end, "invalid 'self'")

-- delete of a new_local value drops the collector's claim: no second delete at collection
for i = 1, 100 do
  local p = engine.Point:new_local(i, i)
  p:delete()
  local r = engine.Rect:new_local(0, 0, i, i)
  r:delete()
end
collectgarbage("collect")
collectgarbage("collect")

-- new_local values not deleted are freed by the collector, new values by delete
for i = 1, 100 do
  local s = engine.Size:new_local(i, i)
  checkEquals(s.width, i)
  local p = engine.Point:new(i, 1)
  p:delete()
end
collectgarbage("collect")

-- values returned by copy belong to Lua
local n = engine.Node:create()
n:setPosition(3, 4)
local position = n:getPosition()
testkit.drainAutoreleasePool()
checkEquals(position.x, 3, "a copied point outlives its node")
checkEquals(position:getLength(), 5)

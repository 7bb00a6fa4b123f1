-- The engine's binding module as scripts use it.

check(type(engine) == "table" and type(engine.Node) == "table" and type(engine.Director) == "table")
checkEquals(rawget(_G, "Node"), nil, "engine classes live in the engine table only")

-- strings: embedded zero bytes survive both ways
local s = engine.String:create("a\0b\0")
checkEquals(s:length(), 4)
checkEquals(s:getString(), "a\0b\0")
checkEquals(select("#", engine.String:create("x")), 1, "no extra results for string arguments")
checkEquals(engine.String:create("42"):intValue(), 42)
checkEquals(engine.String:create("false"):boolValue(), false)
check(s:isEqual(engine.String:create("a\0b\0")))

-- containers
local a = engine.Array:createWithCapacity(4)
a:addObject(engine.Integer:create(1))
a:insertObject(engine.String:create("first"), 0)
checkEquals(a:count(), 2)
checkEquals(tolua.type(a:objectAtIndex(0)), "String")
checkEquals(tolua.cast(a:objectAtIndex(1), "Integer"):getValue(), 1)
checkEquals(a:indexOfObject(a:lastObject()), 1)

local d = engine.Dictionary:create()
d:setObject(engine.String:create("v"), "k")
checkEquals(d:valueForKey("k"):getCString(), "v")
checkEquals(d:valueForKey("absent"):getCString(), "", "an empty string object for absent keys")
checkEquals(d:count(), 1)
local ints = engine.Dictionary:create()
ints:setObjectForIntKey(engine.Float:create(0.5), 3)
checkEquals(tolua.cast(ints:objectForIntKey(3), "Float"):getValue(), 0.5)
checkEquals(ints:allKeys():count(), 1)

-- geometry values
local r = engine.Rect:new_local(0, 0, 10, 20)
check(r:containsPoint(engine.Point:new_local(10, 20)), "edges included")
checkEquals(r.size.height, 20)
r.origin.x = 5
checkEquals(r:getMaxX(), 15)

-- nodes and the director
local director = engine.Director:getInstance()
local size = director:getWinSize()
checkEquals(size.width, 960)
checkEquals(size.height, 640)
local parent = engine.Node:create()
local child = engine.Node:create()
parent:addChild(child, 2, 11)
check(rawequal(parent:getChildByTag(11), child))
check(rawequal(child:getParent(), parent))
child:setAnchorPoint(engine.Point:new_local(0.5, 0.5))
checkEquals(child:getAnchorPoint().y, 0.5)
parent:removeChild(child)
checkEquals(parent:getChildrenCount(), 0)
checkEquals(type(director["end"]), "function")
checkEquals(type(director.endDirector), "function")

-- files
local files = engine.FileUtils:getInstance()
checkEquals(files:isFileExist("/definitely/not/here.txt"), false)
checkEquals(files:getStringFromFile("/definitely/not/here.txt"), "")
testkit.drainAutoreleasePool()

-- settings store and notification centre
local settings = engine.UserDefault:getInstance()
settings:setStringForKey("lua.binding.text", "x\0y")
checkEquals(settings:getStringForKey("lua.binding.text"), "x\0y")
checkEquals(settings:getStringForKey("lua.binding.absent"), "")
checkEquals(settings:getStringForKey("lua.binding.absent", "fallback"), "fallback")
settings:setIntegerForKey("lua.binding.int", 12)
checkEquals(settings:getIntegerForKey("lua.binding.int"), 12)
checkEquals(settings:getBoolForKey("lua.binding.absent", true), true)
local centre = engine.NotificationCenter:getInstance()
local before = centre:observerCount()
centre:postNotification("lua.binding.nobody")
centre:postNotification("lua.binding.nobody", engine.Node:create())
checkEquals(centre:observerCount(), before)
testkit.drainAutoreleasePool()

-- The battle layer, the monster nodes and their registry as the scripts drive them: paths and
-- type names, the monster call protocol through the layer, argument errors, the variables, and
-- the lives of nodes and handler ids (run under the sanitizer build with leak detection).

-- a script-side monster that records every call with its arguments
local function monster(record, answers)
  return function(method, ...)
    record[#record + 1] = table.concat({method, ...}, ",")
    local answer = answers and answers[method]
    if type(answer) == "function" then return answer(...) end
    return answer
  end
end

checkEquals(tolua.type(GameMap:create()), "GameMap")
local map = GameMap:new()  -- the script's own: the layer's end clears the monster registry
checkEquals(tolua.type(map), "GameMap")
local mid = engine.Layer:create()
mid:retain()
map:setMidLayer(mid)
checkEquals(map:getMidLayer(), mid)
checkEquals(map:init(nil), false)

-- the variables: read, written, type-checked; a null self names the variable
checkEquals(map.m_cameraFallowBombId, -1)
checkEquals(map.m_camereaFlowLiving, -1)
for _, c in ipairs({
  {"m_cameraFallowBombId", 12.9, 12}, {"m_camereaFlowLiving", -3.5, -3}, {"m_isFallDown", true, true},
  {"m_isTimeLineMsg", true, true}, {"m_isDragMap", true, true}, {"m_hasCreateBomb", false, false},
}) do
  map[c[1]] = c[2]
  checkEquals(map[c[1]], c[3], c[1])
end
checkError(function() map.m_isFallDown = 1 end, "invalid type in variable assignment.")
checkError(function() map.m_cameraFallowBombId = "x" end, "invalid type in variable assignment.")
local getters = rawget(getmetatable(map), ".get")
checkError(function() getters.m_isFallDown(nil) end, "invalid 'self' in accessing variable 'm_isFallDown'")

-- plain getters and setters
map:setIsSameTeam(true)
checkEquals(map:getIsSameTeam(), true)
map:setNpcLineTimeOut(7.9)
checkEquals(map:getNpcLineTimeOut(), 7)
map:addPlayer(engine.Point(1, 2), 3)
map:addPlayer(engine.Point(1, 2), 3, "name", true, false)
map:addPlayer(engine.Point(1, 2), 3, "name", true, false, 4)
checkError(function() map:addPlayer(nil, 3) end, "error in function 'addPlayer'.")
checkError(function() map:addMessage(map) end, "error in function 'addMessage'.")
checkError(function() GameMap.passToken(nil, 1) end, "invalid 'self' in function 'passToken'")
map:midMapPointHandler(engine.Point(0, 0))

-- an unknown id's position is a new (0, 0) of the script's
local unknown = map:getPlayerPostion(99)
checkEquals(tolua.type(unknown), "Point")
checkEquals(unknown.x, 0)
checkEquals(unknown.y, 0)

-- monster nodes: create makes a handler of the function; the registry finds them by id
local calls = {}
local npc = NPC:create(7, monster(calls, {getHotSize = engine.Size(10, 50)}))
checkEquals(tolua.type(npc), "NPC")
checkEquals(npc:getId(), 7)
checkError(function() NPC:create(8, nil) end, "error in function 'create'.")
local registry = NpcMgr:sharedNpcMgr()
checkEquals(tolua.type(registry), "NpcMgr")
checkEquals(registry, NpcMgr:sharedNpcMgr())
registry:add(npc)
checkEquals(registry:getNpcById(7), npc)
checkEquals(registry:getNpcById(8), nil)
checkError(function() registry:add(nil) end, "error in function 'add'.")
checkError(function() registry:remove(nil) end, "error in function 'remove'.")
npc:setNPCMessage(nil)
npc:onNpcActionComplete("Attack")

-- the layer calls into the monster: its fall, and its hot size above its position
npc:setPosition(30, 40)
mid:addChild(npc, 0, 207)
map:afterNpcFall(npc)
checkEquals(calls[#calls], "fallDown")
local position = map:getPlayerPostion(7)
checkEquals(calls[#calls], "getHotSize")
checkEquals(position.x, 30)
checkEquals(position.y, 80)
checkError(function() map:afterNpcFall(mid) end, "error in function 'afterNpcFall'.")

-- an answer that is not a size counts as none; an error in the monster reaches the trace-back
local other = {}
local strange = NPC:create(8, monster(other, {getHotSize = function() return "tall" end}))
strange:setPosition(5, 6)
mid:addChild(strange, 0, 208)
checkEquals(map:getPlayerPostion(8).y, 6)
local traced = {}
__G__TRACKBACK__ = function(message) traced[#traced + 1] = tostring(message) end
local failing = NPC:create(9, monster({}, {getHotSize = function() error("no size here") end}))
failing:setPosition(1, 2)
mid:addChild(failing, 0, 209)
checkEquals(map:getPlayerPostion(9).y, 2)
checkEquals(#traced, 1)
check(traced[1]:find("no size here", 1, true), traced[1])
__G__TRACKBACK__ = nil

-- a node going calls "onRemove" and lets its function go; replaced handlers are not kept either
local weak = setmetatable({}, {__mode = "k"})
local removed = {}
do
  local fn = monster(removed)
  weak[fn] = true
  local gone = NPC:create(10, fn)
  mid:addChild(gone)
  mid:removeChild(gone, true)
end
testkit.drainAutoreleasePool()
checkEquals(removed[#removed], "onRemove")
collectgarbage("collect")
collectgarbage("collect")
checkEquals(next(weak), nil, "the monster's function is released with its node")

-- delete of a node the scene holds drops only the script's claim
registry:remove(npc)
checkEquals(registry:getNpcById(7), nil)
local held = GameMap:new()
mid:addChild(held, 0, 555)
held:delete()
checkError(function() held:getIsSameTeam() end, "invalid 'self' in function 'getIsSameTeam'")
local again = mid:getChildByTag(555)
check(again ~= nil, "the scene still holds the layer")
again:setPosition(1, 1)
mid:removeAllChildrenWithCleanup(true)
testkit.drainAutoreleasePool()
collectgarbage("collect")
checkError(function() npc:getId() end, "invalid 'self' in function 'getId'")
map:delete()
mid:release()
checkError(function() map:getIsSameTeam() end, "invalid 'self' in function 'getIsSameTeam'")

-- new / new_local / the call form / delete / the collector
for i = 1, 50 do
  GameMap:new():delete()
  GameMap:new_local()
  GameMap()
  NPC:create(i, function() end)
  MapHandle:new("none.png"):delete()
  MapHandle:new_local("none.png")
  MapHandle("none.png")
  if i % 10 == 0 then
    testkit.drainAutoreleasePool()
    collectgarbage("collect")
  end
end
testkit.drainAutoreleasePool()
collectgarbage("collect")

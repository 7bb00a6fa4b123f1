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
map:afterAvatarAnimation(0)
checkError(function() map:afterAvatarAnimation("x") end, "error in function 'afterAvatarAnimation'.")
map:npcActionComplete("Attack", nil)
checkError(function() map:npcActionComplete("Attack", map) end,
           "error in function 'npcActionComplete'.")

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
registry:add(nil)     -- nil: nothing added or removed
registry:remove(nil)
checkEquals(registry:getNpcById(7), npc)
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

-- the parallax node: the main node at the point, the scaled one at the point times the ratios;
-- its position read in place is emptied with it
do
  local back = engine.Node:create()
  local front = engine.Node:create()
  local parallax = ParallaxNode:new(back, front, 0.5, 1)
  checkEquals(tolua.type(parallax), "ParallaxNode")
  parallax:setPosition(engine.Point(100, 40))
  checkEquals(front:getPositionX(), 100)
  checkEquals(front:getPositionY(), 40)
  checkEquals(back:getPositionX(), 50)
  checkEquals(back:getPositionY(), 40)
  local position = parallax:getPosition()
  checkEquals(position.x, 100)
  parallax:setPosition(7, 8)
  checkEquals(position.x, 7, "read in place")
  checkEquals(back:getPositionX(), 3.5)
  -- a node given as nil is none: the other one still moves; without the main node the position
  -- read is the parallax node's own
  local noScaled = ParallaxNode:create(nil, engine.Node:create(), 1, 1)
  noScaled:setPosition(3, 4)
  checkEquals(noScaled:getPosition().x, 3)
  checkEquals(noScaled:getChildrenCount(), 1)
  local scaledOnly = engine.Node:create()
  local noMain = ParallaxNode:new(scaledOnly, nil, 0.5, 1)
  tolua.takeownership(noMain)
  noMain:setPosition(10, 20)
  checkEquals(scaledOnly:getPositionX(), 5)
  checkEquals(noMain:getPosition().x, 0)
  checkEquals(tolua.type(ParallaxNode:create(engine.Node:create(), engine.Node:create(), 1, 1)), "ParallaxNode")
  tolua.takeownership(parallax)
  parallax = nil
  collectgarbage("collect")
  collectgarbage("collect")
  checkError(function() return position.x end)
end

-- the picture loader: an empty list never calls its function; the function is required
do
  local fired = 0
  local loader = AsyncLoadImage:new_local(engine.Array:create(), function() fired = fired + 1 end)
  checkEquals(tolua.type(loader), "AsyncLoadImage")
  loader:startLoadImage()
  checkEquals(fired, 0)
  checkError(function() AsyncLoadImage:new(engine.Array:create(), nil) end, "error in function 'new'.")
end

-- the special-skill animation and the avatar: argument errors and null selves
do
  local animation = NirvanaAnimation:new_local()
  checkEquals(tolua.type(animation), "NirvanaAnimation")
  animation:setAvatar(nil)  -- nil: no avatar
  checkEquals(animation:getChildrenCount(), 0)
  checkError(function() animation:setScriptHandle(nil) end, "error in function 'setScriptHandle'.")
  local avatar = Avatar:new_local()
  checkEquals(tolua.type(avatar), "Avatar")
  checkError(function() avatar:setOpacity(5) end, "error in function 'setOpacity'.")
  checkError(function() avatar:takeOn(nil) end, "error in function 'takeOn'.")
  checkError(function() avatar:changeAvatar(nil) end, "error in function 'changeAvatar'.")
  checkEquals(Avatar.HEAD, 23)
  checkEquals(Avatar.STATUS_PEOPLE_ONLY, 5)
  checkEquals(tolua.type(Avatar.AvatarObject), "class Avatar::AvatarObject")
  local getters = rawget(Avatar.AvatarObject, ".get")
  checkError(function() getters.picPath(nil) end, "invalid 'self' in accessing variable 'picPath'")
  checkEquals(avatar:getPath(Avatar.HAIR, 1, "hair01"):find("hair01", 1, true) ~= nil, true)
  avatar:setAvatarScale(2)
  -- never initialised: the form switches, the info setter and dressing log and do nothing
  testkit.startLogCapture()
  for _, form in ipairs({"getGameAvatar", "getGameOverAvatar", "getLoadingAvatar", "getBagAvatar",
                         "getPeopleAvatar"}) do
    checkEquals(avatar[form](avatar), avatar, form)
  end
  avatar:setAvatarInfo(3, "name", "title")
  avatar:takeOn(Avatar.SET, 1, "set01")
  avatar:takeOff(Avatar.SET)
  avatar:takeOff(Avatar.HALO)
  avatar:takeOff()
  local skipped = testkit.stopLogCapture()
  checkEquals(#skipped, 10, "each skipped call is logged")
  checkEquals(skipped[6]:find("setAvatarInfo", 1, true) ~= nil, true)
  checkEquals(skipped[10]:find("takeOff", 1, true) ~= nil, true)
end

-- the two labels and the special-skill animation are nodes to the scripts: each is placed in a
-- scene, moved, hidden, held and taken out again; and its value is emptied when the engine
-- frees it (the autorelease pool drains), so a later call raises instead of reaching freed memory
do
  local scene = engine.Scene:create()
  scene:retain()
  for i, c in ipairs({
    {"LabelBMFontMultiline", function() return LabelBMFontMultiline:create() end, "getString"},
    -- (made without rendering: text rendering is the label tests' part)
    {"RichLabelTTF", function() return RichLabelTTF:new():autorelease() end, "getString"},
    {"NirvanaAnimation", function() return NirvanaAnimation:create(1, 1) end, "Play"},
  }) do
    local node = c[2]()
    checkEquals(tolua.type(node), c[1])
    scene:addChild(node, 2, 40 + i)
    checkEquals(scene:getChildByTag(40 + i), node, c[1] .. " in the scene")
    checkEquals(node:getParent(), scene, c[1] .. ": its parent")
    checkEquals(tolua.type(scene:getChildByTag(40 + i)), c[1], c[1] .. " keeps its type")
    node:setPosition(12, 34)
    checkEquals(node:getPositionX(), 12, c[1] .. ": x")
    checkEquals(node:getPositionY(), 34, c[1] .. ": y")
    node:setPosition(engine.Point(5, 6))
    checkEquals(node:getPosition().x, 5, c[1] .. ": the point form")
    node:setVisible(false)
    checkEquals(node:isVisible(), false, c[1] .. ": hidden")
    local count = node:retainCount()
    node:retain()
    checkEquals(node:retainCount(), count + 1, c[1] .. ": retained")
    node:release()
    node:removeFromParentAndCleanup(true)
    checkEquals(scene:getChildrenCount(), 0, c[1] .. " taken out")
    checkEquals(node:getParent(), nil, c[1] .. ": no parent")
    testkit.drainAutoreleasePool()
    checkError(function() node:setPosition(1, 2) end, "invalid 'self'", c[1] .. " freed")
    checkError(function() node[c[3]](node) end, "invalid 'self'", c[1] .. " freed: its own function")
  end
  scene:release()
end

for i = 1, 50 do
  NirvanaAnimation:new():delete()
  NirvanaAnimation()
  Avatar:new():delete()
  Avatar()
  AsyncLoadImage(engine.Array:create(), function() end)
  AsyncLoadImage:new(engine.Array:create(), function() end):delete()
  ParallaxNode(engine.Node:create(), engine.Node:create(), 1, 2)
  if i % 10 == 0 then
    testkit.drainAutoreleasePool()
    collectgarbage("collect")
  end
end
testkit.drainAutoreleasePool()
collectgarbage("collect")

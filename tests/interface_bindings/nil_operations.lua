-- nil handed to the operations that take it as "none": the reporting interfaces' events, the
-- monster registry, the special-skill animation's avatar and the parallax node's layers. Each
-- call that cannot be carried out writes one log line and changes nothing: no message reaches
-- the scripts, the recorder starts no line, the registry and the nodes stay as they were.
-- Run under the sanitizer build too.

local delivered = {}
XClient:sharedClient():registerScriptHandler(function(name, value)
  delivered[#delivered + 1] = name
  return 0
end)

local center = MessageCenter:create()
local game = PVPGame:new_local()
game:setMessageCenter(center)
center:setGame(game)
checkEquals(game:initGame(nil), true)
local action = game:getAction()
local recorder = tolua.cast(game:getTimeAction(), "zef::logic::TimeActionMessage")

local registry = NpcMgr:sharedNpcMgr()
local npc = NPC:create(7, function() end)
registry:add(npc)

local animation = NirvanaAnimation:new_local()
local avatar = Avatar:new_local()
animation:setAvatar(avatar)
checkEquals(animation:getChildrenCount(), 1)

local env = {action = action, recorder = recorder, registry = registry, animation = animation,
             ParallaxNode = ParallaxNode, Node = engine.Node}

-- {call, the one log line it writes (nil: none), what it returns}
local cases = {
  -- the immediate interface
  {"action:fallDown(nil, 3)", "ActionMessage::fallDown: no living, nothing reported"},
  {"action:livingMove(nil)", "ActionMessage::livingMove: no living, nothing reported"},
  {"action:stopMove(nil)", "ActionMessage::stopMove: no living, nothing reported"},
  {"action:updatePlayerInfo(nil)", "ActionMessage::updatePlayerInfo: no living, nothing reported"},
  {"action:UsePropsStatusMsg(nil, 1, nil)", "ActionMessage::UsePropsStatusMsg: no living, nothing reported"},
  {"action:fallDownAndGameOver(nil, 1)", "ActionMessage::fallDownAndGameOver: no living, nothing reported"},
  -- (the immediate interface reports no shell events at all, nil or not)
  {"action:createBomb(nil, nil, 1)", nil},
  {"action:bombMove(nil)", nil},
  {"action:bombBomb(nil)", nil},
  {"action:bombOutSide(nil)", nil},
  -- the recorder, fighters and shells
  {"recorder:createBomb(nil, nil, 1)", "TimeActionMessage::createBomb: no shell, nothing reported"},
  {"recorder:bombMove(nil)", "TimeActionMessage::bombMove: no shell, nothing reported"},
  {"recorder:bombBomb(nil)", "TimeActionMessage::bombBomb: no shell, nothing reported"},
  {"recorder:npcBombBomb(nil)", "TimeActionMessage::npcBombBomb: no shell, nothing reported"},
  {"recorder:bombOutSide(nil)", "TimeActionMessage::bombOutSide: no shell, nothing reported"},
  {"recorder:fallDown(nil, 3)", "TimeActionMessage::fallDown: no living, nothing reported"},
  {"recorder:livingMove(nil)", "TimeActionMessage::livingMove: no living, nothing reported"},
  {"recorder:updatePlayerInfo(nil)", "TimeActionMessage::updatePlayerInfo: no living, nothing reported"},
  {"recorder:gameOverMsg(nil)", "TimeActionMessage::gameOverMsg: no message, nothing reported"},
  {"recorder:stopMove(nil)", "TimeActionMessage::stopMove: no living, nothing reported"},
  {"recorder:UsePropsStatusMsg(nil, 1, nil)", "TimeActionMessage::UsePropsStatusMsg: no living, nothing reported"},
  {"recorder:addMsg(nil)", "TimeActionMessage::addMsg: no message, nothing reported"},
  {"recorder:removMsg(nil)", "TimeActionMessage::removMsg: no message, nothing reported"},
  -- the recorder, monsters
  {"recorder:createNPCBomb(nil, nil, 1, 2)", "TimeActionMessage::createNPCBomb: no shell, nothing reported"},
  {"recorder:addNPC(nil)", "TimeActionMessage::addNPC: no monster, nothing reported"},
  {"recorder:npcChangeDir(nil)", "TimeActionMessage::npcChangeDir: no monster, nothing reported"},
  {"recorder:npcMove(nil)", "TimeActionMessage::npcMove: no monster, nothing reported"},
  {"recorder:npcFallDown(nil, 2)", "TimeActionMessage::npcFallDown: no monster, nothing reported"},
  {"recorder:npcSay(nil, true, nil)", "TimeActionMessage::npcSay: no monster, nothing reported"},
  {"recorder:SummonNpc(nil)", "TimeActionMessage::SummonNpc: no monster, nothing reported"},
  {"recorder:npcShortAttack(1, nil, 5, false)", "TimeActionMessage::npcShortAttack: no monster, nothing reported"},
  {"recorder:npcStop(nil)", "TimeActionMessage::npcStop: no living, nothing reported"},
  {"recorder:npcDeath(nil)", "TimeActionMessage::npcDeath: no monster, nothing reported"},
  {"recorder:updateNpcInfo(nil)", "TimeActionMessage::updateNpcInfo: no monster, nothing reported"},
  -- the monster registry
  {"registry:add(nil)", "NpcMgr::add: no node, nothing added"},
  {"registry:remove(nil)", "NpcMgr::remove: no node, nothing removed"},
  -- the special-skill animation
  {"animation:setAvatar(nil)", "NirvanaAnimation::setAvatar: no avatar, nothing changed"},
  -- the parallax node: the layer given is the only one, the other is none
  {"ParallaxNode:create(nil, Node:create(), 1, 1):getChildrenCount()",
   "ParallaxNode: no back layer, only the front layer moves", 1},
  {"ParallaxNode:create(Node:create(), nil, 1, 1):getChildrenCount()",
   "ParallaxNode: no front layer, position reads answer the node's own", 1},
}

local scope = setmetatable(env, {__index = _G})
for _, c in ipairs(cases) do
  local f = assert(loadstring("return " .. c[1]))
  setfenv(f, scope)
  testkit.startLogCapture()
  local ok, result = pcall(f)
  local lines = testkit.stopLogCapture()
  check(ok, c[1] .. ": " .. tostring(result))
  checkEquals(result, c[3], c[1] .. ": its result")
  checkEquals(#lines, c[2] and 1 or 0, c[1] .. ": one log line (" .. table.concat(lines, " | ") .. ")")
  if c[2] then checkEquals(lines[1], c[2], c[1]) end
  -- nothing changed
  checkEquals(#delivered, 0, c[1] .. ": nothing reached the scripts")
  checkEquals(recorder:getMessage(), nil, c[1] .. ": the recorder started no line")
  checkEquals(registry:getNpcById(7), npc, c[1] .. ": the registry keeps its node")
  checkEquals(animation:getChildrenCount(), 1, c[1] .. ": the animation keeps its avatar")
  checkEquals(avatar:getParent(), animation, c[1] .. ": the avatar stays where it is")
end
testkit.drainAutoreleasePool()

-- a node given as nil moves nothing: the other layer still moves
local front = engine.Node:create()
local noBack = ParallaxNode:create(nil, front, 0.5, 0.5)
noBack:setPosition(6, 8)
checkEquals(front:getPositionX(), 6)
checkEquals(noBack:getPositionX(), 0, "the parallax node itself stays")
local back = engine.Node:create()
local noFront = ParallaxNode:create(back, nil, 0.5, 0.25)
noFront:setPosition(6, 8)
checkEquals(back:getPositionX(), 3)
checkEquals(back:getPositionY(), 2)
checkEquals(noFront:getPosition().x, 0, "the node's own position")

registry:remove(npc)
checkEquals(registry:getNpcById(7), nil)
XClient:sharedClient():registerScriptHandler(function() return 0 end)
center:setGame(nil)
game:setMessageCenter(nil)
center:delete()
animation = nil
avatar = nil
env = nil
game = nil
scope = nil
testkit.drainAutoreleasePool()
collectgarbage("collect")
collectgarbage("collect")

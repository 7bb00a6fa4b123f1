-- The battle on the stage: the battle layer in the running scene with its MidLayer, a node per
-- fighter there (a monster node for each monster), and the frames of a turn run from here on
-- the director's clock until the layer passes the turn token back.
--
-- The demo draws no fighters: a player's node only marks where it stands, and a monster node's
-- script object ends every action it is asked to play at the next frame. The shooter's attack
-- animation ends the same way (afterAvatarAnimation at the next frame after a shell is made).
local Fighters = require("battle.Fighters")

local Stage = {}

local STEP = 1 / 60
-- Frames a turn may take: beyond the layer's own time-out of a monster turn (35 s) and the
-- token that follows it.
local MAX_FRAMES = 60 * 60
local LIVING_TAG = 200

-- Monster node reports waiting for the next frame: {id = monster id, action = name}.
local reports = {}

-- A monster's script object: method name first. Only a monster turn waits for its monsters'
-- actions; the report names the action as the layer expects it ("attack" ends as "Attack").
local function monsterObject(b, id)
  return function(method, animation)
    if method == "getHotSize" then return engine.Size(60, 80) end
    if method == "doAction" and b.turn and b.turn.fighter and not Fighters.isPlayer(b.turn.fighter) then
      local action = tostring(animation):gsub("^%l", string.upper)
      reports[#reports + 1] = {id = id, action = action}
    end
    return 0
  end
end

-- Puts the battle's layer on the stage with its MidLayer; fighters' nodes follow in place().
function Stage.open(b)
  -- one scene for every battle: the director runs (and holds) it from the first one
  local director = engine.Director:getInstance()
  local scene = director:getRunningScene()
  if not scene then
    scene = engine.Scene:create()
    director:runWithScene(scene)
  end
  b.layer:init(nil)
  b.mid = engine.Layer:create()
  b.layer:addChild(b.mid)
  b.layer:setMidLayer(b.mid)
  scene:addChild(b.layer)
  b.nodes = {}
end

-- A node for every fighter at its place (monsters: a monster node that plays their actions).
function Stage.place(b, fighters)
  for _, f in ipairs(fighters) do
    local node
    if Fighters.isPlayer(f) then
      node = engine.Node:create()
    else
      node = NPC:create(f.id, monsterObject(b, f.id))
    end
    node:setPosition(f.object:getX(), f.object:getY())
    b.mid:addChild(node, 0, f.id + LIVING_TAG)
    b.nodes[f.id] = node
  end
end

-- The nodes stand where the logic has the fighters; a dead fighter's node goes.
function Stage.follow(b)
  for _, f in ipairs(b.fighters) do
    local node = b.nodes[f.id]
    if node and f.dead then
      node:removeFromParentAndCleanup(true)
      b.nodes[f.id] = nil
    elseif node then
      node:setPosition(f.object:getX(), f.object:getY())
    end
  end
end

-- Runs frames until the layer has passed the token back (b.turnOver), at most MAX_FRAMES; the
-- frames run and whether the token came.
function Stage.play(b, check)
  local director = engine.Director:getInstance()
  local frames = 0
  while not b.turnOver do
    if frames == MAX_FRAMES then
      print(string.format("demo: the layer passed no token in %d frames; the turn ends", MAX_FRAMES))
      return frames, false
    end
    if b.shellMade then
      b.shellMade = false
      b.layer:afterAvatarAnimation(0)
    end
    local due = reports
    reports = {}
    for _, r in ipairs(due) do
      local node = b.nodes[r.id]
      if node then node:onNpcActionComplete(r.action) end
    end
    check()
    if not director:tick(STEP) then
      print("demo: the director runs no frames; the turn ends")
      return frames, false
    end
    frames = frames + 1
    check()
  end
  return frames, true
end

-- The layer leaves the stage (with its MidLayer and the fighters' nodes).
function Stage.close(b)
  reports = {}
  b.nodes = nil
  b.mid = nil
  b.layer:removeFromParentAndCleanup(true)
end

return Stage

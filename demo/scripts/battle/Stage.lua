-- The battle on the stage: the battle layer in the running scene over a sky, with the terrain
-- picture (the bedrock under the diggable ground, whose picture craters are drawn into), its
-- MidLayer with a node per fighter there (a player's avatar dressed from the game data, a
-- monster node whose script object shows the monster's figure), and the frames of a turn run
-- from here on the director's clock until the layer passes the turn token back.
--
-- The camera: the layer asks for it ("game.battle.moveCameraToPos", answered by Stage.look),
-- and each turn starts looking at the fighter whose turn it is. The view is the layer's place:
-- a world point (x, y) is drawn at (x - view x, y - view y) of the 960 x 640 screen; every
-- change is noted in the turn with the number of the first frame that shows it.
--
-- What the layer hands to the scripts is drawn here: a player's shell explodes ("game.bombBomb")
-- with a fire ball, its crater is cut into the terrain picture and the fighters it hurt show
-- their blood numbers. These effects are stepped frame by frame by Stage.play.
--
-- The monsters' script objects end every action they are asked to play at the next frame, and
-- the shooter's attack animation ends the same way (afterAvatarAnimation at the next frame
-- after a shell is made).
local Fighters = require("battle.Fighters")

local Stage = {}

local STEP = 1 / 60
-- Frames a turn may take: beyond the layer's own time-out of a monster turn (35 s) and the
-- token that follows it.
local MAX_FRAMES = 60 * 60
local LIVING_TAG = 200

-- The screen and the world (the terrain pictures).
local SCREEN_W, SCREEN_H = 960, 640
local WORLD_W, WORLD_H = 2000, 1000
local SKY = {110, 170, 230}
local BEDROCK = 20  -- rows of the bedrock at the bottom of the dead layer

-- Avatars: set to this scale (the avatar draws its parts at 0.55 of it), feet on the fighter's
-- point (a part picture is 250 x 312, its figure standing on the bottom edge).
local AVATAR_SCALE = 0.55
local AVATAR_LIFT = 312 / 2 * AVATAR_SCALE * 0.55
-- The avatar items each side wears (GoodsData pic_path) and the categories dressed.
local SIDE_ITEMS = {[0] = {"blue", "plain"}, [1] = {"red", "plain"}}

-- Effects drawn by the scripts.
local BLAST_FRAME_TIME = 0.04
local NUMBER_TIME = 0.9
local NUMBER_RISE = 60
local EFFECT_Z = 3000

-- Scripted effects alive: {node, age, step(effect, dt) -> false when over}.
local effects = {}
local inTick = false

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

-- The number of the first frame that shows what is set now: the frame being run inside a tick,
-- else the next one.
local function shownFrame()
  local frames = engine.Director:getInstance():getTotalFrames()
  return inTick and frames or frames + 1
end

-- Puts the battle's layer on the stage with its terrain and MidLayer; fighters' nodes follow in
-- place().
function Stage.open(b)
  -- one scene for every battle: the director runs (and holds) it from the first one, over a sky
  local director = engine.Director:getInstance()
  local scene = director:getRunningScene()
  if not scene then
    scene = engine.Scene:create()
    scene:addChild(engine.LayerColor:create(engine.Color4B(SKY[1], SKY[2], SKY[3], 255)), -10)
    director:runWithScene(scene)
  end
  b.layer:init(nil)
  -- the bedrock: only the picture's opaque bottom rows are drawn
  local dead = engine.Sprite:create("map/dead.png", engine.Rect(0, WORLD_H - BEDROCK, WORLD_W, BEDROCK))
  if not dead then error("the bedrock picture map/dead.png cannot be loaded") end
  dead:setAnchorPoint(engine.Point(0, 0))
  dead:setPosition(0, 0)
  b.layer:addChild(dead, -2)
  b.terrain = MapHandle:create("map/fore.png")
  if not b.terrain then error("the terrain picture map/fore.png cannot be loaded") end
  b.terrain:retain()
  local fore = b.terrain:getForeMap()
  fore:setAnchorPoint(engine.Point(0, 0))
  fore:setPosition(0, 0)
  b.layer:addChild(fore, -1)
  b.mid = engine.Layer:create()
  b.layer:addChild(b.mid)
  b.layer:setMidLayer(b.mid)
  scene:addChild(b.layer)
  b.nodes = {}
  b.view = nil
  Stage.look(b, WORLD_W / 2, WORLD_H / 2)
end

-- Looks at a world point: the view's lower left corner, kept within the terrain's width and
-- not below its bottom (a shell high over the terrain is followed into the sky); a change of
-- view is noted in the current turn ({frame, x, y}).
function Stage.look(b, x, y)
  local vx = math.floor(math.max(0, math.min(WORLD_W - SCREEN_W, x - SCREEN_W / 2)) + 0.5)
  local vy = math.floor(math.max(0, math.min(WORLD_H * 2, y - SCREEN_H / 2)) + 0.5)
  if b.view and b.view[1] == vx and b.view[2] == vy then return end
  b.view = {vx, vy}
  b.layer:setPosition(-vx, -vy)
  if b.turn then
    local views = b.turn.views
    views[#views + 1] = {shownFrame(), vx, vy}
  end
end

-- A player's avatar, dressed in its side's items of the game data (cloth, hair, face).
local function avatarFor(f)
  local avatar = Avatar:create(Avatar.STATUS_ATTACK, not f.right, true, false)
  if not avatar then error("the avatar of " .. f.name .. " cannot be made") end
  for _, name in ipairs(SIDE_ITEMS[f.team]) do
    local rows = SQLiteDB.sharedSQLiteDB():FetchRows(string.format(
      "SELECT type, pic_path FROM GoodsData WHERE type IN (24, 25, 27) AND pic_path = '%s' ORDER BY type", name))
    if not rows or #rows == 0 then error("the game data has no avatar items '" .. name .. "'") end
    for _, row in ipairs(rows) do avatar:takeOn(row.type, 1, row.pic_path) end
  end
  avatar:setScale(AVATAR_SCALE)
  avatar:setPosition(0, AVATAR_LIFT)
  return avatar
end

-- A monster's figure, feet on its point.
local function figureFor(f)
  local figure = engine.Sprite:create("monster/" .. string.lower(f.name) .. "/body.png")
  if not figure then error("the figure of " .. f.name .. " cannot be loaded") end
  figure:setAnchorPoint(engine.Point(0.5, 0))
  return figure
end

-- A node for every fighter at its place (monsters: a monster node that plays their actions).
function Stage.place(b, fighters)
  for _, f in ipairs(fighters) do
    local node
    if Fighters.isPlayer(f) then
      node = engine.Node:create()
      node:addChild(avatarFor(f))
    else
      node = NPC:create(f.id, monsterObject(b, f.id))
      node:addChild(figureFor(f))
    end
    node:setPosition(f.object:getX(), f.object:getY())
    b.mid:addChild(node, 0, f.id + LIVING_TAG)
    b.nodes[f.id] = node
  end
end

-- The nodes stand where the logic has the fighters; a dead fighter's node goes. The camera
-- looks at the fighter whose turn it is.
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
  local f = b.turn and b.turn.fighter
  if f then
    local at = b.layer:getPlayerPostion(f.id)
    Stage.look(b, at.x, at.y)
    -- every turn notes the view it starts with
    if #b.turn.views == 0 then b.turn.views[1] = {shownFrame(), b.view[1], b.view[2]} end
  end
end

-- ---- effects drawn by the scripts -------------------------------------------------------

local function addEffect(b, node, step)
  b.mid:addChild(node, EFFECT_Z)
  effects[#effects + 1] = {node = node, age = 0, step = step}
end

-- A fire ball of the explosion's frames ("bomb/bomb/<id>.plist") at a world point.
local function blast(b, explodeId, x, y)
  local cache = engine.SpriteFrameCache:getInstance()
  cache:addSpriteFramesWithFile(string.format("bomb/bomb/%d.plist", explodeId))
  local frames = {}
  for i = 1, 99 do
    local frame = cache:spriteFrameByName(string.format("bomb%d%04d.png", explodeId, i))
    if not frame then break end
    frames[i] = frame
  end
  if #frames == 0 then
    print(string.format("demo: the explosion %d has no frames", explodeId))
    return
  end
  local sprite = engine.Sprite:createWithSpriteFrame(frames[1])
  sprite:setPosition(x, y)
  addEffect(b, sprite, function(e)
    local i = math.floor(e.age / BLAST_FRAME_TIME) + 1
    if i > #frames then return false end
    e.node:setDisplayFrame(frames[i])
    return true
  end)
end

-- A blood number over a fighter: rises and goes.
local function number(b, value, x, y)
  local map = value > 0 and "font/BloodNumRed.png" or "font/BloodNumGreen.png"
  local label = engine.CharMapLabel:create(tostring(math.abs(value)), map, 21, 27, string.byte("0"))
  if not label then
    print("demo: the blood number map " .. map .. " cannot be loaded")
    return
  end
  label:setAnchorPoint(engine.Point(0.5, 0.5))
  label:setPosition(x, y)
  addEffect(b, label, function(e)
    if e.age >= NUMBER_TIME then return false end
    e.node:setPosition(x, y + NUMBER_RISE * e.age / NUMBER_TIME)
    return true
  end)
end

-- The layer hands over a shell that exploded: the explosion the logic recorded for it
-- (the turn's next one) is drawn: its fire ball, its crater cut into the terrain picture, and
-- the blood numbers of the players it hurt (monsters show theirs from the layer). Each drawn
-- item is noted in the turn ({frame, x, y} of the blast, the number's target and place).
function Stage.exploded(b, native)
  local turn = b.turn
  if not turn then return end
  local e = turn.blasts[turn.blastsShown + 1]
  if not e then
    -- a monster's shell that dug nothing
    if not native then print("demo: the layer shows an explosion the logic did not record") end
    return
  end
  turn.blastsShown = turn.blastsShown + 1
  local frame = shownFrame()
  -- a monster's shell: the layer shows its explosion and the monster's blows their numbers
  if not native then blast(b, e.explode, e.x, e.y) end
  if e.crater then
    local folder = string.format("bomb/crater/%d/", e.crater)
    b.terrain:digHole(folder .. "crater.png", folder .. "rim.png", engine.Point(e.x, e.y))
  end
  e.shown = frame
  for _, h in ipairs(e.hits) do
    if not native and h.player and h.damage ~= 0 then
      local node = b.nodes[h.id]
      local x, y = h.x, h.y + 2 * AVATAR_LIFT + 20
      if node then x, y = node:getPositionX(), node:getPositionY() + 2 * AVATAR_LIFT + 20 end
      number(b, h.damage, x, y)
      h.shown = {frame, math.floor(x + 0.5), math.floor(y + 0.5)}
    end
  end
end

local function stepEffects(dt)
  local alive = {}
  for _, e in ipairs(effects) do
    e.age = e.age + dt
    if e.step(e) then
      alive[#alive + 1] = e
    else
      e.node:removeFromParentAndCleanup(true)
    end
  end
  effects = alive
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
    inTick = true
    local ran = director:tick(STEP)
    inTick = false
    if not ran then
      print("demo: the director runs no frames; the turn ends")
      return frames, false
    end
    frames = frames + 1
    stepEffects(STEP)
    check()
  end
  return frames, true
end

-- The layer leaves the stage (with its MidLayer and the fighters' nodes).
function Stage.close(b)
  reports = {}
  effects = {}
  b.nodes = nil
  b.mid = nil
  b.layer:removeFromParentAndCleanup(true)
  b.terrain:release()
  b.terrain = nil
end

return Stage

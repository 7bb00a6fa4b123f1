-- The script channel's handler: every question the battle logic asks during a shot, an AI turn
-- or a monster turn, and the battle layer during its replay, is answered here from the battle
-- being played, and every message that reaches the scripts is noted in that battle's turn and
-- handed to its layer. Reports the demo has no use for (info updates, effect changes, the
-- layer's events) are only counted per turn.
--
-- The handler runs inside native calls, which only log a script error; so an error here is kept
-- and raised again by Channel.check once the native call has returned (the start script then
-- fails as a whole).
local Stage = require("battle.Stage")

local Channel = {}

local battle = nil   -- the battle being played (Battle.lua)
local failure = nil

local answers = {}

-- The weapon in use: the fighter's own shell kind.
answers["player.get.currentUserBombInfo"] = function(v)
  local f = battle:fighterById(v.livingId)
  local kind = f and f.weapon
  if kind then v.array:addObject(kind) end
end

-- No effect is active on anybody: one shot a turn, nothing else.
local effectKeys = {"getIsGuide", "getIsShootFrozen", "getIShootFly", "getIsUniqueSkill", "getIsBifurcate"}
answers["game.get.playerEffectStatus"] = function(v)
  v.dic:setObject(engine.String:create("1"), "getAtkTimes")
  for _, key in ipairs(effectKeys) do v.dic:setObject(engine.String:create("0"), key) end
end

answers["game.get.standalone.difficulty"] = function()
  return 2
end

-- Props are never granted (the prop check of every walk is only noted).
answers["game.effectManager.getMessageFromUI"] = function(v)
  battle:count("game.effectManager.getMessageFromUI")
  return 0
end

local function addLiving(list, team, other)
  for _, f in ipairs(battle.fighters) do
    if not f.dead and (not other or f.team ~= team) then
      list:addObject(f.object)
    end
  end
end

answers["game.getLivingList"] = function(list)
  addLiving(list, nil, false)
end

answers["game.getOtherLivingList"] = function(v)
  addLiving(v.list, v.myTeam, true)
end

answers["game.getLivingById"] = function(v)
  local f = battle:fighterById(v.id)
  if f then v.list:addObject(f.object) end
end

-- The damage of a hit: the shooter's attack scaled by the blast (hurtNum), or the shooter's
-- attack alone for a monster's melee blow and shell (hurtNum 1).
answers["game.get.standalone.hurt"] = function(v)
  local shooter = battle:fighterById(v.livingId)
  local base = v.hurtNum or 0
  if base <= 1 then base = shooter and shooter.attack or 100 end
  return math.floor(base)
end

answers["game.getNpcBeAttackMotion"] = function(v)
  v.list:addObject(engine.String:create("beAttacked"))
end

-- Monsters say nothing.
answers["game.sayMsg"] = function()
end

answers["SimpleBomb.bomb"] = function(v)
  battle:explode(v["bomb.object"])
end

-- The layer's camera requests: the stage looks at the point.
answers["game.battle.moveCameraToPos"] = function(v)
  Stage.look(battle, v.x, v.y)
end

-- A player's shell explodes on the layer: the stage draws the explosion the logic recorded.
answers["game.bombBomb"] = function(v)
  Stage.exploded(battle)
end

answers["game.message.fromlogic"] = function(m)
  battle:delivered(m)
end

-- Every message the layer acts out; a shell made waits for the shooter's attack animation,
-- which the stage ends at the next frame. The camera follows a shell from its making (when it
-- follows none yet), a monster's walk when it follows no shell, and each step of a shell's
-- flight is noted in the turn ({frame, x, y}, the frame that shows the shell there).
answers["gamemap.addMessage"] = function(v)
  battle:count("gamemap.addMessage")
  local m = v.message
  if not m then return end
  local t = m.m_MessageType
  if t == BaseMessage.BOMB_CREATE or t == BaseMessage.NPC_BOMB_CREATE then
    if t == BaseMessage.BOMB_CREATE then battle:shellMadeFor(m.m_MessageSenderID) end
    if battle.layer.m_cameraFallowBombId == -1 then battle.layer.m_cameraFallowBombId = m.m_BombId end
  elseif t == BaseMessage.BOMB_MOVE and battle.turn then
    local track = tolua.cast(m, "BombPointMessage").m_Track
    local flight = battle.turn.flight
    flight[#flight + 1] = {engine.Director:getInstance():getTotalFrames(), math.floor(track.x * 100 + 0.5) / 100,
                           math.floor(track.y * 100 + 0.5) / 100}
  elseif t == BaseMessage.NPC_MOVE then
    if battle.layer.m_cameraFallowBombId == -1 then battle.layer.m_camereaFlowLiving = m.m_MessageSenderID end
  elseif t == BaseMessage.NPC_BOMB_BOMB then
    Stage.exploded(battle, true)
  end
end

answers["game.message.fromui"] = function(m)
  battle:tokenBack(m)
end

answers["game.ondeath"] = function(living)
  battle:died(living)
end

local function handle(name, value)
  local answer = answers[name]
  if answer then return answer(value) end
  battle:count(name)
  return 0
end

local function onEvent(name, value)
  if failure or not battle then return 0 end
  local ok, result = xpcall(handle, debug.traceback, name, value)
  if not ok then
    failure = string.format("%s: %s", tostring(name), tostring(result))
    return 0
  end
  return result
end

function Channel.install()
  XClient:sharedClient():registerScriptHandler(onEvent)
end

function Channel.play(b)
  battle = b
end

-- Raises the error a handler met during the last native call.
function Channel.check()
  if failure then error(failure, 0) end
end

return Channel

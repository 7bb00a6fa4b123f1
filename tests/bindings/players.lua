-- zef.Player, zef.NetPlayer and zef.AIPlayer on a terrain from pictures and a game-data file:
-- the two ways to fire, walks by kind, argument rules, the built-in props, anger bounds, the
-- volley index, the move queue's ownership and the values that point into a fighter.
local cases = require("cases")
local kit = require("battlekit")
local argError, nullSelf = cases.argError, cases.nullSelf

local b = kit.battle()
kit.answerShots(1)
local p = kit.fighter(b, zef.Player, 1, 100)
local q = kit.fighter(b, zef.Player, 2, 800)
local net = kit.fighter(b, zef.NetPlayer, 3, 300)
local ai = kit.fighter(b, zef.AIPlayer, 4, 500)

-- the types and defaults of a new fighter
local fresh = zef.Player:create()
cases.run({
  {"tolua.type(p)", "zef::Player"},
  {"tolua.type(net)", "zef::NetPlayer"},
  {"tolua.type(ai)", "zef::AIPlayer"},
  {"fresh.m_aimAngle", 15},
  {"fresh.m_shootAngle", 0},
  {"fresh.m_shootMinAngle", 15},
  {"fresh.m_shootMaxAngle", 65},
  {"fresh.m_assistantInfo", nil},
  {"fresh:getIsLocked()", 0},
  {"fresh:getIsGuide()", false},
  {"fresh:getBombType() + net:getBombType() + ai:getBombType()", 0},
  {"zef.Player.Fire_Bomb_Com + zef.Player.Fire_Bomb_Fly * 10 + zef.Player.Fire_Bomb_Guide * 100 + zef.Player.Fire_Bomb_Ice * 1000", 3210},
  {"fresh:getBombFlyInfo():getBombResourceId()", 3},
  {"fresh:getBombIceInfo():getBombResourceId()", 1},
  {"tolua.type(fresh:getSpecialBombs())", "Array"},
  {"tolua.type(fresh:getAiClac())", "zef::logic::ai::AutoAim"},
  -- anger stays within 0 and the maximum
  {"(function() fresh:setMaxAnger(200) fresh:setAnger(50) fresh:addAnger(-1000) return fresh:getAnger() end)()", 0},
  {"(function() fresh:addAnger(1000) return fresh:getAnger() end)()", 200},
  {"(function() fresh:addAnger(-30.9) return fresh:getAnger() end)()", 170},
  -- the built-in props: slots 0 to 4 after initProps, nil elsewhere
  {"fresh:getPropByIndex(0)", nil},
  {"(function() fresh:initProps() return fresh:getPropByIndex(0).m_takeEnergy end)()", 170},
  {"fresh:getPropByIndex(1).m_takeEnergy .. ',' .. fresh:getPropByIndex(2).m_takeEnergy", "150,120"},
  {"fresh:getPropByIndex(3).m_kind", zef.Prop.Prop_Fly},
  {"fresh:getPropByIndex(4).m_takeEnergy", 110},
  {"fresh:getPropByIndex(5)", nil},
  {"fresh:getPropByIndex(-1)", nil},
  {"fresh:getPropByIndex(0) == fresh:getPropByIndex(0)", true},
  -- special bombs: 0 is ignored
  {"(function() fresh:addSpecialBomb(0) fresh:addSpecialBomb(81) return fresh:getSpecialBombs():count() end)()", 1},
  {"tolua.cast(fresh:getSpecialBombs():objectAtIndex(0), 'zef::BombInfo'):getBombResourceId()", 81},
  -- the variables
  {"(function() fresh.m_aimAngle = 20.5 return fresh.m_aimAngle end)()", 20.5},
  {"(function() fresh.m_assistantInfo = fresh:getBombFlyInfo() return fresh.m_assistantInfo == fresh:getBombFlyInfo() end)()", true},
  {"(function() fresh.m_assistantInfo = nil return fresh.m_assistantInfo end)()", nil},
  {"(function() fresh.m_assistantInfo = fresh end)()", error = cases.assignError("zef::Player", "zef::BombInfo")},
  -- nil means none (nil_arguments.lua has the table of them)
  {"fresh:setTeamManager(nil)", nil},
  {"fresh:fallDown(1, 2, 3)", error = argError("fallDown", 5, "[no object]", "number")},
  {"fresh:fire(120)", error = argError("fire", 3, "[no object]", "number")},
  {"fresh:fire2(120, 50, 0)", error = argError("fire2", 4, "number", "[no object]")},
  {"zef.Player.create()", error = argError("create", 1, "[no object]", "zef::Player")},
  {"zef.NetPlayer.create()", error = argError("create", 1, "[no object]", "zef::NetPlayer")},
  {"(function() local n = zef.NetPlayer:create() local t = tolua.type(n) n:release() return t end)()", "zef::NetPlayer"},
  {"zef.Player.getIsLocked(nil)", error = nullSelf},
  {"ai:move(10, 20, 0)", error = argError("move", 5, "[no object]", "number")},
  {"ai:thinking(nil)", nil},
}, {p = p, q = q, net = net, ai = ai, fresh = fresh, zef = zef})

-- moveToRight(true): one step for a player, three for network and computer players
local function stepsOf(f, ...)
  f:setEnergy(100)
  f:moveToRight(true, ...)
  return 100 - f:getEnergy()
end
b.game:timeActionStart()
b.recorder:createMessage()
checkEquals(stepsOf(p), 1, "player")
checkEquals(stepsOf(net), 3, "network player")
checkEquals(stepsOf(ai), 3, "computer player")
checkEquals(stepsOf(p, 5), 5, "player, 5 steps")
-- move: a player's steps default to 1; the computer player needs all four
p:setEnergy(100)
p:move(150, 101, 0)
checkEquals(p:getEnergy(), 99)
checkEquals(p:getX(), 150)
p:move(16777217, 101, 0, 0)  -- x is narrowed to single precision first
checkEquals(p:getX(), 16777216)
p:setXY(100, 101)
ai:setEnergy(100)
ai:move(520, 101, 0, 4)
checkEquals(ai:getEnergy(), 96)

-- createOneBomb flies its shell and hands none back; the volley index advances per shell
local created = #lineTypes(b.recorder:getMessage())
checkEquals(p:createOneBomb(0, 0, 50, 60), nil)
checkEquals(p:createOneBomb(0, 0, 50, 60, 99), nil)  -- an unknown shot kind fires a plain shell
check(#lineTypes(b.recorder:getMessage()) > created, "the shell was recorded")
checkEquals(p:CreateTridaicBomb(0, 4, 50, 60), 7)
b.recorder:submit()
b.game:timeActionOver()

-- fire: one timeline per shot, to the scripts; the fourth number changes nothing
local function shot(...)
  local before = #b.delivered
  p:setXY(100, 101)
  p:setDirection(true)
  p:fire(...)
  checkEquals(#b.delivered, before + 1, "one timeline per shot")
  local line = b.delivered[#b.delivered]
  return line, table.concat(lineTypes(line), " ")
end
local line1, types1 = shot(60, 50)
checkEquals(line1.m_MessageType, BaseMessage.TIMELINE)
check(types1:find(tostring(BaseMessage.BOMB_CREATE)), "the shell was created in the line: " .. types1)
local _, types7 = shot(60, 50, 7)
local _, types799 = shot(60, 50, 7, 99)
checkEquals(types799, types7, "7, 99 fires as 7")

-- fire2 records into the open line and sends nothing until the line is submitted
b.game:timeActionStart()
b.recorder:createMessage()
local before = #b.delivered
p:fire2(60, 50)
checkEquals(#b.delivered, before, "nothing reaches the scripts")
check(#lineTypes(b.recorder:getMessage()) > 0, "the shells are in the open line")
b.recorder:submit()
checkEquals(#b.delivered, before + 1)
b.game:timeActionOver()

-- the network player's queue is held: a queue written from a script outlives the script's
-- reference, and nil puts an empty queue in its place
local queue = engine.Array:create()
local held = queue:retainCount()
net.m_MoveQuene = queue
checkEquals(net.m_MoveQuene, queue)
checkEquals(queue:retainCount(), held + 1)
net.m_MoveQuene = nil
checkEquals(queue:retainCount(), held)
checkEquals(net.m_MoveQuene:count(), 0)
check(net.m_MoveQuene ~= queue, "a new empty queue")
checkEquals(net.m_isRun, false)
net.m_isRun = true
checkEquals(net.m_isRun, true)
net.m_isRun = false

-- values pointing into a fighter are emptied with it
local solver = fresh:getAiClac()
local prop = fresh:getPropByIndex(1)
local brain, worker = ai.__AIBrain__, ai.__ThreadBase__
checkEquals(tolua.type(brain), "AIBrain")
checkEquals(tolua.type(worker), "ThreadBase")
checkEquals(worker:ThreadRunning(), false)
fresh:release()
checkError(function() return solver:getStartAngle() end, nullSelf)
local computer = zef.AIPlayer:new()
local parts = {computer.__AIBrain__, computer.__ThreadBase__}
computer:release()
checkError(function() return parts[2]:ThreadRunning() end, nullSelf)
checkError(function() return computer:getId() end, nullSelf)
checkError(function() return prop.m_value end, nullSelf)
checkError(function() return fresh:getId() end, nullSelf)

-- the players' own references go; the network and computer players go with their collection
p:release()
q:release()
b.fighters = {}
b:free()

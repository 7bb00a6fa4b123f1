-- Monster and its behaviours on the test terrain: the monster's argument rules, walks and names,
-- the behaviours' fields, the single-precision walk budget, the type names the behaviours check,
-- the held behaviours, and whole monster turns with a melee and a ranged attack.
local cases = require("cases")
local kit = require("battlekit")
local argError, nullSelf = cases.argError, cases.nullSelf
local P = engine.Point

local b = kit.battle()
local hero = kit.fighter(b, zef.Player, 1, 600)
local pve = PVEGame()
pve:setMessageCenter(b.center)
pve:initGame(nil)
local asked = {}
answers["game.get.standalone.hurt"] = function(v)
  asked[#asked + 1] = v.hurtNum
  return 0
end

local function monster(id, x)
  local m = Monster:create()
  check(m:init(), "init")
  m:setId(id)
  m:setXY(x, 101)
  m:setKind(zef.Living.Enemy_Npc)
  m:setTeamNumber(1)
  m:setMaxBlood(500)
  m:setCurrentBlood(500)
  m:setGame(pve)
  m:setMap(b.map)
  m:setAction(pve:getTimeAction())
  m:setMoveMinDis(0)
  m:setMoveMaxDis(0)
  return m
end
local m = monster(10, 300)
local name = "file" .. tostring(12 * 3)

cases.run({
  {"tolua.type(m)", "Monster"},
  {"m:init()", true},
  {"m:getCanFall()", true},
  {"m:getBloodState()", 0},
  {"(function() m:setMonsterFile(name) name = nil collectgarbage() return m:getMonsterFile() end)()", "file36"},
  {"(function() m:setAttackEffectAnim('flash') m:setStopAnim(nil) return m:getAttackEffectAnim() .. '|' .. m:getStopAnim() end)()", "flash|"},
  {"(function() m:setMoveMaxDis(7.9) m:setMoveMinDis(-2.5) local r = m:getMoveMaxDis() .. ',' .. m:getMoveMinDis() m:setMoveMaxDis(0) m:setMoveMinDis(0) return r end)()", "7,-2"},
  {"m:calcHurt(hero)", 100},
  {"m:calcHurt(nil)", 100},
  {"(function() m:hurt(hero) return asked[#asked] end)()", 1},
  {"m:hurt(hero, 5)", error = argError("hurt", 3, "number", "[no object]")},
  {"m:move(10, 20, 0)", error = argError("move", 5, "[no object]", "number")},
  {"m:executeAction(6, engine.String:create('x'))", nil},
  {"m:executeAction(1, nil)", nil},
  {"m:addActionId()", nil},
  {"Monster.create()", error = argError("create", 1, "[no object]", "Monster")},
  {"Monster.getMoveAnim(nil)", error = nullSelf},
  {"Move.setMoveDis(nil, 1, 2)", error = nullSelf},
  -- the walk behaviour's fields
  {"(function() local w = Move() w:setMoveToDis(40) return w.attackDis end)()", 40},
  {"(function() local w = Move() w:setMoveDis(10, 10) return w.moveDis end)()", 10},
  -- the draw 2^31 - 1 becomes exactly 1 in single precision: the maximum itself
  {"(function() local w = Move() w:setMoveDis(0, 100) return w.moveDis end)()", 100},
  {"(function() local w = Move() w:setDirection(false) w.playerId = 3.9 w.MaxDis = '8' return tostring(w.direction) .. w.playerId .. w.MaxDis end)()", "false38"},
  {"(function() local w = Move() return w.aimPos == w.aimPos end)()", true},
  {"(function() local w = Move() local a = w.aimPos a.x = 77 return w.aimPos.x end)()", 77},
  {"(function() local w = Move() w:setAimPos(P(5, 6)) w.aimPos = P(8, 9) return w.aimPos.x .. ',' .. w.aimPos.y end)()", "8,9"},
  {"(function() local w = Move() w.aimPos = nil end)()", error = cases.assignError("nil", "value")},
  {"Move():doSomething()", nil},
  {"Attack():doSomething()", nil},
  -- "Living" is the fighters' second name: a zef.Player value is refused, only nil passes
  {"Move():setOwner(hero)", error = argError("setOwner", 2, "zef::Player", "Living")},
  {"Attack():setAimPlayer(hero)", error = argError("setAimPlayer", 2, "zef::Player", "Living")},
  {"Attack():setOwner(nil)", nil},
  -- the attacks pass the "Attack" check; a plain attack is no walk
  {"m:setAttackAction(ShortAttack())", nil},
  {"m:setAttackAction(RomoteAttack())", nil},
  {"m:setAttackAction(nil)", nil},
  {"m:setMoveAction(Attack())", error = argError("setMoveAction", 2, "Attack", "Move")},
  {"m:addBehaviour(Move())", nil},
  {"m:addBehaviourEvents(nil)", nil},
  {"RomoteAttack.delete", nil},
}, {m = m, hero = hero, name = name, P = P, asked = asked})

-- the walk's aim point is a value inside the walk, emptied with it
local gone = Move:new()
local point = gone.aimPos
gone:release()
checkError(function() return point.x end, "invalid 'self'")  -- (an engine point's own text)

-- behaviours held by the monster outlive the scripts' values
local fresh = monster(11, 200)
startLogs()
fresh:addBehaviour(nil)
local logs = table.concat(stopLogs(), "\n")
check(logs:find("was given no behaviour", 1, true), logs)
local uninit = Monster:create()
startLogs()
uninit:addBehaviour(Move())
uninit:addBehaviourEvents(nil)
logs = table.concat(stopLogs(), "\n")
check(logs:find("is not initialised", 1, true), logs)
uninit:release()

-- walks: true walks one step, false and 5 turn left and walk five
pve:timeActionStart()
local recorder = tolua.cast(pve:getTimeAction(), "zef::logic::TimeActionMessage")
recorder:createMessage()
m:setXY(300, 101)
m:moveToRight(true)
checkEquals(m:getX(), 301)
m:moveToRight(false, 5)
checkEquals(m:getDirection(), false)
checkEquals(m:getX(), 296)

-- a melee turn: the monster timeline with the hit, which the target takes
local walk = Move()
m:setMoveAction(walk)
local melee = ShortAttack()
melee:setAttackDis(1000)
m:setAttackAction(melee)
walk, melee = nil, nil
collectgarbage()
collectgarbage()
local line = m:thinking(hero)
keepTree(line)
checkEquals(tolua.type(line), "TimeLineMessage")
checkEquals(line.m_MessageType, BaseMessage.NPC_TIMELINE)
local hit = lineEntry(line, BaseMessage.NPC_SHORT_ATTACK)
check(hit ~= nil, "the melee line: " .. table.concat(lineTypes(line), " "))
checkEquals(hero:getCurrentBlood(), 900)

-- a ranged turn: one shell flown three times, each in a line of its own
local ranged = monster(12, 300)
ranged:setDirection(true)
ranged:setMoveAction(Move())
hero:setXY(700, 101)
-- the fighter holds its kind: the script's own value may go before the shots
ranged.m_bombInfo = zef.BombInfo(81)
collectgarbage()
collectgarbage()
local shots = RomoteAttack()
ranged:setAttackAction(shots)
shots:setAim()
local turn = ranged:thinking(hero)
keepTree(turn)
local attack = lineEntry(turn, BaseMessage.NPC_ATTACK)
check(attack ~= nil, "the attack line: " .. table.concat(lineTypes(turn), " "))
local flights = 0
for _, t in ipairs(lineTypes(attack)) do
  if t == BaseMessage.NPC_BOMB_MSG then flights = flights + 1 end
end
checkEquals(flights, 3, "three flights: " .. table.concat(lineTypes(attack), " "))

-- a script called during the shots takes the kind from the monster and from its aim: the shell
-- in flight keeps it to the end of the attack
local function countFlights(t)
  local n = 0
  for _, type in ipairs(lineTypes(lineEntry(t, BaseMessage.NPC_ATTACK))) do
    if type == BaseMessage.NPC_BOMB_MSG then n = n + 1 end
  end
  return n
end
local taken = false
local others = answers["game.getOtherLivingList"]
answers["game.getOtherLivingList"] = function(v)
  if not taken then
    taken = true
    ranged.m_bombInfo = nil
    shots:setAim()
    collectgarbage()
    collectgarbage()
  end
  if others then return others(v) end
end
hero:setCurrentBlood(900)
ranged.m_bombInfo = zef.BombInfo(81)
shots:setAim()
collectgarbage()
turn = ranged:thinking(hero)
keepTree(turn)
check(taken, "the shots asked for the fighters in reach")
checkEquals(countFlights(turn), 3)
checkEquals(ranged.m_bombInfo, nil)
pve:timeActionOver()

m:release()
fresh:release()
ranged:release()
hero:release()
b.fighters = {}
b:free()

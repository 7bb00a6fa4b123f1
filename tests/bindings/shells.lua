-- The shells: zef.BombObject through a script-made monster shell, zef.BombInfo kinds from the
-- game data, zef.logic.NPCBomb and zef.logic.Blowfly: whole-number speeds, both force forms, the
-- point functions, collisions and the flight state, kinds and their crater brush, refusals of
-- nil and of shells flown without what a flight needs.
local cases = require("cases")
local kit = require("battlekit")
local argError, nullSelf = cases.argError, cases.nullSelf

local b = kit.battle()
local p = kit.fighter(b, zef.Player, 1, 100)
b.game.m_wind = 2
b.game.m_air = 0.5

-- a still shell at the origin without forces
local function still()
  local s = zef.logic.NPCBomb()
  s:reset()
  s:setXY(0, 0)
  s:updateForceFactor(0, 0, 0)
  return s
end
local function flown(s, steps)
  local point
  for _ = 1, steps do point = s:computeNextPoint() end
  return point.x .. "," .. point.y
end

local cratered, plain = zef.BombInfo(80), zef.BombInfo(81)
local logs
testLog = function() return logs end
cases.run({
  -- whole-number speeds and positions: fractions are cut
  {"(function() local s = still() s:setSpeedXY(40.9, -40.9) return flown(s, 100) end)()", "200,-200"},
  {"(function() local s = still() s:setXY(7.9, -7.9) return s:getX() .. ',' .. s:getY() end)()", "7,-7"},
  -- the step is always 0.05, whatever dt is
  {"(function() local a, c = still(), still() a:setSpeedXY(40, 40) c:setSpeedXY(40, 40) return flown(a, 1) == tostring(c:computeNextPoint(1).x) .. ',' .. c:computeNextPoint(0).y - 2 end)()", true},
  -- both force forms: the game's air, gravity and wind, or the three numbers
  {"(function() local a, c = still(), still() a:setGame(game) a:updateForceFactor() c:updateForceFactor(0.5, game.m_gravity, 2) a:setSpeedXY(30, 60) c:setSpeedXY(30, 60) return flown(a, 40) == flown(c, 40) end)()", true},
  {"(function() local a = still() a:updateForceFactor(0.5, -9.8, 2) a:setSpeedXY(30, 60) return flown(a, 40) ~= flown(still(), 40) end)()", true},
  {"still():updateForceFactor(1)", error = argError("updateForceFactor", 3, "[no object]", "number")},
  {"still():updateForceFactor(1, 2)", error = argError("updateForceFactor", 4, "[no object]", "number")},
  -- the static point functions (both x values, then both y values)
  {"(function() local q = zef.BombObject:getNextPointByX(0, 10, 0, 5, 3) return q.x .. ',' .. q.y end)()", "3,1"},
  {"(function() local q = zef.BombObject:getNextPointByX(4, 4, 9, 5, 3) return q.x .. ',' .. q.y end)()", "3,9"},
  {"(function() local q = zef.BombObject:getNextPointByY(0, 10, 0, 5, 3) return q.x .. ',' .. q.y end)()", "6,3"},
  {"(function() local q = zef.BombObject:getStartRunningOffsetPos(0) return q.x .. ',' .. q.y end)()", "0,30"},
  {"(function() local q = zef.BombObject:getPlayerStartRunningOffsetPos(true, 0) return q.x .. ',' .. q.y end)()", "30,35"},
  {"(function() local q = zef.BombObject:getPlayerStartRunningOffsetPos(false, 0) return q.x .. ',' .. q.y end)()", "-30,35"},
  {"zef.BombObject:getNeedDetectionPos(nil, engine.Point(0, 0), engine.Point(9, 0))", error = argError("getNeedDetectionPos", 2, "nil", "value")},
  {"zef.BombObject.getNextPointByX(0, 10, 0, 5, 3)", error = argError("getNextPointByX", 1, "number", "zef::BombObject")},
  -- a hit of a moving shell stops it as exploded; nothing is returned
  {"(function() local s = still() s.m_isMoving = true local list = engine.Array:create() list:addObject(p) local r = s:collidedObjects(zef.Rectangle(95, 105, 4, 4), list) return tostring(r) .. ' ' .. s.m_state end)()", "nil 2"},
  {"(function() local s = still() s.m_isMoving = true local list = engine.Array:create() list:addObject(p) s:collidedObjects(zef.Rectangle(500, 500, 4, 4), list) return s.m_state end)()", 0},
  {"still():collidedObjects(nil, engine.Array:create())", error = argError("collidedObjects", 2, "nil", "value")},
  -- writing m_state runs nothing; setBombState(1) ends the flight outside (a record)
  {"(function() local s = still() s:setGame(game) local n = #lineTypes(recorder:getMessage()) s.m_state = 1 return s.m_state .. ' ' .. (#lineTypes(recorder:getMessage()) - n) end)()", "1 0"},
  {"(function() local s = still() s:setGame(game) local n = #lineTypes(recorder:getMessage()) s:setBombState(1) local t = lineTypes(recorder:getMessage()) return s.m_state .. ' ' .. (#t - n) .. ' ' .. t[#t] end)()", "1 1 " .. BaseMessage.BOMB_OUTSIDE},
  {"(function() local s = still() s.m_state = -1 return s.m_state end)()", 4294967295},
  {"zef.BombObject.Bomb_Move + zef.BombObject.Bomb_Outside * 10 + zef.BombObject.Bomb_Bomb * 100", 210},
  -- plain fields
  {"(function() local s = still() s:setOwner(p) s:setId(4.7) s:setMap(map) s:setGame(game) s:setTeamManager(nil) return tolua.type(s:getOwner()) .. s:getId() .. tostring(s:getMap() == map) .. tostring(s:getGame() == game) end)()", "zef::Player4truetrue"},
  {"(function() local s = still() s:setBombInfo(plain) return s:getBombInfo() == plain end)()", true},
  {"(function() local s = still() s:setDamageRate(0.5) return s:getDamageRate() end)()", 0.5},
  -- the monster shell's own operations: nil where it would be used is refused
  {"still():setNetDamage(p, 5, true)", error = argError("setNetDamage", 5, "[no object]", "boolean")},
  {"still():setNetDamage(p, 5, true, false)", nil},
  {"still():setBombPoint(nil)", error = argError("setBombPoint", 2, "nil", "value")},
  -- kinds from the game data
  {"cratered:getBombResourceId() .. ' ' .. plain:getBombResourceId()", "80 81"},
  {"cratered:getHurt()", 0.10000000149011612},
  {"cratered:getCraterID() .. cratered:getThrewID() .. cratered:getExplodeID() .. cratered:getGranuleID()", "5124"},
  {"cratered:getLaunchVoice() .. cratered:getExplodeVoice()", "le"},
  {"cratered:getIsCrater()", true},
  {"tolua.type(cratered:getCraterTile())", "zef::logic::Tile"},
  {"plain:getCraterTile()", nil},
  {"(function() plain:setHurtRadius(33.5) plain:setisCanDig(false) return plain:getHurtRadius() .. tostring(plain:getisCanDig()) end)()", "33.5false"},
  {"zef.BombInfo()", error = argError("new", 2, "[no object]", "number")},
  {"zef.BombInfo.delete", nil},
  {"zef.SimpleBomb.new", nil},
  -- the carrier: create gives an autoreleased carrier; a flight needs its fighter and timeline
  {"tolua.type(zef.logic.Blowfly:create())", "zef::logic::Blowfly"},
  {"zef.logic.Blowfly():startMove(p, 0)", error = argError("startMove", 4, "[no object]", "TimeLineMessage")},
}, {still = still, flown = flown, p = p, game = b.game, map = b.map, recorder = b.recorder, cratered = cratered, plain = plain})

-- a kind's crater brush goes with the kind; so does the kind's value
local kind = zef.BombInfo:new(80)
local brush = kind:getCraterTile()
kind:release()
checkError(function() return b.map:dig(10, 10, brush, nil) end, "destroyed object")
checkError(function() return kind:getPath() end, nullSelf)

-- a carrier from create lasts until the pool drains; delete of one from new drops it at once
local carrier = zef.logic.Blowfly:create()
drainPool()
checkError(function() carrier:setId(1) end, nullSelf)
local own = zef.logic.Blowfly:new()
own:delete()
checkError(function() own:getId() end, nullSelf)

-- a script-made shell without game, map or kind is refused with a log, and nothing happens
local lone = zef.logic.NPCBomb()
startLogs()
lone:startMoving()
lone:prepare()
lone:firePrepare(1)
lone:updateForceFactor()
lone:outSide()
lone:bomb(engine.Array:create())
local lines = table.concat(stopLogs(), "\n")
check(lines:find("no map", 1, true), lines)
check(lines:find("no game recorder", 1, true), lines)
check(lines:find("has no game", 1, true), lines)
check(lines:find("no shooter", 1, true), lines)

-- a monster shell flown by the scripts: kind, owner, game, map, place, forces, launch
local s = zef.logic.NPCBomb()
s:setBombInfo(plain)
s:setOwner(p)
s:setId(0)
s:setGame(b.game)
s:setMap(b.map)
s:setCollisionArr(engine.Array:create())
s:setXY(300, 200)
s:updateForceFactor()
s:setForceAngle(600, 60)
b.recorder:createMessage()
s:firePrepare(1)
s:startMoving()
local types = " " .. table.concat(lineTypes(b.recorder:getMessage()), " ") .. " "
check(types:find(" " .. BaseMessage.NPC_BOMB_CREATE .. " "), types)
check(types:find(" " .. BaseMessage.BOMB_MOVE .. " "), types)

p:release()
b:free()

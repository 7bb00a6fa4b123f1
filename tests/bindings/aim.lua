-- zef.logic.ai.AutoAim on the test terrain: the no-solution markers, the overload choice and its
-- checks, defaults of the flags, in/out numbers as extra results, the aim-line array, the walk
-- result and the static sign test.
local cases = require("cases")
local kit = require("battlekit")
local argError = cases.argError
local P = engine.Point

local b = kit.battle()
local p = kit.fighter(b, zef.Player, 1, 100)
local ai = kit.fighter(b, zef.AIPlayer, 2, 600)
local aim = zef.logic.ai.AutoAim()
aim:setGame(b.game)
aim:setMap(b.map)
aim:setWeaponInfo(p.m_bombInfo)
local from, near, nowhere = P(100, 101), P(400, 101), P(-500, -500)

local function pack(...) return table.concat({...}, " ") end
cases.run({
  {"zef.logic.ai.kMoveLeftTrue .. zef.logic.ai.kMoveRightTrue .. zef.logic.ai.kMoveFalse", "012"},
  {"zef.logic.ai.AutoAim():getStartAngle() .. ',' .. zef.logic.ai.AutoAim():getEndAngle()", "15,45"},
  {"p:getAiClac():getStartAngle() .. ',' .. p:getAiClac():getEndAngle()", "10,80"},
  -- an unreachable target gives back exactly what was passed in
  {"pack(aim:findFitAngleAndPower(-1, 4294967296, from, nowhere, 0, true))", "-1 4294967296"},
  {"pack(aim:findFitAngleAndPower(P(-1, -1), -1, 4294967296, from, nowhere, 0, true))", "-1 4294967296"},
  {"select('#', aim:findFitAngleAndPower(-1, 4294967296, from, nowhere, 0, true, true))", 2},
  -- five arguments are too few; the point form is tried first and falls back to the number form
  {"aim:findFitAngleAndPower(-1, 4294967296, from, nowhere, 0)", error = argError("findFitAngleAndPower", 7, "[no object]", "boolean")},
  {"aim:findFitAngleAndPower(P(0, 0), -1, 4294967296, from, nowhere, 0)", error = argError("findFitAngleAndPower", 2, "Point", "number")},
  {"aim:findFitAngleAndPower(-1, 4294967296, nil, nowhere, 0, true)", error = argError("findFitAngleAndPower", 4, "nil", "value")},
  -- a target in reach: a whole angle in the gunsight and a power on the scale of fire
  {"(function() local a, f = aim:findFitAngleAndPower(-1, 4294967296, from, near, 0, true) return a ~= -1 and a == math.floor(a) and f > 0 and f <= 100 end)()", true},
  -- the flight of one shot: the start outside the map
  {"aim:clacRoute(50, 45, nowhere, near, true)", 2},
  {"aim:clacRoute(50, 45, P(-10, -10), near, true, false, 1)", error = argError("clacRoute", 8, "number", "[no object]")},
  -- the power search for a fixed angle: the solver's own aim-line array, the power after it
  {"(function() local line, f = aim:findFitPowerWithAngleByLua(315, 4294967296, from, nowhere, 0, true) local again = aim:findFitPowerWithAngleByLua(315, 7, from, nowhere, 0, true) return tolua.type(line) .. tostring(line == again) .. f end)()", "Arraytrue4294967296"},
  {"select(2, aim:findFitPowerWithAngleByLua(315, 7, from, nowhere, 0, true))", 7},
  {"aim:findFitPowerWithAngle(315, 7, nil, from, near, 0, true)", error = argError("findFitPowerWithAngle", 4, "nil", "value")},
  -- the flight plan needs the computer player; its flag defaults to true
  {"select('#', aim:clacOneFly(ai, -1, 4294967296, P(600, 101), near, 0, true))", 2},
  {"aim:clacOneFly(p, -1, 4294967296, P(600, 101), near, 0, true)", error = argError("clacOneFly", 2, "zef::Player", "zef::AIPlayer")},
  -- the walk's direction result, an unsigned number 0, 1 or 2
  {"(function() local r = aim:moveToFitDistance(from, P(900, 101), 100, true) return r >= 0 and r <= 2 and r == math.floor(r) end)()", true},
  {"aim:moveToFitDistance(from, nowhere, 0, true)", zef.logic.ai.kMoveFalse},
  -- the angle of moveToChangleAngle is not used
  {"(function() aim:setAngle(10, 80, 0, true) aim:moveToChangleAngle(0, true) local a = aim:clacAngle(0, 360, P(1, 1), P(0, 0), true) aim:moveToChangleAngle(123, true) return a == aim:clacAngle(0, 360, P(1, 1), P(0, 0), true) end)()", true},
  {"aim:setAngle(10, 80, 0)", error = argError("setAngle", 5, "[no object]", "boolean")},
  -- the static sign test
  {"zef.logic.ai.AutoAim:getVectorPositionalRelationship(P(0, 0), P(1, 1), P(2, 2))", 0},
  {"zef.logic.ai.AutoAim:getVectorPositionalRelationship(P(0, 0), P(1, 0), P(0, 1))", -1},
  {"zef.logic.ai.AutoAim.getVectorPositionalRelationship(P(0, 0), P(1, 0), P(0, 1))", error = argError("getVectorPositionalRelationship", 1, "Point", "zef::logic::ai::AutoAim")},
  {"zef.logic.ai.AutoAim.delete", nil},
}, {aim = aim, p = p, ai = ai, P = P, from = from, near = near, nowhere = nowhere, pack = pack})

-- the solver holds its weapon: a kind whose script value went, and a fighter's kind that the
-- scripts replaced after the solver took it, still fly the trial shots
local function reaches(solver)
  local a, f = solver:findFitAngleAndPower(-1, 4294967296, from, near, 0, true)
  return a ~= -1 and f > 0 and f <= 100
end
local own = zef.logic.ai.AutoAim()
own:setGame(b.game)
own:setMap(b.map)
own:setWeaponInfo(zef.BombInfo(81))
collectgarbage()
collectgarbage()
check(reaches(own), "a solver whose weapon the script dropped")
p:setAutoAim()
p.m_bombInfo = zef.BombInfo(81)
collectgarbage()
collectgarbage()
check(reaches(p:getAiClac()), "a fighter's solver after its kind was replaced")

-- a fighter's own solver follows its arm angles and goes with it
local solver = p:getAiClac()
p:release()
checkError(function() return solver:getStartAngle() end, cases.nullSelf)
b.fighters = {ai}
b:free()

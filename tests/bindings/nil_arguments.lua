-- nil for a fighter, shell, monster or list reaches the operation as null wherever the native
-- code handles null (it reports, damages or moves nothing); nil stays refused ("value") only
-- where the operation would use the object.
local cases = require("cases")
local kit = require("battlekit")
local argError = cases.argError

local b = kit.battle()
local p = kit.fighter(b, zef.Player, 1, 100)
local ai = kit.fighter(b, zef.AIPlayer, 2, 300)
local pve = PVEGame()
pve:setMessageCenter(b.center)
pve:initGame(nil)
local m = Monster:create()
m:setId(9)
m:setGame(pve)
local action = b.game:getAction()
local recorder = b.recorder
local shell = zef.logic.NPCBomb()
local aim = zef.logic.ai.AutoAim:new_local()
local delivered = #b.delivered
local env = {p = p, ai = ai, m = m, b = b, action = action, recorder = recorder, shell = shell,
             aim = aim, P = engine.Point}

checkEquals(recorder:getMessage(), nil)
cases.run({
  -- the fighters' own operations
  {"p:setMap(nil)", nil},
  {"p:useProps(nil)", nil},
  {"ai:hurt(nil, 5) ~= nil", true},
  {"m:hurt(nil)", 0},
  {"zef.Living.hurt(p, nil) ~= nil", true},
  -- the shells
  {"shell:collidedObjects(zef.Rectangle(0, 0, 10, 10), nil)", nil},
  {"shell:bomb(nil)", nil},
  {"shell:makeDamage(nil)", nil},
  {"shell:makeNetDamage(nil)", nil},
  {"zef.logic.Blowfly():startMove(nil, 0, nil)", nil},
  {"zef.logic.Blowfly():startMove(p, 0, nil)", nil},
  -- the terrain: a walk without a receiver reports to none
  {"b.map:moveWithMoveEvent(nil, 1, 2, true)", nil},
  -- the aim solver
  {"select('#', aim:clacOneFly(nil, 30, 50, P(0, 0), P(10, 0), 0, true))", 2},
  -- the game
  {"b.game:allPlayerAddPlayer(nil)", nil},
  {"b.game:getALLPlayer():count()", 0},
  -- the immediate interface
  {"action:createBomb(nil, nil, 1)", nil},
  {"action:bombMove(nil)", nil},
  {"action:bombBomb(nil)", nil},
  {"action:bombOutSide(nil)", nil},
  {"action:fallDown(nil, 3)", nil},
  {"action:livingMove(nil)", nil},
  {"action:stopMove(nil)", nil},
  {"action:updatePlayerInfo(nil)", nil},
  {"action:UsePropsStatusMsg(nil, 1, nil)", nil},
  {"action:fallDownAndGameOver(nil, 1)", nil},
  -- the recorder's own table
  {"recorder:createBomb(nil, nil, 1)", nil},
  {"recorder:bombMove(nil)", nil},
  {"recorder:bombBomb(nil)", nil},
  {"recorder:npcBombBomb(nil)", nil},
  {"recorder:bombOutSide(nil)", nil},
  {"recorder:fallDown(nil, 3)", nil},
  {"recorder:livingMove(nil)", nil},
  {"recorder:updatePlayerInfo(nil)", nil},
  {"recorder:stopMove(nil)", nil},
  {"recorder:createNPCBomb(nil, nil, 1, 2)", nil},
  {"recorder:addNPC(nil)", nil},
  {"recorder:npcChangeDir(nil)", nil},
  {"recorder:npcMove(nil)", nil},
  {"recorder:npcFallDown(nil, 2)", nil},
  {"recorder:npcSay(nil, true, nil)", nil},
  {"recorder:SummonNpc(nil)", nil},
  {"recorder:UsePropsStatusMsg(nil, 1, nil)", nil},
  {"recorder:npcShortAttack(1, nil, 5, false)", nil},
  {"recorder:npcStop(nil)", nil},
  {"recorder:npcDeath(nil)", nil},
  {"recorder:updateNpcInfo(nil)", nil},
  -- nothing was recorded or reported
  {"recorder:getMessage()", nil},
  -- refused: the operation would use the object
  {"b.map:fallDown(nil)", error = argError("fallDown", 2, "nil", "value")},
  {"b.map:adjustLivingAngle(nil)", error = argError("adjustLivingAngle", 2, "nil", "value")},
  {"b.map:moveWithAngle(nil)", error = argError("moveWithAngle", 2, "nil", "value")},
  {"zef.BombObject:getNeedDetectionPos(nil, P(0, 0), P(9, 0))", error = argError("getNeedDetectionPos", 2, "nil", "value")},
}, env)
checkEquals(#b.delivered, delivered, "nothing reached the scripts")
-- the fighter and the monster are the script's own
p:release()
m:release()
b.fighters = {}
b:free()

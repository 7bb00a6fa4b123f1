-- A whole battle from the scripts alone, on the test's terrain pictures and game-data file: two
-- players in a player-against-player game, shots that reach the scripts as one timeline each, the
-- explosion handed over as a plain shell that digs, damages and records the damage, the death of
-- the last blood, a computer player's turn (its worker launched and left to the player's end), the
-- recorder's shell and monster records, and the turn token that the message center destroys.
local cases = require("cases")
local kit = require("battlekit")

local b = kit.battle()
kit.answerShots(1)
local p1 = kit.fighter(b, zef.Player, 1, 100)
local p2 = kit.fighter(b, zef.Player, 2, 400)
p1:setTeamNumber(0)
p2:setTeamNumber(1)
b.game:allPlayerAddPlayer(p1)
b.game:allPlayerAddPlayer(p2)

-- the explosion: the shell digs with its kind's brush, hurts the target and records it
local damage, bombs, deaths = 100, {}, {}
answers["SimpleBomb.bomb"] = function(v)
  local shell = v["bomb.object"]
  local kind = shell:getBombInfo()
  local brush = kind:getCraterTile()
  bombs[#bombs + 1] = {type = tolua.type(shell), owner = shell:getOwner(), kind = kind:getBombResourceId(),
                       brush = tolua.type(brush), dug = b.map:dig(shell:getX(), shell:getY(), brush, nil),
                       died = p2:takeDamage(damage)}
  b.recorder:makeDamage(p2:getId(), damage, false, shell)
end
answers["game.ondeath"] = function(v)
  deaths[#deaths + 1] = tolua.type(v) .. ":" .. v:getId()
end

-- the angle and power that reach the target, from the shooter's own solver
local angle, power = p1:getAiClac():findFitAngleAndPower(-1, 4294967296, p1:getPoint(), p2:getPoint(), 0, true)
check(angle ~= -1, "a solution toward the target")
p1:fire(angle, power)
checkEquals(#b.delivered, 1, "one timeline per shot")
checkEquals(b.delivered[1].m_MessageType, BaseMessage.TIMELINE)
checkEquals(#bombs, 1, "the shell reached the scripts")
checkEquals(bombs[1].type, "zef::SimpleBomb")
checkEquals(bombs[1].owner, p1)
checkEquals(bombs[1].kind, 80)
checkEquals(bombs[1].brush, "zef::logic::Tile")
checkEquals(bombs[1].dug, true)
checkEquals(bombs[1].died, false)
checkEquals(p2:getCurrentBlood(), 900)
local types = " " .. table.concat(lineTypes(b.delivered[1]), " ") .. " "
for _, t in ipairs({BaseMessage.BOMB_CREATE, BaseMessage.BOMB_MOVE, BaseMessage.ATTACK}) do
  check(types:find(" " .. t .. " "), "record " .. t .. " in" .. types)
end

-- the last blood: the second shot kills, and the scripts are told of the death
damage = 900
p1:fire(angle, power)
checkEquals(#b.delivered, 2)
checkEquals(bombs[2].died, true)
checkEquals(table.concat(deaths, " "), "zef::Player:2")

-- the computer player's turn reaches the scripts as its timeline; its worker waits meanwhile
local ai = kit.fighter(b, zef.AIPlayer, 3, 700)
ai:setTeamNumber(1)
b.game:allPlayerAddPlayer(ai)
answers["game.get.standalone.difficulty"] = function() return 1 end
ai.__ThreadBase__:LaunchThread()
ai:thinking(p1)
checkEquals(#b.delivered, 3, "the computer player's timeline")
check(ai.__ThreadBase__:ThreadRunning(), "the worker waits for the battle's end")

-- the recorder's records of a script-made shell and of a monster
local monster = Monster:create()
monster:init()
monster:setId(9)
monster:setXY(500, 101)
monster:setGame(b.game)
monster:setMap(b.map)
monster:setMonsterFile("slime")
local shell = zef.logic.NPCBomb()
shell:setBombInfo(p1.m_bombInfo)
shell:setOwner(p1)
shell:setId(0)
local r = b.recorder
r:createMessage()
r:createBomb(p1.m_bombInfo, shell, 45)
r:bombMove(shell)
checkEquals(tolua.type(r:bombBomb(shell)), "BombInfoMessage")
r:npcBombBomb(shell)
r:createNPCBomb(p1.m_bombInfo, shell, 45, 3)
r:bombOutSide(shell)
r:npcChangeDir(monster)
r:npcMove(monster)
r:npcFallDown(monster, 4)
r:npcStop(monster)
r:SummonNpc(monster)
r:npcShortAttack(1, monster, 30, false)
r:updateNpcInfo(monster)
r:npcDeath(monster)
r:npcSay(monster, false, nil)
checkEquals(table.concat(lineTypes(r:getMessage()), " "), table.concat({BaseMessage.BOMB_CREATE,
  BaseMessage.BOMB_MOVE, BaseMessage.BOMB_BOMB, BaseMessage.NPC_BOMB_BOMB, BaseMessage.NPC_BOMB_CREATE,
  BaseMessage.BOMB_OUTSIDE, BaseMessage.NPC_CHANGE_DIR, BaseMessage.NPC_MOVE, BaseMessage.NPC_FALL,
  BaseMessage.NPC_STOP, BaseMessage.ADD_NPC, BaseMessage.NPC_SHORT_ATTACK, BaseMessage.NPC_UPDATEINFO,
  BaseMessage.NPC_DEATH}, " "))
r:npcMove(nil)  -- records nothing
r:submit()
checkEquals(#b.delivered, 4)

-- the turn token goes back through the message center, which destroys it
local token = TokenMessage:create()
token.m_MessageType = BaseMessage.TOKEN_PASS
b.center:sendMessageFromClient(token)
checkError(function() return token.m_IsPass end, cases.nullSelf)
checkError(function() token:delete() end, cases.nullSelf)

-- values the scripts let go stay with their native holders: a kind in a fighter's special-bomb
-- array, a network player in the game's dictionary (the sanitizer run shows each freed once)
local special = zef.BombInfo(81)
p1:getSpecialBombs():addObject(special)
local remote = zef.NetPlayer()
remote:setId(5)
b.game:allPlayerAddPlayer(remote)
special, remote = nil, nil
collectgarbage()
collectgarbage()
local specials = p1:getSpecialBombs()
checkEquals(tolua.cast(specials:objectAtIndex(specials:count() - 1), "zef::BombInfo"):getBombResourceId(), 81)
checkEquals(b.game:getALLPlayer():count(), 4)

-- the players go with their last holder: the game's dictionary keeps them past the scripts'
-- release; the computer player's worker is stopped and awaited when it goes
p1:release()
p2:release()
checkEquals(p1:getId(), 1, "the game still holds the player")
monster:release()
b.fighters = {}
b:free()

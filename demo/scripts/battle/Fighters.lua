-- The demo's fighters: players (scripted zef.Player, computer zef.AIPlayer) and monsters (walk,
-- melee, ranged), made and wired to the battle's game and terrain. Each is kept in a plain
-- table: {id, name, team, kind, blood, attack (the damage of its blows), pace (its fixed
-- delay), object, weapon, and a monster's moveAction and attackAction}.
local Fighters = {}

local WEAPON = 1001          -- the cannon of every player (GOLD and GoodsData)
local MONSTER_SHELL = 50     -- the ranged monster's shell kind
local DROP_HEIGHT = 950      -- fighters are placed high and fall onto the ground

Fighters.rosters = {
  pvp = {
    {id = 1, name = "Alder", team = 0, kind = "scripted", x = 260, right = true, blood = 1000, attack = 100, pace = 0},
    {id = 2, name = "Birch", team = 0, kind = "computer", x = 520, right = true, blood = 1000, attack = 100, pace = 10},
    {id = 3, name = "Cedar", team = 1, kind = "scripted", x = 1740, right = false, blood = 1000, attack = 100, pace = 5},
    {id = 4, name = "Dogwood", team = 1, kind = "computer", x = 1480, right = false, blood = 1000, attack = 100, pace = 15},
  },
  pve = {
    {id = 1, name = "Alder", team = 0, kind = "scripted", x = 240, right = true, blood = 1200, attack = 100, pace = 0},
    {id = 2, name = "Birch", team = 0, kind = "computer", x = 480, right = true, blood = 1200, attack = 100, pace = 10},
    {id = 11, name = "Crawler", team = 1, kind = "walk", x = 1160, right = false, blood = 500, attack = 0, pace = 5},
    {id = 12, name = "Brute", team = 1, kind = "melee", x = 380, right = false, blood = 900, attack = 150, pace = 20},
    {id = 13, name = "Spitter", team = 1, kind = "ranged", x = 820, right = false, blood = 600, attack = 110, pace = 30},
  },
}

local function copy(entry)
  local f = {}
  for k, v in pairs(entry) do f[k] = v end
  return f
end

function Fighters.isPlayer(f)
  return f.kind == "scripted" or f.kind == "computer"
end

local function player(b, f)
  -- without demo_ai every fighter is scripted (and aims by scanning)
  if f.kind == "computer" and demo_ai == 0 then f.kind = "scripted" end
  local p
  if f.kind == "computer" then p = zef.AIPlayer:new() else p = zef.Player:create() end
  f.object = p
  p:setId(f.id)
  p:setTeamNumber(f.team)
  p:setLivingName(f.name)
  p:setMaxBlood(f.blood)
  p:setCurrentBlood(f.blood)
  p:setMaxEnergy(100)
  p:setEnergy(100)
  p:resetEnergy()
  p:setFixedDelay(f.pace)
  p:setDirection(f.right)
  p:setFireAngleOffset(0, 0)
  p:setXY(f.x, DROP_HEIGHT)
  p:loadBombInfo(WEAPON, true)
  p:setGame(b.game)
  p:setMap(b.map)
  p:setAutoAim()
  p:initProps()
  p:setMoveHandler(function(fromX, fromY, toX, toY)
    b:walked(f, fromX, fromY, toX, toY)
    return 1
  end)
  if b.kind == "pvp" then b.game:allPlayerAddPlayer(p) end
  b.map:fallDown(p)
  f.weapon = p.m_bombInfo
end

local function monster(b, f)
  local m = Monster:create()
  f.object = m
  m:init()
  m:setId(f.id)
  m:setTeamNumber(1)
  m:setLivingName(f.name)
  m:setMaxBlood(f.blood)
  m:setCurrentBlood(f.blood)
  m:setFixedDelay(f.pace)
  m:setDirection(f.right)
  m:setMonsterFile("monster/" .. string.lower(f.name))
  m:setMoveAnim("walk")
  m:setBornAnim("born")
  m:setDeadAnim("dead")
  m:setAttackAnim("attack")
  m:setBeAttackedAnim("beAttacked")
  m:setStopAnim("stand")
  m:setAttackEffectAnim("hit")
  m:setMap(b.map)
  m:setGame(b.game)
  m:setAction(b.rec)  -- a monster reports its turn to the game's recorder
  m:setXY(f.x, DROP_HEIGHT)
  m:setMoveMinDis(40)
  m:setMoveMaxDis(140)
  m:setMoveHandler(function(fromX, fromY, toX, toY)
    b:walked(f, fromX, fromY, toX, toY)
    return 1
  end)
  if f.kind == "ranged" then
    f.weapon = zef.BombInfo:new(MONSTER_SHELL)  -- the monster only points at it: kept here
    m.m_bombInfo = f.weapon
  end
  f.moveAction = Move:new()
  f.moveAction:setMoveToDis(f.kind == "ranged" and 400 or 60)
  m:setMoveAction(f.moveAction)
  if f.kind == "melee" then
    f.attackAction = ShortAttack:new()
    f.attackAction:setAttackDis(100)
  elseif f.kind == "ranged" then
    f.attackAction = RomoteAttack:new()
  end
  if f.attackAction then
    m:setAttackAction(f.attackAction)
    if f.kind == "ranged" then f.attackAction:setAim() end
  end
  b.rec:addNPC(m)
  b.map:fallDown(m)
end

-- The battle's fighters, made from its roster.
function Fighters.make(b)
  local list = {}
  for _, entry in ipairs(Fighters.rosters[b.kind]) do
    local f = copy(entry)
    if Fighters.isPlayer(f) then player(b, f) else monster(b, f) end
    f.knownBlood = f.blood
    list[#list + 1] = f
  end
  return list
end

-- Gives up the script's references: every fighter, and a monster's behaviours and shell kind,
-- came from create or new and are the script's until released (a game or monster still holding
-- one keeps it meanwhile). A player's weapon is the player's own.
function Fighters.release(list)
  for _, f in ipairs(list) do
    f.object:release()
    if not Fighters.isPlayer(f) then
      if f.moveAction then f.moveAction:release() end
      if f.attackAction then f.attackAction:release() end
      if f.weapon then f.weapon:release() end
    end
    f.object, f.weapon, f.moveAction, f.attackAction = nil, nil, nil, nil
  end
end

return Fighters

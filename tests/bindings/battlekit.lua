-- A battle made from the scripts for the binding test files: a message center, a player-against-
-- player game with its two reporting interfaces, and the terrain from the test's pictures
-- (fore.png: ground up to y = 100 over 1000 x 600; dead.png empty). The fixture answers the
-- channel through `answers` and keeps what reaches "game.message.fromlogic"; `delivered` lists
-- its values here too. kit:free() lets everything go again.
local kit = {}

function kit.battle()
  local b = {delivered = {}}
  kit.current = b
  b.center = MessageCenter:create()
  b.game = PVPGame:new_local()
  b.game:setMessageCenter(b.center)
  b.center:setGame(b.game)
  check(b.game:initGame(nil), "initGame")
  b.recorder = tolua.cast(b.game:getTimeAction(), "zef::logic::TimeActionMessage")
  b.map = zef.logic.Map:create()
  check(b.map:init("fore.png", "dead.png", true), "the terrain loads")
  answers["game.message.fromlogic"] = function(v)
    keepLine(v)
    b.delivered[#b.delivered + 1] = v
  end
  b.fighters = {}
  answers["game.getLivingList"] = function(list)
    for _, f in ipairs(b.fighters) do list:addObject(f) end
  end
  function b:free()
    answers["game.message.fromlogic"] = function(v) keepLine(v) end
    answers["game.getLivingList"] = nil
    self.map:release()
    self.center:setGame(nil)
    self.game:setMessageCenter(nil)
    self.center:delete()
  end
  return b
end

-- A fighter of the class (zef.Player, zef.NetPlayer, zef.AIPlayer) on the battle's game and
-- terrain, standing on the ground at x, with energy and a weapon of kind 80 in use.
function kit.fighter(b, class, id, x)
  local f = class == zef.Player and class:create() or class:new_local()
  f:setId(id)
  f:setXY(x, 101)
  f:setMaxBlood(1000)
  f:setCurrentBlood(1000)
  f:setMaxEnergy(100)
  f:setEnergy(100)
  f:setDirection(true)
  f:setGame(b.game)
  f:setMap(b.map)
  f:loadBombInfo(800, false)
  f:setAutoAim()
  b.fighters[#b.fighters + 1] = f
  return f
end

-- The scripts' answers of a shot: the weapon in use is the shooter's own kind, one shell.
function kit.answerShots(times)
  answers["player.get.currentUserBombInfo"] = function(v)
    local shooter = v.livingId
    for _, f in ipairs(kit.current.fighters) do
      if f:getId() == shooter then v.array:addObject(f.m_bombInfo) end
    end
  end
  answers["game.get.playerEffectStatus"] = function(v)
    v.dic:setObject(engine.String:create(tostring(times or 1)), "getAtkTimes")
  end
end

return kit

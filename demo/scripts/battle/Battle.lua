-- One battle, played to its end in a plain loop: set-up, turns, end. Every turn runs whole
-- inside one native call (a shot, a computer player's or a monster's turn); what the scripts see
-- meanwhile comes through the channel (Channel.lua) back to this battle. The battle layer is on
-- the stage (Stage.lua): after the call it replays the turn on director frames run from here,
-- and its turn token ends the turn.
local Aim = require("battle.Aim")
local Channel = require("battle.Channel")
local Fighters = require("battle.Fighters")
local Output = require("battle.Output")
local Stage = require("battle.Stage")

local Battle = {}
Battle.__index = Battle

local object = Output.object
local null = require("cjson").null

-- Message type names, for the log and the JSON.
local typeNames = {}
for name, value in pairs(BaseMessage) do
  if type(value) == "number" then typeNames[value] = name end
end

-- The lines the layer replays and ends with its own token.
local replayed = {[BaseMessage.TIMELINE] = true, [BaseMessage.AI_TIMELINE] = true,
                  [BaseMessage.NPC_TIMELINE] = true}

local function round(v)
  return math.floor(v * 100 + 0.5) / 100
end

function Battle.new(number, kind)
  local b = setmetatable({number = number, kind = kind, turns = {}, byId = {}}, Battle)
  local app = AppHelper:sharedAppHelper()
  app.m_isOnlineGame = false
  app.m_gameType = kind == "pve" and 21 or 0
  b.center = MessageCenter:create()
  b.game = kind == "pve" and PVEGame:new() or PVPGame:new()
  b.game:setMessageCenter(b.center)
  b.center:setGame(b.game)
  b.game:initGame(nil)
  b.rec = tolua.cast(b.game:getTimeAction(), "zef::logic::TimeActionMessage")
  b.map = zef.logic.Map:create()
  if not b.map:init("map/fore.png", "map/dead.png", true) then error("the terrain pictures cannot be read") end
  b.game.m_map = b.map
  b.layer = GameMap:create()
  b.layer:retain()
  b.layer:setGameLogicProtocol(b.center)
  Stage.open(b)
  Channel.play(b)
  b.fighters = Fighters.make(b)
  for _, f in ipairs(b.fighters) do b.byId[f.id] = f end
  Stage.place(b, b.fighters)
  return b
end

function Battle:fighterById(id)
  return self.byId[id]
end

-- An event of the current turn, stamped with the recorder's frame when it is seen.
function Battle:note(kind, fields)
  local turn = self.turn
  if not turn then return nil end
  local pairsList = {"type", kind, "frame", self.rec:getFrameId()}
  for i = 1, #fields do pairsList[#pairsList + 1] = fields[i] end
  local e = object(pairsList)
  turn.events[#turn.events + 1] = e
  return pairsList
end

-- A report the demo only counts (per turn, in the order first seen).
function Battle:count(name)
  local turn = self.turn
  if not turn then return end
  local n = turn.counts[name]
  if not n then turn.countOrder[#turn.countOrder + 1] = name end
  turn.counts[name] = (n or 0) + 1
end

local function set(pairsList, key, value)
  for i = 1, #pairsList, 2 do
    if pairsList[i] == key then
      pairsList[i + 1] = value
      return
    end
  end
  pairsList[#pairsList + 1] = key
  pairsList[#pairsList + 1] = value
end

-- ---- what the channel hands over ------------------------------------------------------------

function Battle:delivered(m)
  local t = m.m_MessageType
  self:note("message", {"messageType", t, "name", typeNames[t] or tostring(t), "sender", m.m_MessageSenderID,
                        "stamp", m.m_TimesTamp})
  if replayed[t] then self.replaying = true end
  self.layer:addMessage(m)
end

-- A player's shell waits for the shooter's attack animation (a monster's shells start by
-- themselves).
function Battle:shellMadeFor(id)
  local f = self.byId[id]
  if f and Fighters.isPlayer(f) then self.shellMade = true end
end

function Battle:tokenBack(m)
  self.turnOver = true
end

function Battle:died(living)
  local f = self.byId[living:getId()]
  if not f or f.dead then return end
  f.dead = true
  living.m_isLiving = false
  self:note("death", {"id", f.id, "blood", living:getCurrentBlood()})
  if self.turn then self.turn.deaths[#self.turn.deaths + 1] = f.name end
end

-- A walk step: one walk event per fighter and turn, from its first step to its last.
function Battle:walked(f, fromX, fromY, toX, toY)
  local turn = self.turn
  if not turn then return end
  local walk = turn.walks[f.id]
  if not walk then
    walk = self:note("walk", {"id", f.id, "fromX", round(fromX), "fromY", round(fromY), "toX", round(toX),
                              "toY", round(toY)})
    turn.walks[f.id] = walk
    turn.walkOrder[#turn.walkOrder + 1] = f
  else
    set(walk, "toX", round(toX))
    set(walk, "toY", round(toY))
  end
end

-- A player's shell explodes: record the explosion in the turn's line (the layer shows it from
-- there), dig its crater, hurt every living fighter within its reach.
function Battle:explode(shell)
  local x, y = shell:getX(), shell:getY()
  local info = shell:getBombInfo()
  self.rec:bombBomb(shell)
  local dug = self.map:dig(x, y, info:getCraterTile(), nil)
  local owner = shell:getOwner()
  local shooter = owner and self.byId[owner:getId()]
  if not shooter then error("a shell without a shooter of this battle exploded") end
  self:note("explosion", {"x", round(x), "y", round(y), "kind", info:getBombResourceId(), "shooter", shooter.id,
                          "dug", dug, "empty", self.map:isEmpty(x, y)})
  local turn = self.turn or {landings = {}, hits = {}, blasts = {}}  -- shots fired outside a turn are not logged
  turn.landings[#turn.landings + 1] = string.format("(%d, %d)", x, y)
  -- what the stage draws when the layer shows this explosion (Stage.exploded)
  local blast = {x = round(x), y = round(y), explode = info:getExplodeID(), hits = {},
                 crater = info:getCraterTile() and info:getCraterID() or nil}
  turn.blasts[#turn.blasts + 1] = blast
  local radius = info:getHurtRadius()
  local hit = {}
  for _, f in ipairs(self.fighters) do
    if not f.dead then
      local t = f.object
      local dx, dy = t:getX() - x, t:getY() - y
      local distance = math.sqrt(dx * dx + dy * dy)
      if distance < radius then hit[#hit + 1] = {f = f, distance = distance} end
    end
  end
  for _, h in ipairs(hit) do
    local f, t = h.f, h.f.object
    local base = math.floor(info:getHurt() * (1 - 0.5 * h.distance / radius))
    local d = shooter.object:hurt(t, base)
    if Fighters.isPlayer(f) then
      self.rec:makeDamage(f.id, d, false, shell)
    else
      self.rec:attackNpc(f.id, shooter.id, d, false, shell)
    end
    local e = self:note("hit", {"target", f.id, "damage", d})
    blast.hits[#blast.hits + 1] = {id = f.id, damage = d, player = Fighters.isPlayer(f), x = t:getX(), y = t:getY()}
    t:takeDamage(d)
    f.knownBlood = t:getCurrentBlood()
    if e then set(e, "blood", f.knownBlood) end
    if Fighters.isPlayer(f) then self.rec:updatePlayerInfo(t) else self.rec:updateNpcInfo(t) end
    turn.hits[#turn.hits + 1] = string.format("%s -%d (blood %d)", f.name, d, t:getCurrentBlood())
  end
  for _, h in ipairs(hit) do
    if not h.f.dead then
      local before = h.f.object:getY()
      self.map:fallDown(h.f.object)
      if h.f.object:getY() ~= before then
        self:note("fall", {"id", h.f.id, "y", round(h.f.object:getY())})
      end
    end
  end
end

-- ---- turns ----------------------------------------------------------------------------------

function Battle:living(team)
  local list = {}
  for _, f in ipairs(self.fighters) do
    if not f.dead and (team == nil or f.team == team) then list[#list + 1] = f end
  end
  return list
end

-- The living fighter whose turn comes first: the least delay, then the lower id.
function Battle:nextFighter()
  local best, bestDelay = nil, nil
  for _, f in ipairs(self:living()) do
    local delay = f.object:getDelay()
    if not best or delay < bestDelay then best, bestDelay = f, delay end
  end
  return best
end

-- The nearest living fighter of the other side.
function Battle:targetOf(f)
  local best, bestDistance = nil, nil
  for _, o in ipairs(self:living(1 - f.team)) do
    local d = math.abs(o.object:getX() - f.object:getX())
    if not best or d < bestDistance then best, bestDistance = o, d end
  end
  return best
end

function Battle:playTurn(number)
  local f = self:nextFighter()
  local target = f and self:targetOf(f)
  if not target then return false end
  local wind = math.random(-20, 20) / 10
  local turn = {number = number, fighter = f, wind = wind, events = {}, deaths = {}, walks = {}, walkOrder = {},
                hits = {}, landings = {}, counts = {}, countOrder = {}, x = round(f.object:getX()),
                y = round(f.object:getY()), views = {}, flight = {}, blasts = {}, blastsShown = 0,
                firstFrame = engine.Director:getInstance():getTotalFrames() + 1}
  self.turn = turn
  self.turnOver = false
  self.replaying = false
  self.shellMade = false
  Stage.follow(self)
  -- the turn's line counts its frames from 0: so does the turn
  self.rec:setFrameId(0)
  self.game.m_wind = wind
  self.game:getAction():turnBegin(f.id, true)
  Channel.check()
  local o = f.object
  if f.kind == "scripted" then
    turn.angle, turn.power, turn.chosen = Aim.choose(o, target.object)
    o:fire(turn.angle, turn.power)
  elseif f.kind == "computer" then
    turn.chosen = "native"
    o:thinking(target.object)
  else
    turn.chosen = "native"
    local line = o:thinking(target.object)
    if line then
      -- the layer plays a monster turn of the monsters' lines, each sent by its monster
      line.m_MessageSenderID = f.id
      local outer = TimeLineMessage:create()
      outer.m_MessageType = BaseMessage.NPC_TIMELINE
      outer.m_MessageSenderID = f.id
      outer:add(line)
      self.center:msgToClinet(outer)
    end
    o:setDelay(o:getDelay() + o:getFixedDelay() + 200)
  end
  Channel.check()
  if self.replaying then
    local came
    turn.frames, came = Stage.play(self, Channel.check)
    if not came then self.layer:passToken(0) end
  else
    self.layer:passToken(0)  -- nothing to replay
  end
  Channel.check()
  if not self.turnOver then error("the turn token did not come back") end
  self:bloodChanges()
  self:logTurn(turn, target)
  self.turns[#self.turns + 1] = turn
  self.turn = nil
  return #self:living(0) > 0 and #self:living(1) > 0
end

-- Blood that changed out of the scripts' sight (a monster's blow or shell, done natively).
function Battle:bloodChanges()
  for _, f in ipairs(self.fighters) do
    local blood = f.object:getCurrentBlood()
    if blood ~= f.knownBlood then
      self:note("blood", {"id", f.id, "before", f.knownBlood, "after", blood})
      self.turn.hits[#self.turn.hits + 1] = string.format("%s %+d (blood %d)", f.name, blood - f.knownBlood, blood)
      f.knownBlood = blood
    end
  end
end

local function sideName(team)
  return team == 0 and "players" or "the other side"
end

function Battle:logTurn(turn, target)
  local f = turn.fighter
  local aim
  if turn.angle then
    aim = string.format("angle %d, power %.1f (%s)", turn.angle, turn.power, turn.chosen)
  else
    aim = "angle and power chosen natively"
  end
  Output.line("turn %d: %s (%s, team %d) at %s, wind %.1f, %s", turn.number, f.name, f.kind, f.team,
              target.name, turn.wind, aim)
  for _, w in ipairs(turn.walkOrder) do
    local walk = turn.walks[w.id]
    Output.line("  %s walks (%d, %d) -> (%d, %d)", w.name, walk[8], walk[10], walk[12], walk[14])
  end
  if #turn.landings > 0 then
    Output.line("  lands at %s", table.concat(turn.landings, ", "))
  elseif turn.angle then
    Output.line("  no landing (the shell left the terrain)")
  end
  if #turn.hits > 0 then Output.line("  hits %s", table.concat(turn.hits, ", ")) end
  for _, name in ipairs(turn.deaths) do Output.line("  %s dies", name) end
end

-- The side still standing, or after the last turn the side with the larger share of its blood
-- left (its living fighters' blood over the whole side's maximum, the dead counted); equal shares
-- (no turn played, or blood lost alike) are a draw: nil.
function Battle:winner()
  local standing = {[0] = 0, [1] = 0}
  local blood = {[0] = 0, [1] = 0}
  local most = {[0] = 0, [1] = 0}
  for _, f in ipairs(self.fighters) do
    most[f.team] = most[f.team] + f.object:getMaxBlood()
    if not f.dead then
      standing[f.team] = standing[f.team] + 1
      blood[f.team] = blood[f.team] + f.object:getCurrentBlood()
    end
  end
  if standing[1] == 0 and standing[0] > 0 then return 0, "last side standing" end
  if standing[0] == 0 and standing[1] > 0 then return 1, "last side standing" end
  -- the shares compared exactly: blood[0] / most[0] against blood[1] / most[1]
  local left, right = blood[0] * most[1], blood[1] * most[0]
  if right > left then return 1, "more blood left" end
  if left > right then return 0, "more blood left" end
  return nil, "equal shares of blood left"
end

-- The game-over record and the end of the last turn.
function Battle:finish(winner)
  self.turn = {number = #self.turns + 1, events = {}, deaths = {}, walks = {}, walkOrder = {}, hits = {},
               landings = {}, counts = {}, countOrder = {}, views = {}, flight = {}, blasts = {}, blastsShown = 0}
  if self.kind == "pvp" then
    local over = PVPGameOverMessage:create()
    over.m_MessageType = BaseMessage.GAME_OVER
    over.m_isWin = winner == 0  -- a draw is no win for the players
    self.game:getAction():gameOverMsg(over)
  else
    self.rec:copyOver(winner == 0)
  end
  Channel.check()
  self.layer:passToken(0)
  Channel.check()
  self.ending = self.turn.events
  self.turn = nil
end

function Battle:document(winner, reason)
  local fighters = {}
  for _, f in ipairs(self.fighters) do
    fighters[#fighters + 1] = object({"id", f.id, "name", f.name, "team", f.team, "kind", f.kind,
                                      "blood", f.blood, "bloodLeft", f.object:getCurrentBlood(),
                                      "living", not f.dead})
  end
  local turns = {}
  for _, t in ipairs(self.turns) do
    local counts = {}
    for _, name in ipairs(t.countOrder) do counts[#counts + 1] = name; counts[#counts + 1] = t.counts[name] end
    local blasts = {}
    for _, e in ipairs(t.blasts) do
      local numbers = {}
      for _, h in ipairs(e.hits) do
        if h.shown then numbers[#numbers + 1] = object({"target", h.id, "value", h.damage, "frame", h.shown[1],
                                                        "x", h.shown[2], "y", h.shown[3]}) end
      end
      blasts[#blasts + 1] = object({"x", e.x, "y", e.y, "crater", e.crater or null, "shown", e.shown or null,
                                    "numbers", numbers})
    end
    turns[#turns + 1] = object({"turn", t.number, "fighter", t.fighter.id, "x", t.x, "y", t.y, "wind", t.wind,
                                "angle", t.angle or null, "power", t.power and round(t.power) or null,
                                "chosen", t.chosen, "frames", t.frames or 0, "firstFrame", t.firstFrame,
                                "views", t.views, "flight", t.flight, "blasts", blasts, "events", t.events,
                                "reports", object(counts)})
  end
  return object({"battle", self.number, "kind", self.kind, "seed", demo_seed or null, "fighters", fighters,
                 "turns", turns, "ending", self.ending or {}, "winner", winner == nil and null or winner,
                 "draw", winner == nil, "reason", reason})
end

-- Everything the battle holds goes: the layer (with what it kept), the fighters, game, terrain
-- and message center.
function Battle:close()
  Channel.play(nil)
  Stage.close(self)
  self.layer:release()
  self.layer = nil
  Fighters.release(self.fighters)
  self.game:release()
  self.map:release()
  self.center:delete()
  self.game, self.map, self.center, self.rec = nil, nil, nil, nil
end

-- Plays a whole battle; returns the winning side (nil for a draw), the JSON file's path and the
-- turns played.
function Battle.play(number, kind, turns)
  Output.line("== battle %d: %s ==", number, kind == "pvp" and "player against player" or "players against monsters")
  local b = Battle.new(number, kind)
  for _, f in ipairs(b.fighters) do
    Output.line("  %s: %s, team %d, at (%d, %d), blood %d", f.name, f.kind, f.team, f.object:getX(), f.object:getY(),
                f.blood)
  end
  for n = 1, turns do
    if not b:playTurn(n) then break end
  end
  local winner, reason = b:winner()
  b:finish(winner)
  if winner == nil then
    Output.line("draw: %s after %d turns", reason, #b.turns)
  else
    local names = {}
    for _, f in ipairs(b:living(winner)) do names[#names + 1] = f.name end
    Output.line("winner: %s (team %d, %s) after %d turns: %s", sideName(winner), winner, reason, #b.turns,
                table.concat(names, ", "))
  end
  local path = Output.writeBattle(number, kind, b:document(winner, reason))
  local played = #b.turns
  b:close()
  return winner, path, played
end

return Battle

-- Terrain and geometry from the scripts: the layer record, rectangles, the walk receiver and the
-- map's checks (a map with pictures is walked and dug in BattleBindingsTest).
local cases = require("cases")
local argError, assignError, nullSelf = cases.argError, cases.assignError, cases.nullSelf

local info = zef.logic.MapInfo
checkEquals(info.new, nil)  -- nothing creates a MapInfo from the scripts

local a = zef.Rectangle(0, 0, 10, 20)
local b = zef.Rectangle(10, 20, 5, 5)
local moves = {}
local event = zef.logic.event.MoveEvent:new_local()
local map = zef.logic.Map:create()
local env = {a = a, b = b, event = event, map = map, moves = moves}

cases.run({
  -- rectangles: edges included, touching rectangles intersect, integer middles
  {"a:getMinX() .. a:getMidX() .. a:getMaxX() .. a:getMinY() .. a:getMidY() .. a:getMaxY()", "051001020"},
  {"zef.Rectangle(0, 0, -3, -3):getMidX()", -1},
  {"a:containsPoint(10, 20)", true},
  {"a:containsPoint(11, 20)", false},
  {"a:intersectsRect(b)", true},
  {"a:equals(zef.Rectangle(0, 0, 10, 20))", true},
  {"a:equals(nil)", error = argError("equals", 2, "nil", "value")},
  {"a:ccpSegmentIntersectWithRect(engine.Point(-5, 5), engine.Point(5, 5))", true},
  {"a:ccpSegmentIntersectWithRect(engine.Point(1, 1), engine.Point(2, 2))", false},
  -- offset and intersect change the rectangle and return nothing
  {"select('#', zef.Rectangle(1, 1, 1, 1):offset(1, 1))", 0},
  {"(function() local r = zef.Rectangle(1, 1, 4, 4) r:offset(2, -1) return r.x .. ',' .. r.y end)()", "3,0"},
  {"(function() local r = zef.Rectangle(0, 0, 10, 10) local n = select('#', r:intersect(zef.Rectangle(5, 5, 10, 10))) return n .. ':' .. r.x .. r.y .. r.width .. r.height end)()", "0:5555"},
  {"(function() local r = zef.Rectangle(0, 0, 1, 1) r:intersect(zef.Rectangle(5, 5, 1, 1)) return r.x + r.y + r.width + r.height end)()", 0},
  -- assignments truncate, take numeric strings, refuse other kinds
  {"(function() local r = zef.Rectangle() r.width = 2.7 return r.width end)()", 2},
  {"(function() local r = zef.Rectangle() r.width = '7' return r.width end)()", 7},
  {"(function() local r = zef.Rectangle() r.width = true end)()", error = assignError("boolean", "number")},
  -- the walk receiver: handler 0 until set, fallDown needs its count
  {"(function() local e = zef.logic.event.MoveEvent:new() e:fallDown(1, 2, 3, 4) e:delete() return #moves end)()", 0},
  {"event:fallDown(1, 2, 3)", error = argError("fallDown", 5, "[no object]", "number")},
  {"(function() event:setScriptHander(function(t) moves[#moves + 1] = t end) event:fallDown(4, 5, 6.5, 1) return moves[1].event .. moves[1].x .. moves[1].y .. moves[1].angle end)()", "fallDown456.5"},
  {"(function() event:livingMove(7, 8, 9) local t = moves[#moves] return t.event .. t.x .. t.moveStep end)()", "move71"},
  -- the map's argument checks: forms chosen by the arguments, needed objects not nil
  {"map:init('no_fore.png', 'no_dead.png')", false},
  {"map:init(engine.Dictionary:create(), false)", false},
  {"map:move(1, 2)", error = argError("move", 4, "[no object]", "number")},
  {"map:dig(1, 2)", error = argError("dig", 4, "[no object]", "zef::logic::Tile")},
  {"map:dig(1, 2, nil, nil)", false},
  {"map:isRectangleEmpty(nil)", error = argError("isRectangleEmpty", 2, "nil", "value")},
  {"map:adjustLivingAngle(nil)", error = argError("adjustLivingAngle", 2, "nil", "value")},
  {"map:moveWithAngle(nil)", error = argError("moveWithAngle", 2, "nil", "value")},
  {"map:fallDown(nil)", error = argError("fallDown", 2, "nil", "value")},
  {"map:moveWithMoveEvent(nil, 1, 2, true)", nil},  -- no receiver: the walk reports to none
  {"map:init(nil)", false},
  {"tolua.type(map:getBound())", "zef::Rectangle"},
}, env)

-- a map without layers: the receiver hears the walk
map:setMoveEvent(event)
map:moveWithMoveEvent(event, 5, 5, true)
check(#moves >= 3, "the walk reported to the receiver")

-- a receiver deleted while the map names it is unlinked first: the next walk reports nowhere
local gone = zef.logic.event.MoveEvent()
local heard = 0
gone:setScriptHander(function() heard = heard + 1 end)
map:setMoveEvent(gone)
gone:delete()
map:move(5, 5, 1)
checkEquals(heard, 0)
checkError(function() gone:livingMove(1, 2, 3) end, nullSelf)
map:release()

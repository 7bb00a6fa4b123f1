-- The module's conventions, through the battle classes: constructor choice, optional and nil
-- arguments, numeric strings, truncation, surplus arguments, dot and static calls, the exact
-- null-self text and handler arguments.
local cases = require("cases")
local argError, nullSelf = cases.argError, cases.nullSelf

local r = zef.Rectangle(1, 2, 30, 40)
local event = zef.logic.event.MoveEvent()
local moves = {}
event:setScriptHander(function(t) moves[#moves + 1] = t end)

cases.run({
  -- the call form picks the constructor by its arguments; none matching reports the first
  {"zef.Rectangle().width", 0},
  {"zef.Rectangle(1, 2, 3, 4).height", 4},
  {"zef.Rectangle(r).width", 30},
  {"zef.Rectangle(1, 2)", error = argError("new", 2, "number", "[no object]")},
  {"zef.Rectangle:new(1, 2)", error = argError("new", 2, "number", "[no object]")},
  {"zef.Rectangle:new_local(true)", error = argError("new", 2, "boolean", "[no object]")},
  -- numeric strings are numbers; ints are truncated toward zero
  {"r:containsPoint('12', '3')", true},
  {"(function() local q = zef.Rectangle() q:setRect(3.9, -3.9, 0, 0) return q.x .. ',' .. q.y end)()", "3,-3"},
  -- an absent optional number takes its default, nil does not
  {"(function() event:livingMove(1, 2, 3) return moves[#moves].moveStep end)()", 1},
  {"event:livingMove(1, 2, 3, nil)", error = argError("livingMove", 5, "nil", "number")},
  {"event:livingMove(1, 2, 3, 4, 5)", error = argError("livingMove", 6, "number", "[no object]")},
  {"r:getMinX(1)", error = argError("getMinX", 2, "number", "[no object]")},
  -- dot calls and static calls without the class table
  {"r.getMinX()", error = argError("getMinX", 1, "[no object]", "const zef::Rectangle")},
  {"r.offset(1, 2)", error = argError("offset", 1, "number", "zef::Rectangle")},
  {"zef.logic.Map.create()", error = argError("create", 1, "[no object]", "zef::logic::Map")},
  {"BaseMessage.create()", error = argError("create", 1, "[no object]", "BaseMessage")},
  {"BaseMessage:create(1)", error = argError("create", 2, "number", "[no object]")},
  -- nil as self: the same text everywhere in the module, naming no function
  {"zef.Rectangle.getMinX(nil)", error = nullSelf},
  {"zef.logic.event.MoveEvent.delete(nil)", error = nullSelf},
  {"zef.Living.getId(nil)", error = nullSelf},
  {"AbstractGame.getAction(nil)", error = nullSelf},
  -- handler arguments: not nil, a function
  {"event:setScriptHander(nil)", error = argError("setScriptHander", 2, "nil", "value")},
  {"event:setScriptHander(5)", error = argError("setScriptHander", 2, "number", "[not function]")},
  {"event:setScriptHander()", error = argError("setScriptHander", 2, "[no object]", "[not function]")},
  -- nil for a pointer is a null pointer; for a bool, false
  {"(function() local map = zef.logic.Map:create() map:setMoveEvent(nil) local ok = map:init(nil) map:release() return ok end)()", false},
  {"zef.logic.ai.kMoveLeftTrue + zef.logic.ai.kMoveRightTrue * 10 + zef.logic.ai.kMoveFalse * 100", 210},
}, {r = r, event = event, moves = moves})

-- a variable of an emptied value raises the same text
local token = TokenMessage:create()
token:delete()
cases.run({
  {"token.m_IsPass", error = nullSelf},
  {"(function() token.m_IsPass = true end)()", error = nullSelf},
  {"token:delete()", error = nullSelf},
}, {token = token})

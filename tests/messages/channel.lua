-- The two message events through the script channel, seen from a script handler: a message the
-- logic builds arrives as "game.message.fromlogic" typed with its class; a message sent back
-- through sendMessageFromClient arrives as "game.message.fromui" and is destroyed once, after
-- the handler ran. Run under the sanitizer build too.

local events = {}
XClient:sharedClient():registerScriptHandler(function(name, value)
  local event = {name = name, type = tolua.type(value), value = value}
  if value ~= nil and tolua.type(value) ~= "nil" then event.messageType = value.m_MessageType end
  if name == "game.message.fromlogic" and event.type == "PVEGameOverMessage" then
    event.isWin, event.kill = value.m_isWin, value.m_kill
  elseif name == "game.message.fromui" and event.type == "TokenMessage" then
    event.isPass, event.sender = value.m_IsPass, value.m_MessageSenderID
  end
  events[#events + 1] = event
  return 0
end)

local center = MessageCenter:create()
local recorder = zef.logic.TimeActionMessage:new(center)

-- built natively, sent at once
recorder:copyOver(true)
checkEquals(#events, 1)
checkEquals(events[1].name, "game.message.fromlogic")
checkEquals(events[1].type, "PVEGameOverMessage")
checkEquals(events[1].messageType, BaseMessage.PVE_GAME_OVER)
checkEquals(events[1].isWin, true)
checkEquals(events[1].kill, 0)
local over = events[1].value
checkEquals(over.m_isWin, true)  -- still alive: it belongs to the script side now

-- the script side gives it back: the center destroys it after the handler
center:sendMessageFromClient(over)
checkEquals(events[2].name, "game.message.fromui")
checkEquals(events[2].type, "PVEGameOverMessage")
checkError(function() return over.m_isWin end, "invalid")

-- the scene's turn token
local token = TokenMessage:create()
token.m_MessageType = BaseMessage.TOKEN_PASS
token.m_IsPass = true
token.m_MessageSenderID = 4
center:sendMessageFromClient(token)
checkEquals(#events, 3)
checkEquals(events[3].name, "game.message.fromui")
checkEquals(events[3].type, "TokenMessage")
checkEquals(events[3].isPass, true)
checkEquals(events[3].sender, 4)
checkError(function() return token.m_IsPass end, "invalid")
checkError(function() token:delete() end)  -- no second delete

-- no message at all
center:sendMessageFromClient(nil)
checkEquals(events[4].name, "game.message.fromui")
checkEquals(events[4].value, nil)

recorder:delete()
center:delete()
-- nil is refused; a handler that does nothing replaces the test's
XClient:sharedClient():registerScriptHandler(function() return 0 end)

-- Battle messages from the scripts' side: creation, constants, the turn token's end and the
-- recorder's frame counter. Run under the sanitizer build too: a second delete fails there.

-- a message made by a script has no type until the script gives it one
local m = BaseMessage:create()
checkEquals(m.m_MessageType, 0)
checkEquals(m.m_MessageSenderID, -1)
checkEquals(m.m_TimesTamp, -1)
checkEquals(m.m_BombId, -1)
checkEquals(m.m_isActivate, true)
checkEquals(m.m_isUIShowDefaultRight, false)
checkEquals(tolua.type(m), "BaseMessage")
checkEquals(BaseMessage.TIMELINE, 8)
checkEquals(BaseMessage.TOKEN_PASS, 9)
checkEquals(BaseMessage.NPC_TIMELINE, 38)
checkEquals(BaseMessage.ADD_REDUCE_BLOOD, 72)
checkEquals(TimeLineMessage.TL_BOMB, 1)
checkEquals(AttackedMessage.Attacked_Miss, 4)

local move = MoveMessage:create()
checkEquals(move.m_moveStep, 1)
local bomb = BombInfoMessage:create()
checkEquals(bomb.m_isCanDig, true)
checkEquals(bomb.m_motionType, 1)

-- a token the script deletes is gone: later uses fail instead of touching freed memory
local token = TokenMessage:create()
token.m_MessageType = BaseMessage.TOKEN_PASS
token:delete()
checkError(function() return token.m_IsPass end)

-- sendMessageFromClient takes the token over (no script handler here: the call logs and goes on)
local center = MessageCenter:create()
local passed = TokenMessage:create()
passed.m_MessageType = BaseMessage.TOKEN_PASS
passed.m_IsPass = true
testkit.startLogCapture()
center:sendMessageFromClient(passed)
local lines = testkit.stopLogCapture()
local saw = false
for _, line in ipairs(lines) do
  if line == "I got a message>>>>>>>>>" then saw = true end
end
check(saw, "the center logs the scene's message")
checkError(function() return passed.m_IsPass end)
center:sendMessageFromClient(nil)  -- nothing to destroy

-- the recorder's frame counter
local recorder = zef.logic.TimeActionMessage:new(center)
checkEquals(recorder:increaseFrameId(), 1)
checkEquals(recorder:getFrameId(), 1)
recorder:setFrameId(2.9)
checkEquals(recorder:getFrameId(), 2)
recorder:createNewLine(BaseMessage.NPC_TIMELINE, 5, 7)
checkEquals(recorder:getFrameId(), 0)
recorder:npcAttack(2, 7, 40, false)
checkEquals(recorder:getFrameId(), 1)
recorder:addBoold(2, 30)
recorder:die(2)
local filler = recorder:addTakeTimeLine()
checkEquals(filler.m_MessageType, BaseMessage.TAKE_TIME_LINE)
-- the line takes these over; it was never handed over, so it goes with them
for _, message in ipairs({filler, m, move, bomb}) do recorder:addMsg(message) end
recorder:delete()
checkError(function() return m.m_MessageType end)
center:delete()

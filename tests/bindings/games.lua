-- Games, the message center, the reporting interfaces and the recorder built from the scripts,
-- with the script channel answered here. Run under the sanitizer build too.
local cases = require("cases")
local argError, nullSelf = cases.argError, cases.nullSelf

local events = {}
XClient:sharedClient():registerScriptHandler(function(name, value)
  local event = {name = name, type = tolua.type(value), value = value}
  if tolua.type(value) == "TokenMessage" then
    event.sender, event.control, event.messageType = value.m_MessageSenderID, value.m_isControl, value.m_MessageType
  elseif tolua.type(value) == "TimeLineMessage" then
    event.count = 0
    for _ in pairs({}) do end
    event.lineType = value.m_MessageType
  end
  events[#events + 1] = event
  return 0
end)

local center = MessageCenter:create()
local game = PVPGame:new()
local env = {game = game, center = center}
cases.run({
  -- construction defaults
  {"game.m_wind", 0},
  {"game.m_gravity", -9.800000190734863},
  {"game.m_air", 1},
  {"game.max_count + game.current_count + game:getCurPlayerID() + game:getOwnerRid()", 0},
  -- no interfaces before initGame
  {"game:getAction()", nil},
  {"game:getTimeAction()", nil},
  {"tolua.type(game:getALLPlayer())", "Dictionary"},
  {"game:checkGameOver()", nil},
  {"game:isGameOver()", false},
  {"game:getControlPlayerById(1)", nil},
  {"game:initGame(1)", error = argError("initGame", 2, "number", "zef::logic::MapManager")},
  {"(function() game:setOwnerRid(7.9) return game:getOwnerRid() end)()", 7},
}, env)

game:setMessageCenter(center)
center:setGame(game)
checkEquals(game:initGame(nil), true)
local action = game:getAction()
checkEquals(tolua.type(action), "zef::logic::IAction")
game:timeActionStart()
checkEquals(game:getAction(), game:getTimeAction())
check(game:getAction() ~= action, "the recorder is not the immediate interface")
game:timeActionOver()
checkEquals(game:getAction(), action)

-- the immediate interface: a turn begin reaches the channel as a token
action:turnBegin(4, true)
checkEquals(#events, 1)
checkEquals(events[1].name, "game.message.fromlogic")
checkEquals(events[1].type, "TokenMessage")
checkEquals(events[1].sender, 4)
checkEquals(events[1].control, true)
checkEquals(events[1].messageType, BaseMessage.TOKEN_PASS)
tolua.cast(events[1].value, "TokenMessage"):delete()

cases.run({
  {"action:turnBegin(1)", error = argError("turnBegin", 3, "[no object]", "boolean")},
}, {action = action})

-- the recorder through the standard cast: a line recorded and submitted
local recorder = tolua.cast(game:getTimeAction(), "zef::logic::TimeActionMessage")
checkEquals(tolua.type(recorder), "zef::logic::TimeActionMessage")
checkEquals(recorder:getMessage(), nil)
recorder:createMessage()
local line = recorder:getMessage()
checkEquals(tolua.type(line), "TimeLineMessage")
checkEquals(line.m_MessageType, BaseMessage.TIMELINE)
checkEquals(recorder:getFrameId(), 0)
recorder:addBoold(2, 30)
recorder:updateFrame()
recorder:die(2)
local own = SimpleMessage:create()
own.m_TimesTamp = 40
recorder:addMsg(own)
checkEquals(own.m_TimesTamp, 40)  -- added as it is
local over = PVPGameOverMessage:create()
recorder:gameOverMsg(over)
checkEquals(over.m_TimesTamp, 1)
checkEquals(recorder:getFrameId(), 2)
recorder:addUniqueSkillMsg(2)
local sent = SimpleMessage:create()
recorder:sendMsg(sent)  -- at once, outside the line
checkEquals(events[#events].value, sent)
checkError(function() recorder:submit(nil) end, argError("submit", 2, "nil", "[no object]"))
recorder:npcSay(nil, true, nil)  -- no monster: nothing said
recorder:npcSay()
recorder:removMsg(nil)
local before = #events
recorder:submit()
checkEquals(#events, before + 1)
checkEquals(events[#events].type, "TimeLineMessage")
checkEquals(events[#events].value, line)
local filler = recorder:addTakeTimeLine()
checkEquals(filler.m_MessageType, BaseMessage.TAKE_TIME_LINE)

-- createNewLine and the frame counter
recorder:createNewLine(BaseMessage.NPC_TIMELINE, 5, 7)
local npcLine = recorder:getMessage()
checkEquals(npcLine.m_MessageType, BaseMessage.NPC_TIMELINE)
checkEquals(npcLine.m_TimesTamp, 5)
checkEquals(npcLine.m_MessageSenderID, 7)
checkEquals(recorder:increaseFrameId(), 1)
recorder:setFrameId(2.9)
checkEquals(recorder:getFrameId(), 2)
recorder:npcTimeWait(0.5)
recorder:npcSayDelay(7, "hello", 1.5)
recorder:npcAttack(2, 7, 40, false)
recorder:attackNpc(7, 2, 12, true, nil)
for _, merge in ipairs({"MergeBombBursts", "MergeBombBurstsWithFrame", "MergeBombTriadic",
                        "MergeBombBurstsAndTriadic", "MergeBombBurstsAndTriadicWithFrame",
                        "MergeTheFallDownMsg", "MergeTheMoveMsg"}) do
  recorder[merge](recorder)
end
recorder:WillDeleteLine()
recorder:die(3)
recorder:DeleteLine()

-- a recorder of its own, without a message center: what it would send is dropped with a log
local alone = zef.logic.TimeActionMessage(nil)
testkit.startLogCapture()
alone:copyOver(true)
alone:sendMsg(filler)
local lines = testkit.stopLogCapture()
check(#lines >= 2, "both drops are logged")
alone = nil
collectgarbage()
collectgarbage()

-- a collected record handed to a recorder's line is destroyed once, whichever goes first
for _, recorderFirst in ipairs({true, false}) do
  local r = zef.logic.TimeActionMessage:new(nil)
  r:createMessage()
  local wait = NPCTimeWaitMessage()
  r:addMsg(wait)
  if recorderFirst then
    r:delete()
    checkError(function() return wait.m_delay end, nullSelf)
    wait = nil
    collectgarbage()
  else
    wait = nil
    collectgarbage()
    collectgarbage()
    r:delete()
  end
end

-- PVE games
local pve = PVEGame()
cases.run({
  {"pve:isGameOver()", false},
  {"pve:getPlayerById(1)", nil},
  {"select('#', pve:killLving(nil, nil))", 0},
  {"pve.m_map", nil},
  {"pve.m_teamManager", nil},
  {"pve:initGame(nil)", true},
  {"tolua.type(pve:getAction())", "zef::logic::IAction"},
}, {pve = pve})

-- the game's recorder is the game's: a delete through the cast value leaves it
local frame = recorder:getFrameId()
recorder:delete()
checkEquals(recorder:getFrameId(), frame)

-- the game goes: its interfaces (values pointing into it) go with it
local timeAction = game:getTimeAction()
game:release()
checkError(function() timeAction:die(1) end, nullSelf)
checkError(function() action:die(1) end, nullSelf)
checkError(function() recorder:getFrameId() end, nullSelf)
checkError(function() return game.m_wind end, nullSelf)

-- the scene's token: deleted once, after the handler saw it
local token = TokenMessage:create()
token.m_MessageType = BaseMessage.TOKEN_PASS
center:sendMessageFromClient(token)
checkEquals(events[#events].name, "game.message.fromui")
checkError(function() return token.m_IsPass end, nullSelf)
center:msgToClinet(nil)

XClient:sharedClient():registerScriptHandler(function() return 0 end)
for _, m in ipairs({own, over, sent, filler, line}) do
  if tolua.type(m) ~= "nil" then pcall(function() tolua.cast(m, "TokenMessage"):delete() end) end
end
center:delete()
pve = nil
collectgarbage()
collectgarbage()

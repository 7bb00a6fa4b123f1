-- Every battle message class from the scripts: defaults of each field, the base fields of every
-- record, adders, containers copied between records, fixed texts, references, and the classes'
-- own creation and deletion. Run under the sanitizer build too.
local cases = require("cases")
local argError, assignError, nullSelf = cases.argError, cases.assignError, cases.nullSelf

local P0 = "point(0,0)"
local function show(v)
  if type(v) == "userdata" then
    local t = tolua.type(v)
    if t == "Point" then return "point(" .. v.x .. "," .. v.y .. ")" end
    if t == "Size" then return "size(" .. v.width .. "," .. v.height .. ")" end
    return t
  end
  return v
end

-- class = {field = default shown by `show`}; nil defaults are listed as "nil"
local defaults = {
  BaseMessage = {},
  ShowTwoTeamMessage = {m_vecShowPlayerId = "vector<int>"},
  UsePropsStatusMessage = {m_nUsePropsId = -1, m_nEnergy = 0, m_nMaxEnergy = 0, m_szCannotUsePorps = ""},
  SimpleMessage = {m_Value = 0},
  TokenMessage = {m_IsPass = false, m_isControl = false, m_isNpc = false},
  MoveMessage = {m_IsRight = false, m_Angle = 0, m_NewPoint = P0, m_keepTime = 0, m_moveStep = 1, m_currentAp = 0, m_maxAp = 0},
  NpcMoveMessage = {m_moveAnim = "", m_moveStep = 1, m_NewPoint = P0},
  SayMessage = {msg = ""},
  NPCSayMessage = {msg = "", m_motion = "", m_delay = 0},
  NPCTimeWaitMessage = {m_delay = 0},
  FallMessage = {m_isDead = false, m_msg = "nil", m_moveStep = 1, m_NewPoint = P0},
  ShootMessage = {m_type = 0, m_Angle = 0, m_Power = 0, m_ShootPoint = P0},
  AddPlayerMessage = {m_Point = P0, m_Angle = 0, m_PlayerIndex = 0, m_isMian = false, m_Team = 0, m_userName = "", m_userUnion = "", m_nLevel = 1, m_isRight = false, m_isBoy = true, m_szWearingAvatar = ""},
  RemovePlayerMessage = {m_PlayerIndex = 0},
  TimeLineMessage = {m_kind = 0, m_MessageList = "list<BaseMessage*>"},
  BombPointMessage = {m_Track = P0, m_craterId = 0, m_explodeID = 0},
  BombInfoMessage = {m_bomdResourceId = 0, m_pos = P0, m_craterID = 0, m_granuleID = 0, m_explodeID = 0, m_threwID = 0, m_isRotate = false, m_isCanDig = true, m_angle = 0, m_bombCount = 0, m_ExplodeVoice = "nil", m_LaunchVoice = "nil", m_isRight = false, m_motionType = 1},
  PVPGameOverMessage = {m_isWin = false},
  PVEGameOverMessage = {m_isWin = false, m_kill = 0},
  AttackedMessage = {m_PlayerId = 0, m_isNPC = false, m_AttackType = 0, m_Value = 0, m_bomdResourceId = 0},
  NpcAttackedMessage = {m_AttackType = 0, m_attackAnim = "", m_attackEffect = "", m_effectDelay = 0, m_boxid = 0, m_boxX = 0, m_boxY = 0, m_isBloodEffect = true},
  UpdatePlayerInfoMessage = {m_CurrentPower = 0, m_MaxHP = 0, m_CurrentHP = 0, m_Point = P0, m_IsRight = false, m_Angle = 0, m_energy = 0, m_maxEnergy = 0, m_armsMinAngle = 0, m_armsMaxAngle = 0, m_attackDamage = 0, m_showState = 2},
  CreateNPC = {m_npcId = 0, m_postion = P0},
  BufferMessageAddBlood = {m_isAddAll = false, m_value = 0, m_times = 0, m_playerIds = "list<int>"},
  BufferMessageAttackGain = {m_gain = 0},
  BufferMessageAttackRoundAdd = {m_roundAdd = 0, m_attackGain = "nil"},
  BufferMessageCloaking = {m_isCloakingAll = false, m_times = 0, m_teamID = 0},
  BufferMessageFrozen = {m_isFrozen = false},
  BufferMessageIce = {m_isFrozen = false},
  BufferGuidelineMessage = {m_points = "list<Point>", m_power = 0, m_angle = 0},
  RemoveEffectMessage = {m_targetMessageType = 0},
  CreateNPCMessage = {m_NpcFile = "nil", m_BornAnim = "nil", m_NPCNumber = 0, m_MaxHP = 0, m_CurrentHP = 0, m_Point = P0, m_IsRight = false, m_Team = 0, m_DisplayHead = false, m_isNullAi = false, m_afterBorn = "nil", m_hotSize = "size(0,0)"},
  NPCAnimationMsg = {m_action = "nil", m_TimesMessage = "nil", x = 0, y = 0, m_animation = ""},
  NPCFallMessage = {m_TimesMessage = "nil", m_IsRight = false, m_NewPoint = P0, m_keepTime = 0},
  UpdateNPCInfoMsg = {m_maxBlood = 0, m_currentBlood = 0, m_showState = 2},
  UpdateCopyInfo = {m_arrWinContent = "nil", m_arrLoseContent = "nil", m_arrUpdateContents = "nil"},
  CameraMoveInfo = {m_livingId = 0, m_x = 0, m_y = 0, m_time = 0},
  UpdateBoxInfo = {m_uType = 0, m_bId = 0, m_bItemPid = 0, m_x = 0, m_y = 0},
  OpeningAnimation = {m_sx = 0, m_sy = 0, m_dis = 0},
  NpcTimeLineActivate = {m_activateAll = true},
  BloodEffect = {},
}

local made = {}
local count = 0
for class, fields in pairs(defaults) do
  count = count + 1
  local m = _G[class]:create()
  made[#made + 1] = m
  checkEquals(tolua.type(m), class)
  local base = {m_MessageType = 0, m_MessageSenderID = -1, m_TimesTamp = -1, m_BombId = -1, m_isActivate = true, m_isUIShowDefaultRight = false}
  for field, value in pairs(base) do checkEquals(m[field], value, class .. "." .. field) end
  for field, value in pairs(fields) do
    local got = show(m[field])
    if got == nil then got = "nil" end
    checkEquals(got, value, class .. "." .. field)
  end
end
checkEquals(count, 41)

local env = {}
cases.run({
  -- unsigned enums, int truncation, bool fields refuse numbers
  {"(function() local m = BaseMessage:create() m.m_MessageType = -1 local v = m.m_MessageType m.m_TimesTamp = 2.9 local t = m.m_TimesTamp m.m_BombId = -2.9 return v .. ',' .. t .. ',' .. m.m_BombId end)()", "4294967295,2,-2"},
  {"(function() local m = BaseMessage:create() m.m_isActivate = 1 end)()", error = assignError("number", "boolean")},
  {"(function() local m = BaseMessage:create() m.m_isActivate = nil return m.m_isActivate end)()", false},
  {"(function() local m = ShootMessage:create() m.m_Angle = 2.7 m.m_Power = 2.7 return m.m_Angle .. ',' .. string.format('%.6f', m.m_Power) end)()", "2,2.700000"},
  -- texts: numbers as text, nil as empty
  {"(function() local m = SayMessage:create() m.msg = 12 local a = m.msg m.msg = nil return a .. '|' .. m.msg end)()", "12|"},
  -- fixed texts: nil when absent, set through the setters only
  {"(function() local m = BombInfoMessage:create() m.m_ExplodeVoice = 'x' end)()", error = assignError("string", "read-only")},
  {"(function() local m = CreateNPCMessage:create() m:setNpcFile('npc' .. 7) m:setBornAnim('born') collectgarbage() collectgarbage() local t = m.m_NpcFile .. m.m_BornAnim m:setNpcFile(nil) return t .. tostring(m.m_NpcFile) end)()", "npc7bornnil"},
  {"CreateNPCMessage:create():setNpcFile(5, 6)", error = argError("setNpcFile", 3, "number", "[no object]")},
  {"CreateNPCMessage:create():setAfterBorn(BaseMessage:create())", error = argError("setAfterBorn", 2, "BaseMessage", "TimeLineMessage")},
  {"CreateNPCMessage:create():addAction({})", error = argError("addAction", 2, "table", "string")},
  {"CreateNPCMessage:create():setName(true)", error = argError("setName", 2, "boolean", "string")},
  -- points live inside their record
  {"(function() local m = MoveMessage:create() local p = m.m_NewPoint p.x = 5 m.m_NewPoint = engine.Point(1, 2) return p.x .. m.m_NewPoint.y end)()", "12"},
  {"(function() local m = CreateNPCMessage:create() m.m_hotSize = engine.Size(3, 4) return m.m_hotSize.width * m.m_hotSize.height end)()", 12},
  -- references: nil clears, read back as the same record
  {"(function() local f = FallMessage:create() local u = UpdatePlayerInfoMessage:create() f.m_msg = u local same = f.m_msg == u f.m_msg = nil return tostring(same) .. tostring(f.m_msg) end)()", "truenil"},
  {"(function() local r = BufferMessageAttackRoundAdd:create() r.m_attackGain = BufferMessageAttackRoundAdd:create() end)()", error = assignError("BufferMessageAttackRoundAdd", "BufferMessageAttackGain")},
  {"(function() local r = BufferMessageAttackRoundAdd:create() local g = BufferMessageAttackGain:create() r.m_attackGain = g return r.m_attackGain == g end)()", true},
  {"(function() local f = BufferMessageFrozen:create() local ice = BufferMessageIce:create() local m = BufferMessageAttackRoundAdd:create() m.m_attackGain = ice end)()", error = assignError("BufferMessageIce", "BufferMessageAttackGain")},
  {"(function() local u = UpdateCopyInfo:create() local a = engine.Array:create() u.m_arrWinContent = a return u.m_arrWinContent == a end)()", true},
  {"(function() local u = UpdateCopyInfo:create() u.m_arrWinContent = engine.Dictionary:create() end)()", error = assignError("Dictionary", "Array")},
  -- adders
  {"(function() local m = NpcAttackedMessage:create() m:attackLivingAdd(1.9) m:damagesAdd(2) m:isNPCsAdd(0) return 1 end)()", 1},
  {"NpcAttackedMessage:create():isCritsgAdd(true)", error = argError("isCritsgAdd", 2, "boolean", "number")},
  {"NpcAttackedMessage:create():damagesAdd()", error = argError("damagesAdd", 2, "[no object]", "number")},
  {"ShowTwoTeamMessage:create():addShowPlayerId('x')", error = argError("addShowPlayerId", 2, "string", "number")},
  {"UpdateBoxInfo:create():addBoxNode(engine.Array:create())", error = argError("addBoxNode", 2, "Array", "Node")},
  {"OpeningAnimation:create():addName({})", error = argError("addName", 2, "table", "string")},
  {"BloodEffect:create():addEffect(1)", error = argError("addEffect", 3, "[no object]", "number")},
  {"NpcTimeLineActivate:create():addTimeLine('a')", error = argError("addTimeLine", 2, "string", "number")},
  -- the information dictionary: one engine value, the same every time
  {"(function() local u = UpdatePlayerInfoMessage:create() local d = u:getInfoDic() local same = d == u:getInfoDic() and tolua.type(d) == 'Dictionary' and d:count() == 0 u:delete() return same end)()", true},
  -- a game-over record of either kind passes as the other
  {"(function() local l = TimeLineMessage:create() local m = PVEGameOverMessage:create() l:add(m) m.m_isWin = true return m.m_isWin and tolua.type(l) end)()", "TimeLineMessage"},
}, env)

-- the engine containers the records own, seen through native-side tests of their contents:
-- here, copies between records of the same container type
local team = ShowTwoTeamMessage:create()
team:addShowPlayerId(3)
team:addShowPlayerId(1)
team:addShowPlayerId(3)
local other = ShowTwoTeamMessage:create()
other.m_vecShowPlayerId = team.m_vecShowPlayerId
checkError(function() other.m_vecShowPlayerId = BufferMessageAddBlood:create().m_playerIds end,
           assignError("list<int>", "vector<int>"))
checkError(function() other.m_vecShowPlayerId = nil end, assignError("nil", "value"))
local blood = BufferMessageAddBlood:create()
blood.m_playerIds = BufferMessageAddBlood:create().m_playerIds
local guide = BufferGuidelineMessage:create()
guide.m_points = BufferGuidelineMessage:create().m_points

-- timeline lists: add keeps order (no sorting), remove takes every entry, copies share records
local line = TimeLineMessage:create()
local stamps = {}
for _, stamp in ipairs({5, 3, 4}) do
  local m = BaseMessage:create()
  m.m_TimesTamp = stamp
  line:add(m)
  stamps[#stamps + 1] = m
end
line:add(stamps[1])
line:remove(stamps[1])
line:remove(BaseMessage:create())
line:remove(nil)
local copy = TimeLineMessage:create()
copy.m_MessageList = line.m_MessageList
line:add(nil)  -- refused: a line never lists a null record

-- a value inside a record goes with it
local record = MoveMessage:create()
local inside = record.m_NewPoint
local list = copy.m_MessageList
local dead = TokenMessage:create()
tolua.cast(record, "TokenMessage"):delete()
checkError(function() return inside.x end, "invalid 'self'")
tolua.cast(copy, "TokenMessage"):delete()  -- (the cast re-tags the value)
checkError(function() return copy.m_MessageType end, nullSelf)
local fresh = TimeLineMessage:create()
checkError(function() fresh.m_MessageList = list end, "argument #2 is a destroyed object")

-- a token deleted and then collected is freed once (values from create have no collector)
dead:delete()
dead = nil
collectgarbage()
collectgarbage()

-- NPCTimeWaitMessage: new (the caller owns), new_local and the call form (the collector does)
local kept = NPCTimeWaitMessage:new()
checkEquals(kept.m_delay, 0)
checkEquals(NPCTimeWaitMessage:new_local().m_delay, 0)
local collected = NPCTimeWaitMessage()
collected.m_MessageType = BaseMessage.NPC_TIME_WAIT
checkError(function() NPCTimeWaitMessage(1) end, argError("new", 2, "number", "[no object]"))
collected = nil
collectgarbage()
collectgarbage()

-- the scene's answer takes over a collected record only once
local center = MessageCenter:create()
local handed = NPCTimeWaitMessage()
center:sendMessageFromClient(handed)
checkError(function() return handed.m_delay end, nullSelf)
handed = nil
collectgarbage()
collectgarbage()
center:delete()

-- records made here are freed here (the sanitizer's leak check)
for _, list in ipairs({made, stamps}) do
  for _, m in ipairs(list) do tolua.cast(m, "TokenMessage"):delete() end
end
for _, m in ipairs({team, other, blood, guide, line, kept, fresh}) do tolua.cast(m, "TokenMessage"):delete() end

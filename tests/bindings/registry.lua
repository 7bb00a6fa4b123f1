-- What each battle class registers: its functions (one key per name; overloads share a key),
-- variables and constants, against the lists of the class tables, and the module's layout.
local function own(class)
  local functions, variables, constants = {}, {}, 0
  for key, value in pairs(class) do
    if type(key) == "string" and type(value) == "function" and not key:find("^__") and
       (not key:find("^%.") or key == ".call") then
      functions[key] = true
    elseif type(value) == "number" then
      constants = constants + 1
    end
  end
  for key in pairs(rawget(class, ".get") or {}) do variables[key] = true end
  return functions, variables, constants
end

local function names(text)
  local set, n = {}, 0
  for name in text:gmatch("%S+") do
    if not set[name] then n = n + 1 end
    set[name] = true
  end
  return set, n
end

local function same(label, got, expected)
  for name in pairs(expected) do check(got[name], label .. ": " .. name .. " is missing") end
  for name in pairs(got) do check(expected[name], label .. ": " .. name .. " is not expected") end
end

local ctor = "new new_local .call "
local create = "create "
local classes = {
  {"zef.logic.MapInfo", zef.logic.MapInfo, "", "m_layer1 m_layer1Digable m_layer2 m_layer2Digable", 0},
  {"zef.logic.Map", zef.logic.Map, "getBound create setMoveEvent init isEmpty isOutMap canMove isRectangleEmpty dig adjustLivingAngle moveWithAngle fallDown move print moveWithMoveEvent", "", 0},
  {"zef.logic.event.MoveEvent", zef.logic.event.MoveEvent, "livingMove fallDown " .. ctor .. "delete setScriptHander", "", 0},
  {"zef.Physics", zef.Physics, "setXY getPoint getX getY setRect setDamageRect setRectBomb setAngle getBound getBound1 collidedByObj", "m_rect m_damageRect m_rectBomb x y m_isMoving m_angle m_isLiving", 0},
  {"zef.Living", zef.Living, [[getId setId getMaxBlood setMaxBlood getCurrentBlood setCurrentBlood
    getTeamNumber setTeamNumber getTeamQuene setTeamQuene getDirection setDirection getGrade setGrade
    getExperience setExperience getTurnNumber setTurnNumber getForzenTime setForzenTime getHideTime
    setHideTime getDelay setDelay getFixedDelay setFixedDelay getBamage setBamage getGuard setGuard
    getAttack setAttack getDefence setDefence getAgility setAgility getLucky setLucky getLivingName
    setLivingName getIgnoreArmor setIgnoreArmor getControlable setControlable getFrozenable
    setFrozenable getAnger setAnger getMaxAnger setMaxAnger getEnergy setEnergy getMaxEnergy
    setMaxEnergy getArmsMinAngle setArmsMinAngle getArmsMaxAngle setArmsMaxAngle getDamageRate
    setDamageRate getNetCrit setNetCrit setNetHurt getNetHurt getIsBoy setIsBoy getIsBeAttackFall
    setIsBeAttackFall getIsControlPlayer setIsControlPlayer getIsMoveNeedAp setIsMoveNeedAp
    getCritRate setCritRate getDodge setDodge getCurRunBomb setCurRunBomb getAtkDamage setAtkDamage
    takeDamage getAvatarHead setAvatarHead setAvatarGaryHead getAvatarGaryHead getAvatarLeftTop
    setAvatarLeftTop getLivingUnion setLivingUnion getLivingLevel setLivingLevel
    getAvatarHideData setAvatarHideData createOwnerLivingAvatar setAction getAction setMoveHandler
    getKind setKind hurt fall initLivingData livingMove resetEnergy reset clearDamageList
    addDamageList clearVecTridaicFireSeq addVecTridaicFireSeq clearFirePoints addFirePoint
    setFireAngleOffset]], "m_bombInfo __logic__event__MoveEvent__", 4},
  {"zef.BombObject", zef.BombObject, [[setMap getMap setTeamManager setOwner getOwner setId getId setGame
    getGame setBombState setBombInfo getBombInfo setSpeedXY setXY updateForceFactor setForceAngle
    getNextPointByX getNextPointByY computeNextPoint collidedObjects startMoving stopMoving moveTo bomb
    outSide makeDamage prepare getDamageRate setDamageRate getStartRunningOffsetPos
    getPlayerStartRunningOffsetPos getNeedDetectionPos]], "m_state", 3},
  {"zef.Prop", zef.Prop, ctor, "m_kind m_takeEnergy m_keepTime m_value m_delay m_propId", 9},
  {"zef.Player", zef.Player, [[getIsLocked setIsLocked getIsGuide setIsGuide getAiClac addSpecialBomb
    getSpecialBombs getBombFlyInfo getBombIceInfo setAutoAim setTeamManager addAnger initProps
    getPropByIndex getBombType hurt takeDamage useProps collideObjects moveToRight pass move fallDown
    attack setMap useSkill queryState addBlood reduceBlood setGame die fire fire2 loadBombInfo turnBegin
    UpdatePlayerInfo createLivingAvatar createLivingAvatar2 createOneBomb CreateTridaicBomb
    IsCanUseTheProps reset checkThePropsStatus initOneTimesProps getBombFireType initLivingData
    getPlayerInfo getCurrentUserBombInfo create]], "m_assistantInfo m_aimAngle m_shootAngle m_shootMinAngle m_shootMaxAngle", 4},
  {"zef.NetPlayer", zef.NetPlayer, "moveToRight move fallDown NetPlayerUserProps hurt ScheduleMove PlayerStartMove " .. create .. ctor, "m_MoveQuene m_isRun", 0},
  {"zef.SimpleBomb", zef.SimpleBomb, "bomb startMoving makeDamage outSide setBombInfo", "", 0},
  {"zef.BombInfo", zef.BombInfo, [[getBombResourceId getPath getGravityFactor getWindFactor getAirFactor
    getMass getThrewID getExplodeID getCraterID getGranuleID getHurt getHurtRadius setHurtRadius
    getGravity getBombQuantity getBombType getDelay getLaunchVoice getExplodeVoice getIsCrater
    getIsRotate getisCanDig setisCanDig getCraterTile getOffsetLeft getOffsetRight getMotionType]] .. " " .. ctor, "", 0},
  {"Monster", Monster, [[getMonsterFile setMonsterFile getMoveAnim setMoveAnim getBornAnim setBornAnim
    getDeadAnim setDeadAnim getAttackAnim setAttackAnim getBeAttackedAnim setBeAttackedAnim getStopAnim
    setStopAnim setAttackEffectAnim getAttackEffectAnim getCanFall setCanFall getBloodState
    setBloodState getMoveMaxDis setMoveMaxDis getMoveMinDis setMoveMinDis setMap setMonsterKind
    calcDelay move attack fallDown changeDir moveToRight fall collideObjects fire pass hurt takeDamage
    turnBegin UpdatePlayerInfo setGame executeAction stop moveTo init addBehaviour addBehaviourEvents
    setMoveAction setAttackAction addActionId calcHurt thinking create]], "", 0},
  {"zef.AIPlayer", zef.AIPlayer, ctor .. "thinking moveToRight move fallDown shoot cleanMsg fire faceTheEnemy hurt initLivingData", "__AIBrain__ __ThreadBase__", 0},
  {"zef.logic.NPCBomb", zef.logic.NPCBomb, ctor .. "setCollisionArr bomb startMoving makeDamage makeNetDamage setNetDamage outSide setBombInfo firePrepare reset setBombPoint", "", 0},
  {"zef.logic.Blowfly", zef.logic.Blowfly, ctor .. "delete create startMove", "", 0},
  {"zef.logic.ai.AutoAim", zef.logic.ai.AutoAim, [[getStartAngle setStartAngle getEndAngle setEndAngle
    setGame setMap setWeaponInfo setAngle clacAngle moveToChangleAngle moveToFitDistance
    findFitPowerWithAngleByLua findFitAngleAndPower findFitPowerWithAngle clacRoute clacOneFly
    getVectorPositionalRelationship]] .. " " .. ctor, "", 0},
  {"Attack", Attack, "setAimPlayer setOwner setAttackDis doSomething " .. ctor, "", 0},
  {"RomoteAttack", RomoteAttack, ctor .. "setAim doSomething", "", 0},
  {"ShortAttack", ShortAttack, ctor .. "doSomething", "", 0},
  {"Move", Move, "setMoveToDis setMoveDis setAimPos setDirection doSomething setOwner " .. ctor, "playerId animationId minPos_x maxPos_x minDis MaxDis moveDis attackDis direction aimPos", 0},
  {"zef.Rectangle", zef.Rectangle, ctor .. "setRect getMinX getMidX getMaxX getMinY getMidY getMaxY equals containsPoint intersectsRect offset intersect ccpSegmentIntersectWithRect", "x y width height", 0},
  {"BaseMessage", BaseMessage, create, "m_MessageType m_MessageSenderID m_TimesTamp m_BombId m_isUIShowDefaultRight m_isActivate", 69},
  {"SimpleMessage", SimpleMessage, create, "m_Value", 0},
  {"TokenMessage", TokenMessage, create .. "delete", "m_IsPass m_isControl m_isNpc", 0},
  {"TimeLineMessage", TimeLineMessage, create .. "add remove", "m_kind m_MessageList", 2},
  {"ShowTwoTeamMessage", ShowTwoTeamMessage, create .. "addShowPlayerId", "m_vecShowPlayerId", 0},
  {"ShootMessage", ShootMessage, create, "m_type m_Angle m_Power m_ShootPoint", 3},
  {"AttackedMessage", AttackedMessage, create, "m_PlayerId m_isNPC m_AttackType m_Value m_bomdResourceId", 5},
  {"NpcAttackedMessage", NpcAttackedMessage, create .. "attackLivingAdd damagesAdd isCritsgAdd isNPCsAdd", "m_attackAnim m_attackEffect m_effectDelay m_boxid m_boxX m_boxY m_isBloodEffect", 0},
  {"UpdatePlayerInfoMessage", UpdatePlayerInfoMessage, create .. "getInfoDic delete", "m_CurrentPower m_MaxHP m_CurrentHP m_Point m_IsRight m_Angle m_energy m_maxEnergy m_armsMinAngle m_armsMaxAngle m_attackDamage m_showState", 0},
  {"UpdateNPCInfoMsg", UpdateNPCInfoMsg, create, "m_maxBlood m_currentBlood", 0},
  {"BombInfoMessage", BombInfoMessage, create, "m_bomdResourceId m_pos m_craterID m_granuleID m_explodeID m_threwID m_isRotate m_isCanDig m_angle m_bombCount m_ExplodeVoice m_LaunchVoice m_isRight m_motionType", 0},
  {"CreateNPCMessage", CreateNPCMessage, create .. "setBornAnim addAction setNpcFile setAfterBorn setName", "m_NpcFile m_BornAnim m_NPCNumber m_MaxHP m_CurrentHP m_Point m_IsRight m_Team m_DisplayHead m_isNullAi m_afterBorn m_hotSize", 0},
  {"NPCTimeWaitMessage", NPCTimeWaitMessage, ctor .. create, "m_delay", 0},
  {"UpdateBoxInfo", UpdateBoxInfo, create .. "addBoxNode", "m_uType m_bId m_bItemPid m_x m_y", 0},
  {"OpeningAnimation", OpeningAnimation, create .. "addName", "m_sx m_sy m_dis", 0},
  {"NpcTimeLineActivate", NpcTimeLineActivate, create .. "addTimeLine", "m_activateAll", 0},
  {"BloodEffect", BloodEffect, create .. "addEffect", "", 0},
  {"MessageCenter", MessageCenter, create .. ctor .. "delete setGame sendMessageFromClient msgToClinet", "", 0},
  {"zef.logic.IAction", zef.logic.IAction, "addBoold makeDamage createBomb bombMove bombBomb bombOutSide fallDown die livingMove sendMsg turnBegin stopMove gameOverMsg updatePlayerInfo UsePropsStatusMsg fallDownAndGameOver", "", 0},
  {"zef.logic.TimeActionMessage", zef.logic.TimeActionMessage, [[getFrameId setFrameId increaseFrameId
    WillDeleteLine DeleteLine createMessage createMessageWithType updateFrame addUniqueSkillMsg addMsg
    addBoold makeDamage createBomb bombMove bombBomb npcBombBomb bombOutSide fallDown die livingMove
    addTakeTimeLine updatePlayerInfo gameOverMsg turnBegin stopMove sendMsg createNPCBomb addNPC
    npcChangeDir npcMove npcFallDown npcSay SummonNpc npcAttack attackNpc UsePropsStatusMsg
    npcShortAttack npcTimeWait npcSayDelay copyOver createNewLine submit removMsg npcStop npcDeath
    updateNpcInfo getMessage new new_local .call delete MergeBombBursts MergeBombBurstsWithFrame
    MergeBombTriadic MergeBombBurstsAndTriadic MergeBombBurstsAndTriadicWithFrame MergeTheFallDownMsg
    MergeTheMoveMsg]], "", 0},
  {"AbstractGame", AbstractGame, "getAction getTimeAction setMessageCenter getOwnerRid setOwnerRid timeActionStart timeActionOver", "m_wind m_gravity m_air max_count current_count", 0},
  {"PVEGame", PVEGame, "initGame startGame exitGame updateAllLivingInfo killLving isGameOver setPlayerInfo onNewRound getPlayerById " .. ctor, "m_map m_teamManager", 0},
  {"PVPGame", PVPGame, ctor .. "initGame startGame exitGame updateAllLivingInfo getControlPlayerById killLving isGameOver checkGameOver setPlayerInfo onNewRound allPlayerAddPlayer getALLPlayer setCurPlayerID getCurPlayerID", "m_map", 0},
}
for _, entry in ipairs(classes) do
  local label, class, functions, variables, constants = unpack(entry)
  check(class ~= nil, label .. " is registered")
  local gotF, gotV, gotC = own(class)
  same(label .. " functions", gotF, (names(functions)))
  same(label .. " variables", gotV, (names(variables)))
  checkEquals(gotC, constants, label .. " constants")
end

-- the module's layout: nested tables, second names without classes, the opener's tables
checkEquals(tolua.type(zef.logic.ai), "table")
checkEquals(zef.logic.GameLogicProtocol, nil)
checkEquals(rawget(_G, "Living"), nil)
checkEquals(rawget(_G, "Behaviour"), nil)
checkEquals(rawget(_G, "BehaviourEvent"), nil)
checkEquals(zef.logic.ai.kMoveFalse, 2)

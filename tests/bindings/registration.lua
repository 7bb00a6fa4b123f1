-- The classes in the generated open function (arg[1], tolua_Velmor.cpp): the module's whole
-- class order with each class's members in their order, and for the battle classes their native
-- type name, base, collector and the number of functions (overloads, new, new_local, the call
-- form and delete counted one each), variables and constants each registers, as the classes'
-- tables give them; the type names the module declares; every constant of the module with its
-- table and value.

local source = assert(arg[1], "usage: registration.lua tolua_Velmor.cpp")
local entries, declared = dofile("../support/registration_entries.lua")(source)

-- place in the module, Lua path, type, base, collector, functions, variables, constants (the
-- classes of the earlier battle bindings by place, type and base only)
local expected = {
  {14, "zef.logic.MapInfo", "zef::logic::MapInfo", ""},
  {15, "zef.logic.Map", "zef::logic::Map", "Ref"},
  {16, "zef.logic.event.MoveEvent", "zef::logic::event::MoveEvent", ""},
  {17, "zef.Physics", "zef::Physics", "Node"},
  {18, "zef.Living", "zef::Living", "zef::Physics"},
  {19, "zef.BombObject", "zef::BombObject", "zef::Physics", false, 33, 1, 3},
  {20, "zef.Prop", "zef::Prop", "", true, 3, 6, 9},
  {21, "zef.Player", "zef::Player", "zef::Living", false, 49, 5, 4},
  {22, "zef.NetPlayer", "zef::NetPlayer", "zef::Player", true, 12, 2, 0},
  {23, "zef.SimpleBomb", "zef::SimpleBomb", "zef::BombObject", false, 5, 0, 0},
  {24, "zef.BombInfo", "zef::BombInfo", "Ref", true, 30, 0, 0},
  {25, "Monster", "Monster", "zef::Living", false, 53, 0, 0},
  {26, "zef.Rectangle", "zef::Rectangle", ""},
  {27, "zef.AIPlayer", "zef::AIPlayer", "zef::Player", true, 13, 2, 0},
  {28, "zef.logic.NPCBomb", "zef::logic::NPCBomb", "zef::BombObject", true, 14, 0, 0},
  {29, "zef.logic.Blowfly", "zef::logic::Blowfly", "zef::BombObject", true, 6, 0, 0},
  {77, "zef.logic.ai.AutoAim", "zef::logic::ai::AutoAim", "", true, 21, 0, 0},
  {83, "Attack", "Attack", "Behaviour", true, 7, 0, 0},
  {84, "RomoteAttack", "RomoteAttack", "Attack", true, 5, 0, 0},
  {85, "ShortAttack", "ShortAttack", "Attack", true, 4, 0, 0},
  {86, "Move", "Move", "Behaviour", true, 9, 10, 0},
}

-- the module's whole class order, with each class's members (functions, variables and
-- constants by their Lua names, a name registered twice standing twice) in their order, as the
-- Parts' tables give them: one row per place, 1 to 126
local order = {
  {"XClient", "sharedClient game_connect game_disConnect game_send setReconnect" ..
   " registerScriptHandler executeScriptHandler setHasLoginOneTime getHasLoginOneTime"},
  {"XDevice", "deviceId"},
  {"zef.codec.MD5", "md5 sum md5 md5 sum md5"},
  {"CBase64", "new new_local .call Encode Encode Decode"},
  {"HttpClient", "getInstance destroyInstance send setTimeoutForConnect getTimeoutForConnect" ..
   " setTimeoutForRead getTimeoutForRead"},
  {"HttpRequest", "kHttpGet kHttpPost kHttpUnknown setRequestType getRequestType setUrl getUrl" ..
   " setRequestData getRequestDataSize setTag getTag addHeader"},
  {"HttpResponse", "getHttpRequest isSucceed getResponseCode getErrorBuffer"},
  {"XHttpRequest", "new new_local .call create delete setResponseCallback getCurrentPos" ..
   " setCurrentPos getFileSize setFileSize setSaveTo getSaveTo uncompressTo getReqId"},
  {"XHttpResponse", "getResponseData getResponseDataSize getResponseUserdata"},
  {"XHttpClient", "getInstance destroyInstance send cleanupRequest setTimeoutForConnect" ..
   " setLimitSpeed getTimeoutForConnect setStop setTimeoutForRead getTimeoutForRead" ..
   " dispatchResponseCallbacks"},
  {"XNetwork", "isLocalWiFiAvailable isInternetConnectionAvailable isHostNameReachable" ..
   " getInternetConnectionStatus"},
  {"ThreadBase", "new new_local .call LaunchThread ThreadRunning WaitThread SignalThreadDead"},
  {"qv.CQVCurl", "delete instance purge init verifyUrl curl_download curl_get curl_post" ..
   " uncompressTo stop isStop setSpeed isChangeSpeed setTimeout update copyFile removeDirectory"},
  {"zef.logic.MapInfo", "m_layer1 m_layer1Digable m_layer2 m_layer2Digable"},
  {"zef.logic.Map", "getBound create setMoveEvent init init isEmpty isOutMap canMove" ..
   " isRectangleEmpty dig dig adjustLivingAngle moveWithAngle fallDown move print" ..
   " moveWithMoveEvent"},
  {"zef.logic.event.MoveEvent", "livingMove fallDown new new_local .call delete setScriptHander"},
  {"zef.Physics", "m_rect m_damageRect m_rectBomb x y m_isMoving m_angle m_isLiving setXY" ..
   " getPoint getX getY setRect setRect setDamageRect setDamageRect setRectBomb setRectBomb" ..
   " setAngle getBound getBound1 collidedByObj"},
  {"zef.Living", "getId setId getMaxBlood setMaxBlood getCurrentBlood setCurrentBlood" ..
   " getTeamNumber setTeamNumber getTeamQuene setTeamQuene getDirection setDirection getGrade" ..
   " setGrade getExperience setExperience getTurnNumber setTurnNumber getForzenTime setForzenTime" ..
   " getHideTime setHideTime getDelay setDelay getFixedDelay setFixedDelay getBamage setBamage" ..
   " getGuard setGuard getAttack setAttack getDefence setDefence getAgility setAgility getLucky" ..
   " setLucky getLivingName setLivingName getIgnoreArmor setIgnoreArmor getControlable" ..
   " setControlable getFrozenable setFrozenable getAnger setAnger getMaxAnger setMaxAnger" ..
   " getEnergy setEnergy getMaxEnergy setMaxEnergy getArmsMinAngle setArmsMinAngle getArmsMaxAngle" ..
   " setArmsMaxAngle getDamageRate setDamageRate getNetCrit setNetCrit setNetHurt getNetHurt" ..
   " getIsBoy setIsBoy getIsBeAttackFall setIsBeAttackFall getIsControlPlayer setIsControlPlayer" ..
   " getIsMoveNeedAp setIsMoveNeedAp getCritRate setCritRate getDodge setDodge getCurRunBomb" ..
   " setCurRunBomb getAtkDamage setAtkDamage takeDamage getAvatarHead setAvatarHead" ..
   " setAvatarGaryHead getAvatarGaryHead getAvatarLeftTop setAvatarLeftTop getLivingName" ..
   " setLivingName getLivingUnion setLivingUnion getLivingLevel setLivingLevel getAvatarHideData" ..
   " setAvatarHideData createOwnerLivingAvatar setAction getAction setMoveHandler Loc_Player" ..
   " Net_Player AI_Player Enemy_Npc m_bombInfo getKind setKind hurt fall initLivingData livingMove" ..
   " resetEnergy reset clearDamageList addDamageList clearVecTridaicFireSeq addVecTridaicFireSeq" ..
   " clearFirePoints addFirePoint setFireAngleOffset __logic__event__MoveEvent__"},
  {"zef.BombObject", "Bomb_Move Bomb_Outside Bomb_Bomb setMap getMap setTeamManager setOwner" ..
   " getOwner setId getId setGame getGame setBombState setBombInfo getBombInfo setSpeedXY setXY" ..
   " updateForceFactor updateForceFactor setForceAngle getNextPointByX getNextPointByY" ..
   " computeNextPoint collidedObjects startMoving stopMoving moveTo bomb outSide makeDamage" ..
   " prepare getDamageRate setDamageRate getStartRunningOffsetPos getPlayerStartRunningOffsetPos" ..
   " getNeedDetectionPos m_state"},
  {"zef.Prop", "Prop_Add_Blood Prop_Add_All_Blood Prop_Guide Prop_Enrage Prop_Hide Prop_All_Hide" ..
   " Prop_Fly Prop_Frozen Prop_DanWang m_kind m_takeEnergy m_keepTime m_value m_delay m_propId new" ..
   " new_local .call"},
  {"zef.Player", "Fire_Bomb_Com Fire_Bomb_Fly Fire_Bomb_Guide Fire_Bomb_Ice getIsLocked" ..
   " setIsLocked getIsGuide setIsGuide getAiClac addSpecialBomb getSpecialBombs getBombFlyInfo" ..
   " getBombIceInfo setAutoAim setTeamManager addAnger initProps getPropByIndex getBombType hurt" ..
   " takeDamage useProps collideObjects moveToRight pass move fallDown attack setMap useSkill" ..
   " queryState addBlood reduceBlood setGame die fire fire2 loadBombInfo turnBegin" ..
   " UpdatePlayerInfo createLivingAvatar createLivingAvatar2 createOneBomb CreateTridaicBomb" ..
   " IsCanUseTheProps reset checkThePropsStatus initOneTimesProps getBombFireType initLivingData" ..
   " getPlayerInfo getCurrentUserBombInfo create m_assistantInfo m_aimAngle m_shootAngle" ..
   " m_shootMinAngle m_shootMaxAngle"},
  {"zef.NetPlayer", "moveToRight move fallDown NetPlayerUserProps hurt ScheduleMove" ..
   " PlayerStartMove create new new_local .call create m_MoveQuene m_isRun"},
  {"zef.SimpleBomb", "bomb startMoving makeDamage outSide setBombInfo"},
  {"zef.BombInfo", "getBombResourceId getPath getGravityFactor getWindFactor getAirFactor getMass" ..
   " getThrewID getExplodeID getCraterID getGranuleID getHurt getHurtRadius setHurtRadius" ..
   " getGravity getBombQuantity getBombType getDelay getLaunchVoice getExplodeVoice getIsCrater" ..
   " getIsRotate getisCanDig setisCanDig getCraterTile getOffsetLeft getOffsetRight getMotionType" ..
   " new new_local .call"},
  {"Monster", "getMonsterFile setMonsterFile getMoveAnim setMoveAnim getBornAnim setBornAnim" ..
   " getDeadAnim setDeadAnim getAttackAnim setAttackAnim getBeAttackedAnim setBeAttackedAnim" ..
   " getStopAnim setStopAnim setAttackEffectAnim getAttackEffectAnim getCanFall setCanFall" ..
   " getBloodState setBloodState getMoveMaxDis setMoveMaxDis getMoveMinDis setMoveMinDis setMap" ..
   " setMonsterKind calcDelay move attack fallDown changeDir moveToRight fall collideObjects fire" ..
   " pass hurt takeDamage turnBegin UpdatePlayerInfo setGame executeAction stop moveTo init" ..
   " addBehaviour addBehaviourEvents setMoveAction setAttackAction addActionId calcHurt thinking" ..
   " create"},
  {"zef.Rectangle", "new new_local .call new new_local .call new new_local .call x y width height" ..
   " setRect getMinX getMidX getMaxX getMinY getMidY getMaxY equals containsPoint intersectsRect" ..
   " offset intersect ccpSegmentIntersectWithRect"},
  {"zef.AIPlayer", "new new_local .call thinking moveToRight move fallDown shoot cleanMsg fire" ..
   " faceTheEnemy hurt initLivingData __AIBrain__ __ThreadBase__"},
  {"zef.logic.NPCBomb", "new new_local .call setCollisionArr bomb startMoving makeDamage" ..
   " makeNetDamage setNetDamage outSide setBombInfo firePrepare reset setBombPoint"},
  {"zef.logic.Blowfly", "new new_local .call delete create startMove"},
  {"BaseMessage", "STOP MOVE SHOOT FLY CHANGE_ANGLE FALL ADD_PLAYER REMOVE_PLAYER TIMELINE" ..
   " TOKEN_PASS NPC_BOMB_CREATE NPC_BOMB_BOMB BOMB_CREATE BOMB_MOVE BOMB_BOMB BOMB_OUTSIDE DEATH" ..
   " ATTACK GAME_OVER PVE_GAME_OVER UPDATE_PLAYER ADD_BLOOD SAY AI_TIMELINE BUFFER_ATTACK_GAIN" ..
   " BUFFER_ATTACK_ROUND_ADD BUFFER_BLOOD_ADD BUFFER_CLOAKING BUFFER_FROZEN BUFFER_ICE BUFFER_FLY" ..
   " BUFFER_GUIDE BUFFER_BIFURCATE BUFFER_UNIQUESKILL BUFFER_GUIDE_LINE BUFFER_ENRAGE" ..
   " BUFFER_REMOVE NPC_TIMELINE NPC_BORN_TIMELINE ADD_NPC NPC_MOVE ATTACK_NPC NPC_UPDATEINFO" ..
   " NPC_CHANGE_DIR NPC_ATTACK NPC_SHORT_ATTACK NPC_SCOPE_ATTACK NPC_LONG_EFFECT_ATTACK" ..
   " NPC_SAY_DELAY NPC_TIME_WAIT NPC_FALL NPC_STOP NPC_BOMB_MSG NPC_BORN NPC_DEATH NPC_CALL" ..
   " NPC_ANIM NPC_REMOVE NPC_TIMELINE_ACTIVATE CHANGE_WIND_POWER TAKE_TIME_LINE USE_PROPS_STATUS" ..
   " UPDATE_COPY_INFO SHOW_TWO_TEAM CameraMove BoxInfo TheOpeningAnimation PLAYER_ADD_BLOOD" ..
   " ADD_REDUCE_BLOOD m_MessageType m_MessageSenderID m_TimesTamp m_BombId m_isUIShowDefaultRight" ..
   " m_isActivate create"},
  {"ShowTwoTeamMessage", "m_vecShowPlayerId addShowPlayerId create"},
  {"UsePropsStatusMessage", "m_nUsePropsId m_nEnergy m_nMaxEnergy m_szCannotUsePorps create"},
  {"SimpleMessage", "m_Value create"},
  {"TokenMessage", "m_IsPass m_isControl m_isNpc create delete"},
  {"MoveMessage", "m_IsRight m_Angle m_NewPoint m_keepTime m_moveStep m_currentAp m_maxAp create"},
  {"NpcMoveMessage", "m_moveAnim create"},
  {"SayMessage", "msg create"},
  {"NPCSayMessage", "msg m_motion m_delay create"},
  {"NPCTimeWaitMessage", "m_delay new new_local .call create"},
  {"FallMessage", "m_isDead m_msg create"},
  {"ShootMessage", "NORMAL FROZEN FLY m_type m_Angle m_Power m_ShootPoint create"},
  {"AddPlayerMessage", "m_Point m_Angle m_PlayerIndex m_isMian m_Team m_userName m_userUnion" ..
   " m_nLevel m_isRight m_isBoy m_szWearingAvatar create"},
  {"RemovePlayerMessage", "m_PlayerIndex create"},
  {"TimeLineMessage", "TL_MOVE TL_BOMB m_kind m_MessageList add remove create"},
  {"BombPointMessage", "m_Track m_craterId m_explodeID create"},
  {"BombInfoMessage", "m_bomdResourceId m_pos m_craterID m_granuleID m_explodeID m_threwID" ..
   " m_isRotate m_isCanDig m_angle m_bombCount m_ExplodeVoice m_LaunchVoice m_isRight m_motionType" ..
   " create"},
  {"PVPGameOverMessage", "m_isWin create"},
  {"PVEGameOverMessage", "m_kill create"},
  {"AttackedMessage", "Attacked_Normal Attacked_Crit Attacked_Add Attacked_Ice Attacked_Miss" ..
   " m_PlayerId m_isNPC m_AttackType m_Value m_bomdResourceId create"},
  {"NpcAttackedMessage", "m_attackAnim m_attackEffect m_effectDelay m_boxid m_boxX m_boxY" ..
   " m_isBloodEffect attackLivingAdd damagesAdd isCritsgAdd isNPCsAdd create"},
  {"UpdatePlayerInfoMessage", "m_CurrentPower m_MaxHP m_CurrentHP m_Point m_IsRight m_Angle" ..
   " m_energy m_maxEnergy m_armsMinAngle m_armsMaxAngle m_attackDamage m_showState getInfoDic" ..
   " create delete"},
  {"CreateNPC", "m_npcId m_postion create"},
  {"BufferMessageAddBlood", "m_isAddAll m_value m_times m_playerIds create"},
  {"BufferMessageAttackGain", "m_gain create"},
  {"BufferMessageAttackRoundAdd", "m_roundAdd m_attackGain create"},
  {"BufferMessageCloaking", "m_isCloakingAll m_times m_teamID create"},
  {"BufferMessageFrozen", "m_isFrozen create"},
  {"BufferMessageIce", "m_isFrozen create"},
  {"BufferGuidelineMessage", "m_points m_power m_angle create"},
  {"RemoveEffectMessage", "m_targetMessageType create"},
  {"CreateNPCMessage", "m_NpcFile m_BornAnim m_NPCNumber m_MaxHP m_CurrentHP m_Point m_IsRight" ..
   " m_Team m_DisplayHead m_isNullAi m_afterBorn m_hotSize setBornAnim addAction setNpcFile" ..
   " setAfterBorn setName create"},
  {"NPCAnimationMsg", "m_action m_TimesMessage x y m_animation create"},
  {"NPCFallMessage", "m_TimesMessage m_IsRight m_NewPoint m_keepTime create"},
  {"UpdateNPCInfoMsg", "m_maxBlood m_currentBlood create"},
  {"UpdateCopyInfo", "m_arrWinContent m_arrLoseContent m_arrUpdateContents create"},
  {"CameraMoveInfo", "m_livingId m_x m_y m_time create"},
  {"UpdateBoxInfo", "m_uType m_bId m_bItemPid addBoxNode m_x m_y create"},
  {"OpeningAnimation", "m_sx m_sy m_dis addName create"},
  {"NpcTimeLineActivate", "addTimeLine m_activateAll create"},
  {"BloodEffect", "addEffect create"},
  {"MessageCenter", "create new new_local .call delete setGame sendMessageFromClient msgToClinet"},
  {"zef.logic.IAction", "addBoold makeDamage createBomb bombMove bombBomb bombOutSide fallDown" ..
   " die livingMove sendMsg turnBegin stopMove gameOverMsg updatePlayerInfo UsePropsStatusMsg" ..
   " fallDownAndGameOver"},
  {"zef.logic.TimeActionMessage", "getFrameId setFrameId increaseFrameId WillDeleteLine" ..
   " DeleteLine createMessage createMessageWithType updateFrame addUniqueSkillMsg addMsg addBoold" ..
   " makeDamage createBomb bombMove bombBomb npcBombBomb bombOutSide fallDown die livingMove" ..
   " addTakeTimeLine updatePlayerInfo gameOverMsg turnBegin stopMove sendMsg createNPCBomb addNPC" ..
   " npcChangeDir npcMove npcFallDown npcSay npcSay SummonNpc npcAttack attackNpc" ..
   " UsePropsStatusMsg npcShortAttack npcTimeWait npcSayDelay copyOver createNewLine submit" ..
   " removMsg npcStop npcDeath updateNpcInfo getMessage new new_local .call delete MergeBombBursts" ..
   " MergeBombBurstsWithFrame MergeBombTriadic MergeBombBurstsAndTriadic" ..
   " MergeBombBurstsAndTriadicWithFrame MergeTheFallDownMsg MergeTheMoveMsg"},
  {"AbstractGame", "getAction getTimeAction setMessageCenter getOwnerRid setOwnerRid m_wind" ..
   " m_gravity m_air max_count current_count timeActionStart timeActionOver"},
  {"PVEGame", "m_map m_teamManager initGame startGame exitGame updateAllLivingInfo killLving" ..
   " isGameOver setPlayerInfo onNewRound getPlayerById new new_local .call"},
  {"PVPGame", "new new_local .call m_map initGame startGame exitGame updateAllLivingInfo" ..
   " getControlPlayerById killLving isGameOver checkGameOver setPlayerInfo onNewRound" ..
   " allPlayerAddPlayer getALLPlayer setCurPlayerID getCurPlayerID"},
  {"zef.logic.ai.AutoAim", "getStartAngle setStartAngle getEndAngle setEndAngle setGame setMap" ..
   " setWeaponInfo setAngle clacAngle moveToChangleAngle moveToFitDistance" ..
   " findFitPowerWithAngleByLua findFitAngleAndPower findFitAngleAndPower findFitPowerWithAngle" ..
   " clacRoute clacOneFly getVectorPositionalRelationship new new_local .call"},
  {"NirvanaAnimation", "new new_local .call delete init create setAvatar Play Stop Pause Remove" ..
   " setScriptHandle"},
  {"GameMap", "new new_local .call delete create getMidLayer setMidLayer setGameLogicProtocol" ..
   " init registerWithTouchDispatcher touchBegan touchEnded touchCancelled touchMoved addMessage" ..
   " addPlayer addPlayer getPlayerPostion afterAvatarAnimation onAnimationFinish" ..
   " onNirvanaAnimationOver afertFallDead afterAIFALL afterNpcFall getDeadSprite getForeRender" ..
   " midMapPointHandler DigHole createMask maskFore maskForeBorder npcActionComplete passToken" ..
   " setIsSameTeam getIsSameTeam getNpcLineTimeOut setNpcLineTimeOut afterAvatarAnimation" ..
   " m_cameraFallowBombId m_camereaFlowLiving m_isFallDown m_isTimeLineMsg m_isDragMap" ..
   " m_hasCreateBomb"},
  {"ParallaxNode", "create new new_local .call setPosition setPosition getPosition"},
  {"AsyncLoadImage", "new new_local .call startLoadImage delete"},
  {"MapHandle", "new new_local .call delete create init digHole placeMask digHole placeMask" ..
   " getForeMap getForeTexture"},
  {"Attack", "setAimPlayer setOwner setAttackDis doSomething new new_local .call"},
  {"RomoteAttack", "new new_local .call setAim doSomething"},
  {"ShortAttack", "new new_local .call doSomething"},
  {"Move", "playerId animationId minPos_x maxPos_x minDis MaxDis moveDis attackDis direction" ..
   " aimPos setMoveToDis setMoveDis setAimPos setDirection doSomething setOwner new new_local" ..
   " .call"},
  {"Avatar", "HEAD HAIR CLOTH SET GLASS EFF FACE WING HALO LEVEL WEAPON NAME_AND_TITLE PROCESS" ..
   " STATUS_SHOW STATUS_LOADING STATUS_ATTACK STATUS_WIN STATUS_BAG STATUS_PEOPLE_ONLY new" ..
   " new_local .call delete createWithBaseEquipment createWithBaseEquipment draw init init create" ..
   " create create showOrHideEquipment setHideEquipment changeAvatar takeOff takeOff takeOn takeOn" ..
   " getGameAvatar getGameOverAvatar getLoadingAvatar getBagAvatar getPeopleAvatar setScale" ..
   " setOpacity setAvatarScale setAvatarInfo setLoadProcess getHead getGrayHead getPath" ..
   " releaseResocrces getShowSprite"},
  {"Avatar.AvatarObject", "id type status isShow level isBoy eqType sexType picPath"},
  {"ProcessBar", "setValue reset BarWithImage isFull getMaxValue getValue setForeImage"},
  {"NPC", "create getId setNPCMessage onNpcActionComplete"},
  {"NpcMgr", "sharedNpcMgr getNpcById add remove"},
  {"AppHelper", "sharedAppHelper getRandomMap m_selectMapID m_RoundTime m_gameType m_levelId" ..
   " m_battleId targetDevice m_isOnlineGame m_subGameType m_curScene setIsStandAloneVersion" ..
   " isStandAloneVersion isMainLand LogUploadInfo LogUploadError LogUploadCash setLogLevel" ..
   " openLogUpload openDownloadUrl getPackageName setLogColor"},
  {"TableViewDelegate", "new new_local .call tableCellTouched tableCellHighlight" ..
   " tableCellUnhighlight tableCellWillRecycle scrollViewDidScroll scrollViewDidZoom" ..
   " setScriptHandler create"},
  {"TableViewDataSource", "new new_local .call delete tableCellSizeForIndex cellSizeForTable" ..
   " tableCellAtIndex numberOfCellsInTableView setScriptHandler create"},
  {"Bit", "getBitValue setBitValue isType parse"},
  {"HelpScrollView", "create"},
  {"HelperMenu", "new new_local .call delete create createWithArray createWithItem init" ..
   " initWithArray alignItemsVertically alignItemsHorizontally alignItemsVerticallyWithPadding" ..
   " alignItemsHorizontallyWithPadding alignItemsInColumnsWithArray alignItemsInRowsWithArray" ..
   " setHandlerPriority addChild addChild addChild registerWithTouchDispatcher removeChild" ..
   " touchBegan touchEnded touchCancelled touchMoved onExit setOpacityModifyRGB isOpacityModifyRGB" ..
   " isEnabled setEnabled setisY setEndSelect setTouchScriptHandler setEventScriptHandler"},
  {"LabelBMFontMultiline", "new new_local .call delete purgeCachedData create create setString" ..
   " setString getString setCString setAnchorPoint __LabelProtocol__ __ColorOpacityProtocol__"},
  {"RichLabelTTF", "new new_local .call delete create setString getString __LabelProtocol__"},
  {"TableCell", "create"},
  {"BYGraySprite", "new new_local .call delete create createWithTexture initWithTexture draw"},
  {"EditBoxDelegate", "new new_local .call delete editBoxEditingDidBegin editBoxEditingDidEnd" ..
   " editBoxReturn editBoxTextChanged setScriptHandler create"},
  {"ZEFTableView", "create create"},
  {"BubbleText", "new new_local .call delete init create setText"},
  {"DrawNode", "create delete drawPolygon drawPolygon2 new new_local .call"},
  {"DispenseMenu", "createWithItem initWithArray"},
  {"Jigsaw", "create"},
  {"UserDefaultExt", "getBoolForKey getBoolForKey getIntegerForKey getIntegerForKey" ..
   " getFloatForKey getFloatForKey getDoubleForKey getDoubleForKey getStringForKey getStringForKey" ..
   " setBoolForKey setIntegerForKey setFloatForKey setDoubleForKey setStringForKey flush" ..
   " sharedUserDefault"},
  {"XXTEA", "XXTEA_encrypt XXTEA_decrypt"},
  {"CGameSoundSystem", "SharedIntance DestoryIntance new new_local .call delete PlayEffect" ..
   " StopEffect PlayBgMusic StopBgMusic"},
  {"CGameKeypad", "getInstance setKeyBackScriptHandler setKeyMenuScriptHandler" ..
   " unregisterWithKeypadDispatcher"},
  {"ZipUncompress", "new new_local .call getInstance new new_local .call uncompressTo createDir"},
  {"Kestro.PushItem", "REPEAT_NONE REPEAT_MINUTE REPEAT_HOUR REPEAT_DAY REPEAT_WEEK"},
  {"Kestro.LocalPushHelper", "setIsEnterForeground getIsEnterForeground setIsOpenLocalPush" ..
   " getIsOpenLocalPush new new_local .call delete getInstance destroyInstance addItem setPushTime" ..
   " checkTime start"},
  {"uiResUtils", "sharedResUtils getPath getUpdatePath adjustPixelPath addSearchPath"},
  {"ZEFScrollView", "create"},
  {"MultiLabelTTF", "create setString getString setFontName setFontSize setColor setTouchPriority"},
  {"FileUtilsAndroid", "cleanApplicationData"},
  {"Kestro.Ext.LabelTTFExt", "new new_local .call delete description setParseTextScriptHandler" ..
   " create create create createWithFontDefinition initWithString initWithString initWithString" ..
   " initWithStringAndTextDefinition setTextDefinition getTextDefinition enableShadow" ..
   " disableShadow enableStroke enableGlow disableStroke setFontFillColor init create setString" ..
   " getString getHorizontalAlignment setHorizontalAlignment getVerticalAlignment" ..
   " setVerticalAlignment getDimensions setDimensions getFontSize setFontSize getFontName" ..
   " setFontName setPosition setAnchorPoint getSpriteBatchNode setDestString __LabelProtocol__"},
  {"Kestro.Ext.FontShadow", "new new_local .call m_shadowEnabled m_shadowOffset m_shadowBlur" ..
   " m_shadowOpacity"},
  {"Kestro.Ext.FontStroke", "new new_local .call m_strokeEnabled m_strokeColor m_strokeSize"},
  {"Kestro.Ext.FontGlow", "new new_local .call m_glowEnabled m_glowColor m_glowSize"},
  {"Kestro.Ext.FontDefinition", "new new_local .call m_fontName m_fontSize m_alignment" ..
   " m_vertAlignment m_dimensions m_fontFillColor m_shadow m_stroke m_glow m_lineSpacing m_hasBold" ..
   " m_hasGradient m_gradientColors"},
  {"PackageHelper", "sharedAppHelper getPackageName getPackageVersionCode getPackageVersionName" ..
   " getDeviceID getPackageResPath getCardFreeSize getSysFreeSize getFreeMemory"},
  {"RovanLuaAgent", "registerLuaExceptionHandler"},
  {"RovanCrashReport", "reportException"},
}
checkEquals(#order, 126, "the table has every place")

-- the classes in registration order; base type names without a class table of their own
-- ("zef::logic::GameLogicProtocol", "Behaviour") take no place
local classes = {}
for _, entry in ipairs(entries) do
  if entry.kind == "class" and entry.path ~= "zef.logic.GameLogicProtocol" and entry.path ~= "Behaviour" then
    classes[#classes + 1] = entry
  end
end
for place, row in ipairs(order) do
  local c = classes[place]
  checkEquals(c and c.path, row[1], "the class at place " .. place)
  checkEquals(c and table.concat(c.members, " "), row[2], row[1] .. ": its members in order")
end
checkEquals(#classes, #order, "no class beyond the 126 places")
for _, e in ipairs(expected) do
  local place, path = e[1], e[2]
  local c = classes[place]
  check(c ~= nil and c.path == path, path .. " at place " .. place .. ", found " .. tostring(c and c.path))
  checkEquals(c.type, e[3], path .. ": native type name")
  checkEquals(c.base, e[4], path .. ": base")
  if e[5] ~= nil then checkEquals(c.collector, e[5], path .. ": collector") end
  if e[6] then checkEquals(c.f, e[6], path .. ": functions") end
  if e[7] then checkEquals(c.v, e[7], path .. ": variables") end
  if e[8] then checkEquals(c.c, e[8], path .. ": constants") end
end

-- the walk constants of zef.logic.ai come between the games and its solver, with no class between
local found = {}
for i, entry in ipairs(entries) do
  if entry.kind == "class" and entry.path == "zef.logic.ai.AutoAim" then
    local k = i - 1
    while k > 0 and entries[k].kind ~= "class" do
      if entries[k].kind == "constant" then table.insert(found, 1, entries[k].path) end
      k = k - 1
    end
    checkEquals(entries[k].path, "PVPGame", "the class before the constants")
  end
end
checkEquals(table.concat(found, " "), "zef.logic.ai.kMoveLeftTrue zef.logic.ai.kMoveRightTrue zef.logic.ai.kMoveFalse",
            "the constants of zef.logic.ai before AutoAim")

-- The declared type names: the native type name of every registered class and, besides them,
-- exactly these (each once), declared before the first table is opened.
local declaredBesideClasses = {
  -- engine types the glue checks, pushes or names as bases (the HTTP client, request and
  -- response are registered classes)
  "Node", "Sprite", "SpriteBatchNode", "Layer", "engine::LayerColor", "engine::Node", "Menu",
  "MenuItem", "ScrollView", "TableView", "TableViewCell", "engine::TableViewDelegate",
  "engine::TableViewDataSource", "engine::EditBoxDelegate", "EditBox", "LabelProtocol",
  "ColorOpacityProtocol", "Texture2D", "RenderTexture", "Touch", "Event", "Point", "Size", "Rect",
  "PointArray", "Color3B", "Color4F", "GLubyte", "TextHAlignment", "TextVAlignment", "Dictionary",
  "Array", "String", "Ref", "FileUtils", "KeypadDelegate", "LuaEngine",
  -- own types that appear only as arguments, results or bases, and the fighter's second name
  "zef::logic::MapManager", "zef::logic::Tile", "TeamManager", "PVETeamManager",
  "BehaviourEvent", "Behaviour", "AIBrain", "zef::logic::message::BaseMessage",
  "zef::logic::GameLogicProtocol", "GradientSprite", "BaseAnimation", "Living",
  -- containers and auxiliary types
  "std::vector<std::string>", "vector<int>", "list<int>", "list<BaseMessage*>",
  "std::vector<char>", "CHARWITHLEN", "list<Point>", "vector<Point>", "SEL_CallFuncND",
}
local declaredSet = {}
for _, name in ipairs(declared) do
  check(not declaredSet[name], name .. " is declared once")
  declaredSet[name] = true
end
local wanted = {}
for _, c in ipairs(classes) do wanted[c.type] = "the class " .. c.path end
for _, name in ipairs(declaredBesideClasses) do
  check(not wanted[name], name .. " stands once in the expected names")
  wanted[name] = "beside the classes"
end
for name, why in pairs(wanted) do check(declaredSet[name], name .. " (" .. why .. ") is declared") end
for _, name in ipairs(declared) do check(wanted[name], name .. " is declared but not expected") end
checkEquals(#declared, 184, "the number of declared type names")

-- Every constant of the module, in registration order, with the table that holds it ("" for
-- the global table) and its value.
local constantTables = {
  {"HttpRequest", "kHttpGet 0 kHttpPost 1 kHttpUnknown 4"},
  {"", "kNetworkStatusNotReachable 0 kNetworkStatusReachableViaWiFi 1 kNetworkStatusReachableViaWWAN 2"},
  {"zef.Living", "Loc_Player 0 Net_Player 1 AI_Player 2 Enemy_Npc 3"},
  {"zef.BombObject", "Bomb_Move 0 Bomb_Outside 1 Bomb_Bomb 2"},
  {"zef.Prop", "Prop_Add_Blood 0 Prop_Add_All_Blood 1 Prop_Guide 2 Prop_Enrage 3 Prop_Hide 4" ..
   " Prop_All_Hide 5 Prop_Fly 6 Prop_Frozen 7 Prop_DanWang 8"},
  {"zef.Player", "Fire_Bomb_Com 0 Fire_Bomb_Fly 1 Fire_Bomb_Guide 2 Fire_Bomb_Ice 3"},
  {"BaseMessage", "STOP 0 MOVE 1 SHOOT 2 FLY 3 CHANGE_ANGLE 4 FALL 5 ADD_PLAYER 6 REMOVE_PLAYER 7" ..
   " TIMELINE 8 TOKEN_PASS 9 NPC_BOMB_CREATE 10 NPC_BOMB_BOMB 11 BOMB_CREATE 12 BOMB_MOVE 13" ..
   " BOMB_BOMB 14 BOMB_OUTSIDE 15 DEATH 16 ATTACK 17 GAME_OVER 18 PVE_GAME_OVER 19 UPDATE_PLAYER 20" ..
   " ADD_BLOOD 21 SAY 22 AI_TIMELINE 23 BUFFER_ATTACK_GAIN 24 BUFFER_ATTACK_ROUND_ADD 25" ..
   " BUFFER_BLOOD_ADD 26 BUFFER_CLOAKING 27 BUFFER_FROZEN 28 BUFFER_ICE 29 BUFFER_FLY 30" ..
   " BUFFER_GUIDE 31 BUFFER_BIFURCATE 32 BUFFER_UNIQUESKILL 33 BUFFER_GUIDE_LINE 34" ..
   " BUFFER_ENRAGE 35 BUFFER_REMOVE 36 NPC_TIMELINE 38 NPC_BORN_TIMELINE 39 ADD_NPC 40" ..
   " NPC_MOVE 41 ATTACK_NPC 42 NPC_UPDATEINFO 43 NPC_CHANGE_DIR 44 NPC_ATTACK 45" ..
   " NPC_SHORT_ATTACK 46 NPC_SCOPE_ATTACK 47 NPC_LONG_EFFECT_ATTACK 48 NPC_SAY_DELAY 51" ..
   " NPC_TIME_WAIT 52 NPC_FALL 53 NPC_STOP 54 NPC_BOMB_MSG 55 NPC_BORN 56 NPC_DEATH 57" ..
   " NPC_CALL 58 NPC_ANIM 59 NPC_REMOVE 60 NPC_TIMELINE_ACTIVATE 61 CHANGE_WIND_POWER 62" ..
   " TAKE_TIME_LINE 63 USE_PROPS_STATUS 64 UPDATE_COPY_INFO 65 SHOW_TWO_TEAM 66 CameraMove 68" ..
   " BoxInfo 69 TheOpeningAnimation 70 PLAYER_ADD_BLOOD 71 ADD_REDUCE_BLOOD 72"},
  {"ShootMessage", "NORMAL 0 FROZEN 1 FLY 2"},
  {"TimeLineMessage", "TL_MOVE 0 TL_BOMB 1"},
  {"AttackedMessage", "Attacked_Normal 0 Attacked_Crit 1 Attacked_Add 2 Attacked_Ice 3 Attacked_Miss 4"},
  {"zef.logic.ai", "kMoveLeftTrue 0 kMoveRightTrue 1 kMoveFalse 2"},
  {"Avatar", "HEAD 23 HAIR 25 CLOTH 24 SET 29 GLASS 26 EFF 28 FACE 27 WING 30 HALO 2 LEVEL 3" ..
   " WEAPON 21 NAME_AND_TITLE 4 PROCESS 5 STATUS_SHOW 0 STATUS_LOADING 1 STATUS_ATTACK 2" ..
   " STATUS_WIN 3 STATUS_BAG 4 STATUS_PEOPLE_ONLY 5"},
  {"Kestro.PushItem", "REPEAT_NONE 0 REPEAT_MINUTE 1 REPEAT_HOUR 2 REPEAT_DAY 3 REPEAT_WEEK 4"},
}
local expectedConstants, registeredConstants = {}, {}
for _, row in ipairs(constantTables) do
  local tablePath = row[1]
  local holder = _G
  for part in tablePath:gmatch("[^.]+") do holder = holder and rawget(holder, part) end
  check(type(holder) == "table", "the table " .. tablePath .. " is reachable")
  for name, value in row[2]:gmatch("(%S+) (%S+)") do
    local full = tablePath == "" and name or tablePath .. "." .. name
    expectedConstants[#expectedConstants + 1] = full
    checkEquals(type(holder) == "table" and rawget(holder, name), tonumber(value), full .. ": its value")
  end
end
for _, entry in ipairs(entries) do
  if entry.kind == "constant" then
    registeredConstants[#registeredConstants + 1] = entry.path
  elseif entry.kind == "class" then
    for _, name in ipairs(entry.constants) do registeredConstants[#registeredConstants + 1] = entry.path .. "." .. name end
  end
end
for i = 1, math.max(#expectedConstants, #registeredConstants) do
  checkEquals(registeredConstants[i], expectedConstants[i], "constant " .. i .. " of the module")
end
checkEquals(#registeredConstants, 132, "the number of constants")

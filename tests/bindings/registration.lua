-- The battle classes in the generated open function (arg[1], tolua_Velmor.cpp): their order,
-- native type name, base, collector and the number of functions (overloads, new, new_local, the
-- call form and delete counted one each), variables and constants each registers, as the
-- classes' tables give them.

local source = assert(arg[1], "usage: registration.lua tolua_Velmor.cpp")
local entries = dofile("../support/registration_entries.lua")(source)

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

-- the module's whole class order: the Lua path of each of the 126 places
local order = {
  "XClient", "XDevice", "zef.codec.MD5", "CBase64", "HttpClient", "HttpRequest", "HttpResponse",
  "XHttpRequest", "XHttpResponse", "XHttpClient", "XNetwork", "ThreadBase", "qv.CQVCurl",
  "zef.logic.MapInfo", "zef.logic.Map", "zef.logic.event.MoveEvent", "zef.Physics", "zef.Living",
  "zef.BombObject", "zef.Prop", "zef.Player", "zef.NetPlayer", "zef.SimpleBomb", "zef.BombInfo",
  "Monster", "zef.Rectangle", "zef.AIPlayer", "zef.logic.NPCBomb", "zef.logic.Blowfly",
  "BaseMessage", "ShowTwoTeamMessage", "UsePropsStatusMessage", "SimpleMessage", "TokenMessage",
  "MoveMessage", "NpcMoveMessage", "SayMessage", "NPCSayMessage", "NPCTimeWaitMessage",
  "FallMessage", "ShootMessage", "AddPlayerMessage", "RemovePlayerMessage", "TimeLineMessage",
  "BombPointMessage", "BombInfoMessage", "PVPGameOverMessage", "PVEGameOverMessage",
  "AttackedMessage", "NpcAttackedMessage", "UpdatePlayerInfoMessage", "CreateNPC",
  "BufferMessageAddBlood", "BufferMessageAttackGain", "BufferMessageAttackRoundAdd",
  "BufferMessageCloaking", "BufferMessageFrozen", "BufferMessageIce", "BufferGuidelineMessage",
  "RemoveEffectMessage", "CreateNPCMessage", "NPCAnimationMsg", "NPCFallMessage",
  "UpdateNPCInfoMsg", "UpdateCopyInfo", "CameraMoveInfo", "UpdateBoxInfo", "OpeningAnimation",
  "NpcTimeLineActivate", "BloodEffect",
  "MessageCenter", "zef.logic.IAction", "zef.logic.TimeActionMessage", "AbstractGame", "PVEGame",
  "PVPGame", "zef.logic.ai.AutoAim",
  "NirvanaAnimation", "GameMap", "ParallaxNode", "AsyncLoadImage", "MapHandle",
  "Attack", "RomoteAttack", "ShortAttack", "Move",
  "Avatar", "Avatar.AvatarObject", "ProcessBar", "NPC", "NpcMgr", "AppHelper", "TableViewDelegate",
  "TableViewDataSource", "Bit", "HelpScrollView", "HelperMenu", "LabelBMFontMultiline",
  "RichLabelTTF", "TableCell", "BYGraySprite", "EditBoxDelegate", "ZEFTableView", "BubbleText",
  "DrawNode", "DispenseMenu", "Jigsaw", "UserDefaultExt", "XXTEA", "CGameSoundSystem",
  "CGameKeypad", "ZipUncompress", "Kestro.PushItem", "Kestro.LocalPushHelper", "uiResUtils",
  "ZEFScrollView", "MultiLabelTTF", "FileUtilsAndroid", "Kestro.Ext.LabelTTFExt",
  "Kestro.Ext.FontShadow", "Kestro.Ext.FontStroke", "Kestro.Ext.FontGlow",
  "Kestro.Ext.FontDefinition", "PackageHelper", "RovanLuaAgent", "RovanCrashReport",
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
for place, path in ipairs(order) do
  checkEquals(classes[place] and classes[place].path, path, "the class at place " .. place)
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

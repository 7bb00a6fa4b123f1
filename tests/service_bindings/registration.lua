-- The registration sequence of the generated open function (arg[1], tolua_Velmor.cpp): per
-- service class its native type name, base, collector and the number of tolua_function,
-- tolua_variable and tolua_constant calls inside its table, and the order of the classes and of
-- the namespace tables around them.

local source = assert(arg[1], "usage: registration.lua tolua_Velmor.cpp")
local entries = dofile("../support/registration_entries.lua")(source)

-- The service classes of the module, in their order: Lua path, native type name, base type
-- name, collector, functions, variables, constants (nil: not counted here).
local expected = {
  {"XClient", "XClient", "Ref", false, 9, 0, 0},
  {"XDevice", "XDevice", "", false, 1, 0, 0},
  {"zef.codec.MD5", "zef::codec::MD5", "", false, 6, 0, 0},
  {"CBase64", "CBase64", "", true, 6, 0, 0},
  {"HttpClient", "HttpClient", "Ref", false},
  {"HttpRequest", "HttpRequest", "Ref", false, nil, nil, 3},
  {"HttpResponse", "HttpResponse", "Ref", false},
  {"XHttpRequest", "XHttpRequest", "HttpRequest", true, 14, 0, 0},
  {"XHttpResponse", "XHttpResponse", "HttpResponse", false, 3, 0, 0},
  {"XHttpClient", "XHttpClient", "Ref", false, 11, 0, 0},
  {"XNetwork", "XNetwork", "", false, 4, 0, 0},
  {"ThreadBase", "ThreadBase", "", true, 7, 0, 0},
  {"qv.CQVCurl", "qv::CQVCurl", "Ref", true, 17, 0, 0},
  {"NirvanaAnimation", "NirvanaAnimation", "BaseAnimation", true, 12, 0, 0},
  {"GameMap", "GameMap", "Layer", true, 38, 6, 0},
  {"ParallaxNode", "ParallaxNode", "Node", true, 7, 0, 0},
  {"AsyncLoadImage", "AsyncLoadImage", "Ref", true, 5, 0, 0},
  {"MapHandle", "MapHandle", "Node", true, 12, 0, 0},
  {"Avatar", "Avatar", "Sprite", true, 34, 0, 19},
  {"Avatar.AvatarObject", "Avatar::AvatarObject", "", false, 0, 9, 0},
  {"ProcessBar", "ProcessBar", "Node", false, 7, 0, 0},
  {"NPC", "NPC", "Node", false, 4, 0, 0},
  {"NpcMgr", "NpcMgr", "", false, 4, 0, 0},
  {"AppHelper", "AppHelper", "", false, 12, 10, 0},
  {"TableViewDelegate", "TableViewDelegate", "engine::TableViewDelegate", true, 11, 0, 0},
  {"TableViewDataSource", "TableViewDataSource", "engine::TableViewDataSource", true, 10, 0, 0},
  {"Bit", "Bit", "", false, 4, 0, 0},
  {"HelpScrollView", "HelpScrollView", "ScrollView", false, 1, 0, 0},
  {"HelperMenu", "HelperMenu", "Layer", true, 34, 0, 0},
  {"LabelBMFontMultiline", "LabelBMFontMultiline", "SpriteBatchNode", true, 12, 2, 0},
  {"RichLabelTTF", "RichLabelTTF", "GradientSprite", true, 7, 1, 0},
  {"TableCell", "TableCell", "TableViewCell", false, 1, 0, 0},
  {"BYGraySprite", "BYGraySprite", "Sprite", true, 8, 0, 0},
  {"EditBoxDelegate", "EditBoxDelegate", "engine::EditBoxDelegate", true, 10, 0, 0},
  {"ZEFTableView", "ZEFTableView", "TableView", false, 2, 0, 0},
  {"BubbleText", "BubbleText", "engine::LayerColor", true, 7, 0, 0},
  {"DrawNode", "DrawNode", "Node", true, 7, 0, 0},
  {"DispenseMenu", "DispenseMenu", "Menu", false, 2, 0, 0},
  {"Jigsaw", "Jigsaw", "engine::Node", false, 1, 0, 0},
  {"UserDefaultExt", "UserDefaultExt", "", false, 17, 0, 0},
  {"XXTEA", "XXTEA", "", false, 2, 0, 0},
  {"CGameSoundSystem", "CGameSoundSystem", "", true, 10, 0, 0},
  {"CGameKeypad", "CGameKeypad", "KeypadDelegate", false, 4, 0, 0},
  {"ZipUncompress", "ZipUncompress", "", true, 9, 0, 0},
  {"Kestro.PushItem", "Kestro::PushItem", "", false, 0, 0, 5},
  {"Kestro.LocalPushHelper", "Kestro::LocalPushHelper", "", true, 14, 0, 0},
  {"uiResUtils", "uiResUtils", "", false, 5, 0, 0},
  {"ZEFScrollView", "ZEFScrollView", "ScrollView", false, 1, 0, 0},
  {"MultiLabelTTF", "MultiLabelTTF", "Node", false, 7, 0, 0},
  {"FileUtilsAndroid", "FileUtilsAndroid", "FileUtils", false, 1, 0, 0},
  {"Kestro.Ext.LabelTTFExt", "Kestro::Ext::LabelTTFExt", "Sprite", true, 40, 1, 0},
  {"Kestro.Ext.FontShadow", "Kestro::Ext::FontShadow", "", true, 3, 4, 0},
  {"Kestro.Ext.FontStroke", "Kestro::Ext::FontStroke", "", true, 3, 3, 0},
  {"Kestro.Ext.FontGlow", "Kestro::Ext::FontGlow", "", true, 3, 3, 0},
  {"Kestro.Ext.FontDefinition", "Kestro::Ext::FontDefinition", "", true, 3, 13, 0},
  {"PackageHelper", "PackageHelper", "Ref", false, 9, 0, 0},
  {"RovanLuaAgent", "RovanLuaAgent", "", false, 1, 0, 0},
  {"RovanCrashReport", "RovanCrashReport", "", false, 1, 0, 0},
}
local byPath = {}
for i, e in ipairs(expected) do byPath[e[1]] = i end

local classes, serviceAt = {}, {}
for i, entry in ipairs(entries) do
  if entry.kind == "class" then
    classes[#classes + 1] = entry
    if byPath[entry.path] then serviceAt[entry.path] = #classes end
  end
end

-- each service class once, with its record and its counts
for _, e in ipairs(expected) do
  local at = serviceAt[e[1]]
  check(at ~= nil, e[1] .. " is registered")
  local c = classes[at]
  checkEquals(c.type, e[2], e[1] .. ": native type name")
  checkEquals(c.base, e[3], e[1] .. ": base")
  checkEquals(c.collector, e[4], e[1] .. ": collector")
  if e[5] then checkEquals(c.f, e[5], e[1] .. ": functions") end
  if e[6] then checkEquals(c.v, e[6], e[1] .. ": variables") end
  if e[7] then checkEquals(c.c, e[7], e[1] .. ": constants") end
end

-- the order: rows 1-13 first and together, then the battle classes, then the later service rows
-- in their order with only other classes between them
for i = 1, 13 do checkEquals(classes[i].path, expected[i][1], "class " .. i) end
local last = 0
for i, e in ipairs(expected) do
  local at = serviceAt[e[1]]
  check(at > last, e[1] .. " comes after " .. (expected[i - 1] or {"the start"})[1])
  last = at
end
local battle = 0
for i = 14, serviceAt.AppHelper - 1 do
  if not byPath[classes[i].path] then battle = battle + 1 end
end
check(battle > 0, "the battle classes stand between the downloader and AppHelper")

-- the network status constants, in the global table, just before XNetwork
local constants = {}
for i, entry in ipairs(entries) do
  if entry.kind == "constant" and not entry.path:find(".", 1, true) then
    constants[#constants + 1] = {path = entry.path, at = i}
  end
  if entry.kind == "class" and entry.path == "XNetwork" then
    local names = {}
    for k = i - 3, i - 1 do names[#names + 1] = entries[k].kind == "constant" and entries[k].path or "-" end
    checkEquals(table.concat(names, " "),
                "kNetworkStatusNotReachable kNetworkStatusReachableViaWiFi kNetworkStatusReachableViaWWAN",
                "the status constants before XNetwork")
  end
end
checkEquals(#constants, 3, "no other constants in the global table")

-- zef.codec is opened a second time, with nothing in it, after the battle classes and before
-- the avatars' place (before AppHelper)
local codecOpenings = {}
for i, entry in ipairs(entries) do
  if entry.kind == "module" and entry.path == "zef.codec" then codecOpenings[#codecOpenings + 1] = i end
end
checkEquals(#codecOpenings, 2, "zef.codec is opened twice")
local second = codecOpenings[2]
for _, entry in ipairs(classes) do
  check(entry.path == "zef.codec.MD5" or not entry.path:match("^zef%.codec%."), "zef.codec holds MD5 alone")
end
local appAt
for i, entry in ipairs(entries) do
  if entry.kind == "class" and entry.path == "AppHelper" then appAt = i end
end
check(second < appAt, "the second opening comes before AppHelper")
local avatarRows = {Avatar = true, ["Avatar.AvatarObject"] = true, ProcessBar = true, NPC = true,
                    NpcMgr = true}
for i = second, appAt - 1 do
  check(entries[i].kind ~= "class" or avatarRows[entries[i].path], "only the avatar rows between")
end
check(serviceAt.MapHandle < serviceAt.NPC, "the scene rows come before the avatar rows")

-- Kestro holds the notification classes and nothing global carries their names
for _, entry in ipairs(classes) do
  check(entry.path ~= "PushItem" and entry.path ~= "LocalPushHelper", "no global " .. entry.path)
end

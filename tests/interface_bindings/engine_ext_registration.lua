-- The registration of the program's classes in the engine's tables (arg[1], tolua_EngineExt.cpp):
-- each class at its path with its native type name, base, collector and counts, and nothing
-- else in the module.

local source = assert(arg[1], "usage: engine_ext_registration.lua tolua_EngineExt.cpp")
local entries = dofile("../support/registration_entries.lua")(source, "EngineExt")

local expected = {
  {"engine.UserSetting", "UserSetting", "", true, 13, 0, 0},
  {"engine.GraySprite", "GraySprite", "Sprite", true, 9, 0, 0},
  {"engine.TiledSprite", "GuiTiledSprite", "Sprite", false, 7, 0, 0},
  {"engine.TiledSpriteDataManager", "TiledSpriteDataManager", "Ref", false, 3, 0, 0},
  {"engine.widgets.Widget", "GuiWidget", "Node", false, 0, 0, 0},
  {"engine.widgets.Layout", "GuiLayout", "GuiWidget", false, 0, 0, 0},
  {"engine.widgets.ImageViewO", "GuiImageViewO", "GuiWidget", true, 18, 0, 0},
  {"engine.widgets.Button", "GuiButton", "GuiWidget", false, 11, 0, 0},
  {"engine.widgets.Label", "GuiLabel", "GuiWidget", false, 10, 0, 0},
  {"engine.widgets.ImageView", "GuiImageView", "GuiWidget", false, 1, 0, 0},
  {"engine.widgets.ScrollView", "GuiScrollView", "GuiLayout", false, 1, 0, 0},
  {"engine.widgets.PageView", "GuiPageView", "GuiLayout", false, 1, 0, 0},
}
local classes = {}
for _, entry in ipairs(entries) do
  if entry.kind == "class" then classes[#classes + 1] = entry end
end
checkEquals(#classes, #expected, "classes in the module")
for i, e in ipairs(expected) do
  local c = classes[i]
  checkEquals(c.path, e[1], "class " .. i)
  checkEquals(c.type, e[2], e[1] .. ": native type name")
  checkEquals(c.base, e[3], e[1] .. ": base")
  checkEquals(c.collector, e[4], e[1] .. ": collector")
  checkEquals(c.f, e[5], e[1] .. ": functions")
  checkEquals(c.v, e[6], e[1] .. ": variables")
  checkEquals(c.c, e[7], e[1] .. ": constants")
end

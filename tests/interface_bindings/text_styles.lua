-- The text-style records and the label's script surface that needs no rendering: paths and type
-- names, the defaults of new, fields read by reference, assignment errors, null selves, and
-- ownership (run under the sanitizer build with leak detection).

local Ext = Kestro.Ext

-- every class at its path under its native type name
for _, c in ipairs({
  {Ext.LabelTTFExt, "Kestro::Ext::LabelTTFExt"},
  {Ext.FontShadow, "Kestro::Ext::FontShadow"},
  {Ext.FontStroke, "Kestro::Ext::FontStroke"},
  {Ext.FontGlow, "Kestro::Ext::FontGlow"},
  {Ext.FontDefinition, "Kestro::Ext::FontDefinition"},
  {RichLabelTTF, "RichLabelTTF"},
  {LabelBMFontMultiline, "LabelBMFontMultiline"},
  {BYGraySprite, "BYGraySprite"},
}) do
  local object = c[1]:new_local()
  checkEquals(tolua.type(object), c[2])
end

-- the defaults of new; fields new leaves are zero
local d = Ext.FontDefinition:new_local()
checkEquals(d.m_fontName, "")
checkEquals(d.m_fontSize, 0)
checkEquals(tolua.type(d.m_alignment), "TextHAlignment")
checkEquals(d.m_alignment.code, 1)
checkEquals(tolua.type(d.m_vertAlignment), "TextVAlignment")
checkEquals(d.m_vertAlignment.code, 0)
checkEquals(d.m_dimensions.width, 0)
checkEquals(d.m_dimensions.height, 0)
checkEquals(d.m_fontFillColor.r + d.m_fontFillColor.g + d.m_fontFillColor.b, 765)
checkEquals(d.m_lineSpacing, 1)
checkEquals(d.m_hasBold, false)
checkEquals(d.m_hasGradient, false)
checkEquals(d.m_gradientColors, "")
checkEquals(d.m_shadow.m_shadowEnabled, false)
checkEquals(d.m_shadow.m_shadowOffset.width, 0)
checkEquals(d.m_shadow.m_shadowBlur, 0)
checkEquals(d.m_shadow.m_shadowOpacity, 0)
checkEquals(d.m_stroke.m_strokeEnabled, false)
checkEquals(d.m_stroke.m_strokeSize, 0)
checkEquals(d.m_glow.m_glowEnabled, false)
checkEquals(d.m_glow.m_glowColor.r, 0)
for _, part in ipairs({{Ext.FontShadow, "m_shadowEnabled"}, {Ext.FontStroke, "m_strokeEnabled"},
                       {Ext.FontGlow, "m_glowEnabled"}}) do
  checkEquals(part[1]()[part[2]], false, part[2])
end

-- reference aliasing: a value read earlier shows later assignments, and a part changed in place
-- needs no assignment back
local alignment = d.m_alignment
d.m_alignment = 2
checkEquals(alignment.code, 2)
d.m_alignment = 0.9
checkEquals(d.m_alignment.code, 0, "int fields truncate")
local fill = d.m_fontFillColor
d.m_fontFillColor = engine.Color3B(1, 2, 3)
checkEquals(fill.g, 2)
d.m_shadow.m_shadowEnabled = true
checkEquals(d.m_shadow.m_shadowEnabled, true)
local shadow = Ext.FontShadow()
shadow.m_shadowBlur = 4
shadow.m_shadowOffset = engine.Size(3, -3)
d.m_shadow = shadow
checkEquals(d.m_shadow.m_shadowBlur, 4)
checkEquals(d.m_shadow.m_shadowOffset.height, -3)
shadow.m_shadowBlur = 5
checkEquals(d.m_shadow.m_shadowBlur, 4, "a part is copied whole")
d.m_fontSize = 18.7
checkEquals(d.m_fontSize, 18)
d.m_fontName = "DejaVu Sans"
checkEquals(d.m_fontName, "DejaVu Sans")

-- assignment errors and null selves
for _, c in ipairs({
  {"m_shadow", nil}, {"m_dimensions", nil}, {"m_fontFillColor", nil},
  {"m_shadow", Ext.FontStroke()}, {"m_alignment", "left"}, {"m_hasBold", 1},
  {"m_dimensions", engine.Point(1, 1)},
}) do
  checkError(function() d[c[1]] = c[2] end, "invalid type in variable assignment.", c[1])
end
local getters = rawget(getmetatable(d), ".get")
local setters = rawget(getmetatable(d), ".set")
checkError(function() getters.m_fontSize(nil) end, "invalid 'self' in accessing variable 'm_fontSize'")
checkError(function() setters.m_shadow(nil, Ext.FontShadow()) end,
           "invalid 'self' in accessing variable 'm_shadow'")
local collected = Ext.FontDefinition:new()
rawget(getmetatable(collected), ".collector")(collected)
checkError(function() return collected.m_hasBold end, "invalid 'self' in accessing variable 'm_hasBold'")
checkError(function() Ext.LabelTTFExt.getFontSize(nil) end, "invalid 'self' in function 'getFontSize'")

-- a value read from a record keeps the record alive after the script drops it
local held
do
  local record = Ext.FontDefinition:new_local()
  record.m_dimensions = engine.Size(7, 8)
  held = {record.m_dimensions, record.m_shadow, record.m_vertAlignment}
  record.m_vertAlignment = 2
end
for _ = 1, 3 do collectgarbage("collect") end
checkEquals(held[1].height, 8)
checkEquals(held[2].m_shadowEnabled, false)
checkEquals(held[3].code, 2)
held = nil
collectgarbage("collect")

-- the label's argument checks: typed alignments, not numbers; the parse-text handler must be a
-- function and is not kept
local label = Ext.LabelTTFExt:create()
checkEquals(tolua.type(label), "Kestro::Ext::LabelTTFExt")
checkEquals(label:getString(), "")
checkError(function() label:setHorizontalAlignment(1) end, "error in function 'setHorizontalAlignment'.")
checkError(function() label:setVerticalAlignment(nil) end, "error in function 'setVerticalAlignment'.")
checkError(function() label:setFontSize("big") end, "error in function 'setFontSize'.")
checkError(function() Ext.LabelTTFExt:setParseTextScriptHandler(nil) end,
           "error in function 'setParseTextScriptHandler'.")
Ext.LabelTTFExt:setParseTextScriptHandler(function() end)
label:setHorizontalAlignment(engine.TextHAlignment(2))
checkEquals(label:getHorizontalAlignment().code, 2)
label:setVerticalAlignment(engine.TextVAlignment(1))
checkEquals(label:getVerticalAlignment().code, 1)
label:setDimensions(engine.Size(40, 20))
checkEquals(label:getDimensions().width, 40)
label:setFontSize(30)
checkEquals(label:getFontSize(), 30)
label:setFontName("DejaVu Sans")
checkEquals(label:getFontName(), "DejaVu Sans")
checkEquals(label:description(), "<LabelTTFExt | FontName = DejaVu Sans, FontSize = 30.0>")
checkEquals(tolua.type(label.__LabelProtocol__), "LabelProtocol")

-- the style record of a label is a copy that Lua collects
for _ = 1, 500 do
  local definition = label:getTextDefinition()
  checkEquals(definition.m_fontSize, 30)
  checkEquals(definition.m_alignment.code, 2)
end
collectgarbage("collect")

-- new / new_local / the call form / delete / the collector, over every class with constructors
for i = 1, 100 do
  Ext.FontDefinition:new_local()
  Ext.FontShadow()
  Ext.FontStroke:new_local()
  Ext.FontGlow()
  local kept = Ext.FontGlow:new()
  tolua.takeownership(kept)
  Ext.LabelTTFExt:new():delete()
  Ext.LabelTTFExt:new_local()
  Ext.LabelTTFExt()
  RichLabelTTF:new():delete()
  RichLabelTTF()
  LabelBMFontMultiline:new():delete()
  LabelBMFontMultiline:new_local()
  BYGraySprite:new():delete()
  BYGraySprite()
  if i % 25 == 0 then collectgarbage("collect") end
end
testkit.drainAutoreleasePool()
collectgarbage("collect")

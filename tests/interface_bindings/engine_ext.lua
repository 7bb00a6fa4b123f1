-- The program's classes in the engine's tables: the font overrides, shared against new, and the
-- grey sprite's forms (run under the sanitizer build with leak detection).

checkEquals(rawget(_G, "UserSetting"), nil, "the overrides live in the engine's table")
local shared = engine.UserSetting:sharedUserSetting()
checkEquals(tolua.type(shared), "UserSetting")
checkEquals(engine.UserSetting:sharedUserSetting(), shared)
checkEquals(shared:getDefaultFontSize(), -1)
checkEquals(shared:getDefaultFontSizeScale(), 0)
checkEquals(shared:getDefaultFontSizeConst(), 0)
checkEquals(shared:getDefaultFont(), "")

-- a new one is the script's own: its settings are not the shared ones
local own = engine.UserSetting:new()
own:setDefaultFont("DejaVu Sans")
own:setDefaultFontSize(30.9)
own:setDefaultFontSizeScale(1.5)
own:setDefaultFontSizeConst(-2)
checkEquals(own:getDefaultFont(), "DejaVu Sans")
checkEquals(own:getDefaultFontSize(), 30)
checkEquals(own:getDefaultFontSizeScale(), 1.5)
checkEquals(own:getDefaultFontSizeConst(), -2)
checkEquals(shared:getDefaultFont(), "")
checkEquals(shared:getDefaultFontSize(), -1)
own:delete()
checkError(function() own:getDefaultFont() end, "invalid 'self' in function 'getDefaultFont'")
checkError(function() shared:setDefaultFontSize("big") end, "error in function 'setDefaultFontSize'.")

-- delete of the shared one forgets it: the next call makes a new one, with no overrides
shared:setDefaultFontSize(12)
shared:delete()
checkError(function() shared:getDefaultFontSize() end, "invalid 'self' in function 'getDefaultFontSize'")
local fresh = engine.UserSetting:sharedUserSetting()
checkEquals(fresh:getDefaultFontSize(), -1)
checkEquals(engine.UserSetting:sharedUserSetting(), fresh)

-- the grey sprite: its forms, its type, and a picture that is not there
checkEquals(rawget(_G, "GraySprite"), nil)
checkEquals(engine.GraySprite:create("no such picture.png"), nil)
checkError(function() engine.GraySprite:createWithTexture(nil, nil) end, "error in function 'createWithTexture'.")
checkError(function() engine.GraySprite:create(1, 2) end, "error in function 'create'.")

-- new / new_local / the call form / delete / the collector
for i = 1, 100 do
  engine.UserSetting:new_local():setDefaultFontSize(i)
  engine.UserSetting()
  engine.UserSetting:new():delete()
  engine.GraySprite:new():delete()
  engine.GraySprite:new_local()
  engine.GraySprite()
  if i % 25 == 0 then collectgarbage("collect") end
end
collectgarbage("collect")

-- tiled sprites: the three create forms, tried from the last; the cache's operations
checkEquals(rawget(_G, "TiledSprite"), nil)
checkError(function() engine.TiledSprite:create("frame", 10) end, "error in function 'create'.")
local tiled = engine.TiledSprite:create("no such frame", 20, 10)
checkEquals(tolua.type(tiled), "GuiTiledSprite")
checkEquals(tolua.type(tiled:getTiledSpriteSize()), "Size")
tiled:setPrefferedSize(engine.Size(30, 12))
checkEquals(tolua.type(engine.TiledSprite:create()), "GuiTiledSprite")
local manager = engine.TiledSpriteDataManager:shareTiledSpriteDataManager()
checkEquals(tolua.type(manager), "TiledSpriteDataManager")
manager:removeUnusedTextures()
engine.TiledSpriteDataManager:purge()

-- the second widget set's changes: only the listed functions, under the base chain
local W = engine.widgets
local image = W.ImageViewO:create()
checkEquals(tolua.type(image), "GuiImageViewO")
checkEquals(image:getDescription(), "ImageViewO")
image:setFlipX(true)
checkEquals(image:isFlipX(), true)
local size = image:getContentSize()
checkEquals(tolua.type(size), "Size")
testkit.drainAutoreleasePool()
collectgarbage("collect")
checkError(function() return size.width end)
local own = W.ImageViewO:new()
-- made without create: what needs the picture renderer logs and does nothing
testkit.startLogCapture()
own:loadTexture("ui/none.png", 0)
own:ignoreContentAdaptWithSize(false)
own:setScale9Enabled(true)
local bareLines = testkit.stopLogCapture()
checkEquals(#bareLines, 3, "each skipped call is logged")
checkEquals(bareLines[1]:find("loadTexture", 1, true) ~= nil, true)
checkEquals(own:getVirtualRenderer(), nil)
checkEquals(own:getContentSize().width, 0)
own:delete()
checkError(function() own:isFlipY() end, "invalid 'self' in function 'isFlipY'")

local button = W.Button:create()
checkEquals(tolua.type(button), "GuiButton")
checkEquals(tolua.type(button:getTitleRenderer()), "Kestro::Ext::LabelTTFExt")
-- bound and callable here; their effects (positions, the light of 150) are checked on Mesa in
-- WidgetSceneBindingTest.cpp
button:setTitlePosition(engine.Point(10, 10))
button:setPressedTextureOffset(engine.Point(5, 5))
button:setPressedTextureOffset(engine.Point(5, 5))
button:enableLight()
button:cancelLight()
checkEquals(tolua.type(button:getTitleDimensions()), "Size")
checkEquals(W.Button.loadTextures, nil, "the engine's own widget functions stay unbound")
checkEquals(tolua.type(W.Button:create(true)), "GuiButton")

local label = W.Label.create and W.Label:create() or nil
checkEquals(label, nil, "the label has no create here")
checkEquals(tolua.type(W.ImageView:create(true)), "GuiImageView")
checkError(function() W.Label.setTextVerticalAlignment(nil, 1) end, "error in function 'setTextVerticalAlignment'.")

-- Sprites, frames, colour layers, clipping, render textures, labels and particles as scripts
-- use them; a node destroyed natively leaves its value empty.

local director = engine.Director:getInstance()
local function frames(n)
  for i = 1, n do director:tick(1 / 60) end
end
engine.FileUtils:getInstance():addSearchPath("../render/fixtures/")

local scene = engine.Scene:create()
director:runWithScene(scene)

-- pictures: a missing one gives nil; a sprite keeps its rect through flips
check(engine.Sprite:create("no_such_picture.png") == nil, "a missing picture gives nil")
local red = engine.Sprite:create("solid_red.png")
checkEquals(red:getContentSize().width, 4)
red:setFlipX(true)
check(red:isFlipX())
red:setTextureRect(engine.Rect:new_local(0, 0, 2, 3))
checkEquals(red:getContentSize().height, 3)
local texture = engine.TextureCache:getInstance():addImage("solid_red.png")
check(rawequal(texture, red:getTexture()), "one texture per picture")
checkEquals(texture:getPixelsWide(), 4)
scene:addChild(red)

-- frames of a list over the picture
local frame = red:displayFrame()
checkEquals(frame:getRect().size.height, 3)
check(engine.SpriteFrameCache:getInstance():spriteFrameByName("no such frame") == nil)

-- colour layer, nine-slice, clipping, render texture
local layer = engine.LayerColor:create(engine.Color4B:new_local(255, 0, 0, 128), 20, 10)
checkEquals(layer:getContentSize().width, 20)
checkEquals(layer:getOpacity(), 128)
layer:changeWidthAndHeight(30, 40)
checkEquals(layer:getContentSize().height, 40)
scene:addChild(layer)
local box = engine.NineSliceSprite:create("solid_red.png")
box:setContentSize(engine.Size:new_local(40, 20))
checkEquals(box:getOriginalSize().width, 4)
local clip = engine.ClippingNode:create(engine.Sprite:create("solid_red.png"))
clip:setAlphaThreshold(0.05)
clip:setInverted(true)
check(clip:isInverted())
clip:addChild(box)
scene:addChild(clip)
check(engine.RenderTexture:create(0, 8) == nil, "an empty render texture is refused")
local target = engine.RenderTexture:create(16, 8)
target:beginWithClear(0, 0, 1, 1)
red:visit()
target:endToLua()
check(target:getSprite():isFlipY(), "a render texture's sprite is flipped")

-- character map and particles
local digits = engine.CharMapLabel:create("12", "solid_red.png", 2, 2, string.byte("0"))
checkEquals(digits:getString(), "12")
checkEquals(digits:getContentSize().width, 4)
engine.QuadParticleSystem:setRandomSeed(3)
local sparks = engine.QuadParticleSystem:createWithTotalParticles(10)
sparks:setTexture(texture)
sparks:setEmissionRate(1000)
sparks:setLife(5)
scene:addChild(sparks)
frames(2)
checkEquals(sparks:getParticleCount(), 10)

-- a node destroyed natively: its value raises the null-self error
scene:removeAllChildrenWithCleanup(true)
frames(1)
checkError(function() red:getTexture() end, "invalid 'self' in function 'getTexture'")
checkError(function() sparks:getParticleCount() end, "invalid 'self'")

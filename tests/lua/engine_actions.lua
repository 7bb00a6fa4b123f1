-- Actions, colour and layer touch settings as scripts use them, on the director's virtual clock.

local director = engine.Director:getInstance()
local function frames(n)
  for i = 1, n do director:tick(1 / 60) end
end
local function point(x, y) return engine.Point:new_local(x, y) end

local scene = engine.Scene:create()
director:runWithScene(scene)

-- a sequence with a Lua call-back that removes its node: the call-back gets the node, comes in
-- the frame the move ends, and the node's value is emptied when the node goes
local node = engine.Node:create()
scene:addChild(node)
local calledAt = {}
local start = director:getTotalFrames()
node:runAction(engine.Sequence:createWithTwoActions(
  engine.MoveBy:create(0.5, point(30, 0)),
  engine.CallFunc:create(function(target)
    calledAt[#calledAt + 1] = director:getTotalFrames() - start
    check(rawequal(target, node), "the call-back gets the node")
    checkEquals(target:getPositionX(), 30)
    target:removeFromParentAndCleanup(true)
  end)))
frames(29)
checkEquals(#calledAt, 0)
frames(1)
checkEquals(#calledAt, 1)
checkEquals(calledAt[1], 30)
checkError(function() node:getPositionX() end, "invalid 'self' in function 'getPositionX'")
frames(2)
checkEquals(#calledAt, 1, "called once")

-- a call-back that stops the sequence it runs in and starts a new one of its kind on the node:
-- each runs once, from the next frame on, until the last stops without a successor
local restarter = engine.Node:create()
scene:addChild(restarter)
local restarts = {}
local function restart(target)
  restarts[#restarts + 1] = director:getTotalFrames()
  target:stopAllActions()
  if #restarts < 3 then
    target:runAction(engine.Sequence:createWithTwoActions(engine.CallFunc:create(restart),
                                                          engine.MoveBy:create(1, point(5, 0))))
  end
end
restarter:runAction(engine.Sequence:createWithTwoActions(engine.CallFunc:create(restart),
                                                         engine.MoveBy:create(1, point(5, 0))))
frames(10)
checkEquals(#restarts, 3)
checkEquals(restarts[2] - restarts[1], 1)
checkEquals(restarts[3] - restarts[2], 1)
checkEquals(restarter:numberOfRunningActions(), 0)
restarter:removeFromParentAndCleanup(true)

-- every kind from an array; tags, groups, repeats
local sprite = engine.Node:create()
scene:addChild(sprite)
local steps = engine.Array:create()
steps:addObject(engine.Spawn:createWithTwoActions(engine.FadeTo:create(0.25, 55),
                                                  engine.ScaleTo:create(0.25, 2, 3)))
steps:addObject(engine.DelayTime:create(0.25))
steps:addObject(engine.MoveTo:create(0, point(7, 8)))
steps:addObject(engine.Repeat:create(engine.RotateBy:create(0.1, 10), 3))
steps:addObject(engine.RotateTo:create(0.2, 90))
steps:addObject(engine.FadeOut:create(0.1))
steps:addObject(engine.FadeIn:create(0.1))
local sequence = engine.Sequence:create(steps)
checkEquals(math.floor(sequence:getDuration() * 1000 + 0.5), 1200)
sequence:setTag(102)
sprite:runAction(sequence)
check(rawequal(sprite:getActionByTag(102), sequence))
checkEquals(sprite:numberOfRunningActions(), 1)
frames(15)
checkEquals(sprite:getOpacity(), 55)
checkEquals(sprite:getScaleY(), 3)
frames(15)
checkEquals(sprite:getPositionX(), 7)
frames(72 - 30)
checkEquals(sprite:numberOfRunningActions(), 0)
checkEquals(sprite:getRotation(), 90)
checkEquals(sprite:getOpacity(), 255)

local spin = engine.RepeatForever:create(engine.RotateBy:create(1, 90))
sprite:runAction(spin)
sprite:pauseSchedulerAndActions()
frames(30)
checkEquals(sprite:getRotation(), 90, "paused")
sprite:resumeSchedulerAndActions()
frames(30)
checkEquals(sprite:getRotation(), 135)
sprite:stopAllActions()
checkEquals(sprite:numberOfRunningActions(), 0)

-- the wing swing: an orbit camera and its reverse
local orbit = engine.OrbitCamera:create(0.6, 1, 0, 0, 90, 0, 0)
sprite:runAction(engine.RepeatForever:create(engine.Sequence:createWithTwoActions(orbit, orbit:reverse())))
frames(1)
checkEquals(sprite:numberOfRunningActions(), 1)
sprite:stopAllActions()

-- colour and opacity with cascade
local parent = engine.Node:create()
parent:setCascadeOpacityEnabled(true)
parent:setOpacity(128)
local child = engine.Node:create()
child:setColor(engine.Color3B:new_local(10, 20, 30))
parent:addChild(child)
checkEquals(child:getDisplayedOpacity(), 128)
checkEquals(child:getColor().g, 20)
check(child:getDisplayedColor():equals(engine.Color3B:new_local(10, 20, 30)))

-- child order
local a, b = engine.Node:create(), engine.Node:create()
parent:addChild(a, 1, 1)
parent:addChild(b, 1, 2)
parent:reorderChild(a, 1)
checkEquals(parent:getChildByTag(1):getZOrder(), 1)

-- layer touch settings; a plain layer claims nothing
local layer = engine.Layer:create()
layer:setTouchPriority(-128)
layer:setSwallowsTouches(true)
layer:setTouchEnabled(true)
scene:addChild(layer)
checkEquals(layer:getTouchPriority(), -128)
check(layer:isSwallowsTouches() and layer:isTouchEnabled())
checkEquals(layer:touchBegan(nil, nil), false)

-- bad arguments raise the binding's errors; null members of a sequence are left out
testkit.startLogCapture()
checkEquals(sprite:runAction(nil), nil)
checkEquals(#testkit.stopLogCapture(), 1, "an assertion line")
checkError(function() engine.MoveTo:create("x", point(0, 0)) end, "create")
local mixed = engine.Array:create()
mixed:addObject(engine.String:create("not an action"))
mixed:addObject(engine.DelayTime:create(0.5))
testkit.startLogCapture()
checkEquals(engine.Sequence:create(mixed):getDuration(), 0.5)
local lines = testkit.stopLogCapture()
check(#lines == 1 and lines[1]:find("element 0 is not a finite-time action", 1, true), lines[1])

testkit.drainAutoreleasePool()

-- How a scripted player aims at its target. With demo_ai (the default) the player's aim solver
-- searches angle and power; when it finds nothing (its outputs come back as the no-solution
-- markers) the player fires a fixed fallback shot. With demo_ai = 0 the script scans the
-- elevation range itself, one simulated flight (clacRoute) per try.
local Aim = {}

local NO_ANGLE, NO_POWER = -1, 4294967296

-- Shot angles as the fighter fires them: the elevation range turned to the facing side and
-- tilted with the ground under the fighter.
local function shotRange(f)
  local body = f.m_angle
  local low, high = f:getArmsMinAngle(), f:getArmsMaxAngle()
  if f:getDirection() then return low - body, high - body end
  return 180 - body - high, 180 - body - low
end

local function fallback(f)
  local low, high = shotRange(f)
  return math.floor((low + high) / 2), 60, "fallback"
end

-- One binary search of the power per angle, as many tries as the range has steps of 3 degrees:
-- clacRoute says 0 hit, 1 too far, -1 too short, 2 no flight.
local function scan(f, target)
  local solver = f:getAiClac()
  local from, to, right = f:getPoint(), target:getPoint(), f:getDirection()
  local low, high = shotRange(f)
  local angle = low
  while angle <= high do
    local lo, hi = 0, 100
    for _ = 1, 12 do
      if lo > hi then break end
      local mid = (lo + hi) / 2
      local result = solver:clacRoute(mid, angle, from, to, right)
      if result == 0 then return angle, mid, "scan" end
      if result == 1 then hi = mid - 1 elseif result == -1 then lo = mid + 1 else break end
    end
    angle = angle + 3
  end
  return fallback(f)
end

-- angle, power and how they were chosen ("solver", "fallback", "scan").
function Aim.choose(f, target)
  if demo_ai == 0 then return scan(f, target) end
  local angle, power = f:getAiClac():findFitAngleAndPower(NO_ANGLE, NO_POWER, f:getPoint(), target:getPoint(),
                                                          f.m_angle, f:getDirection())
  if angle == NO_ANGLE or power == NO_POWER or angle == nil then return fallback(f) end
  return angle, power, "solver"
end

return Aim

-- How a scripted player aims at its target. With demo_ai (the default) the player's aim solver
-- searches angle and power; when it finds nothing (its outputs come back as the no-solution
-- markers) the script scans the elevation range itself, one simulated flight (clacRoute) per
-- try, and when that finds nothing either the player fires a fixed lob. With demo_ai = 0 the
-- script only scans.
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

-- A plain lob towards the facing side.
local function fallback(f)
  return f:getDirection() and 45 or 135, 60, "fallback"
end

-- One binary search of the power per angle, the range in steps of 3 degrees: clacRoute says
-- 0 hit, 1 too far, -1 too short, 2 no flight. A target that no flight reaches (in a hole) is
-- aimed at from above, where the blast still reaches it.
local function scanAt(f, solver, to)
  local from, right = f:getPoint(), f:getDirection()
  local low, high = shotRange(f)
  local angle = low
  while angle <= high do
    local lo, hi = 0, 100
    for _ = 1, 12 do
      if lo > hi then break end
      local mid = (lo + hi) / 2
      local result = solver:clacRoute(mid, angle, from, to, right)
      if result == 0 then return angle, mid end
      if result == 1 then hi = mid - 1 elseif result == -1 then lo = mid + 1 else break end
    end
    angle = angle + 3
  end
  return nil
end

local function scan(f, target)
  local solver = f:getAiClac()
  for _, above in ipairs({0, 40, 70}) do
    local angle, power = scanAt(f, solver, engine.Point(target:getX(), target:getY() + above))
    if angle then return angle, power, "scan" end
  end
  return fallback(f)
end

-- angle, power and how they were chosen ("solver", "fallback", "scan").
function Aim.choose(f, target)
  if demo_ai == 0 then return scan(f, target) end
  local angle, power = f:getAiClac():findFitAngleAndPower(NO_ANGLE, NO_POWER, f:getPoint(), target:getPoint(),
                                                          f.m_angle, f:getDirection())
  if angle == NO_ANGLE or power == NO_POWER or angle == nil then return scan(f, target) end
  return angle, power, "solver"
end

return Aim

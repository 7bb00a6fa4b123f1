-- Table-driven checks for the binding tests: each case is {snippet, value} or
-- {snippet, error = text}. A snippet is a Lua chunk run with the names of `env` in scope; its
-- first result is compared, or the error text after the location prefix.
local cases = {}

function cases.run(list, env)
  local scope = setmetatable(env or {}, {__index = _G})
  for i, case in ipairs(list) do
    local source = case[1]
    local f = loadstring("return " .. source) or assert(loadstring(source))
    setfenv(f, scope)
    local ok, result = pcall(f)
    local label = "case " .. i .. ": " .. source
    if case.error ~= nil then
      check(not ok, label .. ": no error")
      local text = tostring(result):gsub("^%[string [^%]]*%]:%d+: ", "")
      checkEquals(text, case.error, label)
    else
      check(ok, label .. ": " .. tostring(result))
      checkEquals(result, case[2], label)
    end
  end
end

-- The error text of a failed argument check.
function cases.argError(fn, position, provided, expected)
  return "error in function '" .. fn .. "'.\n     argument #" .. position .. " is '" .. provided ..
      "'; '" .. expected .. "' expected.\n"
end

function cases.assignError(provided, expected)
  return "invalid type in variable assignment.\n     value is '" .. provided .. "'; '" .. expected ..
      "' expected.\n"
end

cases.nullSelf = "invalid 'self' in function "

return cases

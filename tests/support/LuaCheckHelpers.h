#pragma once

// Lua assertion helpers for tests that run Lua: check, checkEquals, checkError (which returns
// the error text). Load them with luaL_dostring into the state under test.
inline constexpr const char* kLuaCheckHelpers = R"lua(
function check(cond, message)
  if not cond then error(message or "check failed", 2) end
  return cond
end

function checkEquals(actual, expected, message)
  if actual ~= expected then
    error(string.format("%s: expected %q, got %q", message or "checkEquals",
                        tostring(expected), tostring(actual)), 2)
  end
end

function checkError(fn, text, message)
  local ok, err = pcall(fn)
  if ok then error((message or "checkError") .. ": no error was raised", 2) end
  err = tostring(err)
  if text and not string.find(err, text, 1, true) then
    error(string.format("%s: error %q does not contain %q", message or "checkError", err, text), 2)
  end
  return err
end
)lua";

-- The project's hook file for tolua++5.1 (-L): every binding module of the project (the
-- engine's own and the game's) is generated with it. See ToluaSupport.h for the C++ side.

-- ScriptHandler: a Lua function argument becomes a handler id of the Lua engine.
_basic['ScriptHandler'] = 'scripthandler'
_basic_ctype.scripthandler = 'int'

-- ScriptText: a text argument (checked like a string) for which nil is the empty text; plain
-- character-pointer arguments receive null for nil.
_basic['ScriptText'] = 'scripttext'
_basic_ctype.scripttext = 'const char*'

-- ScriptBytes: a Lua string argument's bytes in place, with its length; a reference parameter
-- hands the same Lua string back (no copy either way).
_basic['ScriptBytes'] = 'scriptbytes'
_basic_ctype.scriptbytes = 'ScriptBytes'

-- Class values: engine objects keep one Lua value per object (emptied when the object is
-- destroyed); destroyed objects given as arguments raise an error.
local base_get_push_function = get_push_function
function get_push_function(t)
  local f = base_get_push_function(t)
  if f == 'tolua_pushusertype' then
    f = 'engine::toluaPushUsertype'
  end
  return f
end

local base_get_to_function = get_to_function
function get_to_function(t)
  local f = base_get_to_function(t)
  if f == 'tolua_tousertype' then
    f = 'engine::toluaToUsertype'
  end
  return f
end

function pre_output_hook(package)
  -- std::string values are handed over whole (with their length), not as C text
  _basic_ctype.cppstring = 'const std::string&'
  output('#include "engine/bindings/ToluaSupport.h"\n')
end

-- Every registered class is recorded with its native type right after its tolua_cclass
-- (engine::toluaRecordClass, ToluaSupport.h): an engine object is then pushed as one whatever
-- its script base says.
local base_class_register = classClass.register
function classClass:register(pre)
  local base_output = output
  local recorded = false
  local class = self
  output = function(...)
    local line = table.concat({...})
    if not recorded and string.find(line, 'tolua_beginmodule%(tolua_S,"') then
      recorded = true
      base_output((pre or '') .. 'engine::toluaRecordClass<' .. class.type .. '>(tolua_S,"' ..
                  class.type .. '");')
    end
    base_output(...)
  end
  base_class_register(self, pre)
  output = base_output
end

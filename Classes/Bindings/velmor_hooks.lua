-- The game module's hook file: the project's shared conventions (engine/bindings/tolua_hooks.lua)
-- and what only the game module does:
-- - a null self of a battle class (the classes between any pair of "bare null-self" marks of
--   Velmor.pkg) raises exactly "invalid 'self' in function " in every function, variable and
--   delete; the module's other classes and the engine module keep tolua++'s texts, which name
--   the function or variable;
-- - a class pointer parameter marked tolua_notnil refuses nil (expected "value") and reaches
--   the operation as a pointer: for operations that would dereference it;
-- - fixed texts (FixedText) read nil when empty and refuse assignments;
-- - a number field marked tolua_unsigned reads as an unsigned number;
-- - a field declared tolua_property__queue goes through the class's getMoveQueue and
--   setMoveQueue, one declared tolua_property__shellkind through getBombInfo and setBombInfo;
-- - a value that points into another object (an embedded field, a secondary base part, a
--   reporting interface a game owns) is emptied when that object is destroyed
--   (VELMOR_PUSH_INNER, BindingSupport.h);
-- - a result marked tolua_derived is pushed as the most derived registered class of the object;
-- - the script bases of our own named by "// script base:" lines of Velmor.pkg are registered
--   as types with their bases before the first class;
-- - the type names of "// declared type:" lines of Velmor.pkg are declared with the types the
--   glue uses (tolua_usertype, nothing more).
dofile('../../engine/bindings/tolua_hooks.lua')

_basic['FixedText'] = 'fixedtext'
_basic_ctype.fixedtext = 'const std::string&'

-- Alignment fields (int codes) of a style record: read as typed alignment values that point at
-- the field itself, written from numbers (BindingSupport.h).
_basic['HAlignmentField'] = 'halignmentfield'
_basic_ctype.halignmentfield = 'int&'
_basic['VAlignmentField'] = 'valignmentfield'
_basic_ctype.valignmentfield = 'int&'

-- ScriptFunction: an argument that must be a Lua function but is not kept (no handler id).
_basic['ScriptFunction'] = 'scriptfunction'
_basic_ctype.scriptfunction = 'int'

local base_outchecktype = classDeclaration.outchecktype
function classDeclaration:outchecktype(narg)
  local check = base_outchecktype(self, narg)
  if string.find(self.mod or '', 'tolua_notnil') then
    return '(tolua_isvaluenil(tolua_S,' .. narg .. ',&tolua_err) || ' .. check .. ')'
  end
  return check
end

-- The battle classes: every class declared between a pair of marks (there may be several
-- pairs), read from the whole text once the package files are in (comments are still there then).
local bare_self_classes = {}
-- Script bases of our own without a place in the class order ("// script base: T : Base" lines
-- of Velmor.pkg), in their order.
local script_bases = {}
function preprocess_hook(package)
  for name, base in string.gmatch(package.code, "// script base: ([%w_:]+) : ([%w_:]+)\n") do
    script_bases[#script_bases + 1] = {name, base}
  end
  for name in string.gmatch(package.code, "// declared type: ([%w_:<>*]+)\n") do
    _usertype[name] = name
  end
  local regions = 0
  for region in string.gmatch(package.code, "// bare null%-self begin\n(.-)// bare null%-self end") do
    regions = regions + 1
    for name in string.gmatch(region, "class%s+([%w_]+)") do bare_self_classes[name] = true end
  end
  if regions == 0 then error("Velmor.pkg: the bare null-self marks are missing") end
end

-- A number field marked tolua_unsigned is read as an unsigned 32-bit number (the field itself
-- may be a signed int or an enumeration); assigning converts as for every number.
local base_variable_getvalue = classVariable.getvalue
function classVariable:getvalue(class, static, prop_get)
  local value = base_variable_getvalue(self, class, static, prop_get)
  if string.find(self.mod or '', 'tolua_unsigned') then
    return '(unsigned int)(' .. value .. ')'
  end
  return value
end

-- tolua_property__queue: the move queue of the network player, read and written through the
-- player's own accessors (which hold the queue with a reference).
local base_property_methods_hook = get_property_methods_hook
function get_property_methods_hook(ptype, name)
  if ptype == 'queue' then return 'getMoveQueue', 'setMoveQueue' end
  -- the fighter's shell kind, held by the fighter with a reference
  if ptype == 'shellkind' then return 'getBombInfo', 'setBombInfo' end
  if base_property_methods_hook then return base_property_methods_hook(ptype, name) end
end

local current_variable, current_function

local function in_battle_class()
  local member = current_function or current_variable
  local class = member and member.parent
  return class and class.classtype == 'class' and bare_self_classes[class.lname] or false
end

local base_output_error_hook = output_error_hook
function output_error_hook(format, a, b, c)
  if string.find(format, "^invalid 'self'") and in_battle_class() then
    return "invalid 'self' in function "
  end
  return base_output_error_hook(format, a, b, c)
end

-- Pointer results that point into self: "class::luaName".
local inner_results = {
  ['AbstractGame::getAction'] = true,
  ['AbstractGame::getTimeAction'] = true,
  ['ParallaxNode::getPosition'] = true,
  ['zef::Player::getAiClac'] = true,
  ['zef::Player::getPropByIndex'] = true,
  ['zef::BombInfo::getCraterTile'] = true,
}

local base_variable_supcode = classVariable.supcode
function classVariable:supcode(a, b)
  local outer = current_variable
  current_variable = self
  base_variable_supcode(self, a, b)
  current_variable = outer
end

local base_function_supcode = classFunction.supcode
function classFunction:supcode(a, b)
  local outer = current_function
  current_function = self
  base_function_supcode(self, a, b)
  current_function = outer
end

local shared_get_push_function = get_push_function
function get_push_function(t)
  local f = shared_get_push_function(t)
  if f ~= 'engine::toluaPushUsertype' then return f end
  local fn = current_function
  if fn and string.find(fn.mod or '', 'tolua_derived') then return 'engine::toluaPushMostDerived' end
  local v = current_variable
  if v and v.parent and v.parent.type and not v.static and
     (v.ptr == '' or v.ptr == '&' or string.find(v.mod or '', 'tolua_inherits')) then
    return 'VELMOR_PUSH_INNER'
  end
  local fn = current_function
  if fn and fn.parent and fn.parent.type and inner_results[fn.parent.type .. '::' .. fn.lname] then
    return 'VELMOR_PUSH_INNER'
  end
  return f
end

local shared_pre_output_hook = pre_output_hook
function pre_output_hook(package)
  shared_pre_output_hook(package)
  output('#include "Classes/Bindings/BindingSupport.h"\n')
end

-- The script bases are registered as types with their bases (velmor::registerScriptBase,
-- BindingSupport.h) as soon as the global table is open, before any class stands on them.
local base_package_register = classPackage.register
function classPackage:register(pre)
  local base_output = output
  local done = false
  output = function(...)
    base_output(...)
    local line = table.concat({...})
    if not done and string.match(line, "^%s*tolua_beginmodule%(tolua_S,NULL%);") then
      done = true
      for _, b in ipairs(script_bases) do
        base_output(' velmor::registerScriptBase<' .. b[1] .. '>(tolua_S,"' .. b[1] .. '","' .. b[2] .. '");')
      end
    end
  end
  base_package_register(self, pre)
  output = base_output
end

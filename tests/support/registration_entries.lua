-- The registration sequence of the generated open function (tolua_Velmor.cpp), read back as a
-- list of entries: {kind = "class", path, type, base, collector, f, v, c, members} per class with
-- the number of tolua_function, tolua_variable and tolua_constant calls inside its table and the
-- Lua names they register, in their order (members), and its constants' names in their order
-- (constants), {kind = "module", path} for each opening of a namespace table, {kind =
-- "constant", path} for constants outside a class. Used as dofile(path)(source file name [,
-- module name, default "Velmor"]); the second result is the list of type names the module
-- declares (tolua_usertype), in their order.
return function(source, module)
  local file = assert(io.open(source, "rb"))
  local text = file:read("*a")
  file:close()
  local body = assert(text:match("TOLUA_API int tolua_" .. (module or "Velmor") ..
                                  "_open %(lua_State%* tolua_S%)\n(.-)\n}\n"), "the open function")

  -- The sequence as a list of entries: {kind = "class", path, type, base, collector, counts},
  -- {kind = "module", path} for each opening of a namespace table, {kind = "constant", path, name}
  -- for constants outside a class.
  local entries = {}
  local stack = {}       -- names of the open tables (classes and namespaces), global excluded
  local classAt = {}     -- stack depth -> the class entry whose table is open there
  local pendingClass, pendingModule
  local skipping = false
  local function path(extra)
    local parts = {}
    for _, p in ipairs(stack) do parts[#parts + 1] = p end
    if extra then parts[#parts + 1] = extra end
    return table.concat(parts, ".")
  end
  for line in body:gmatch("[^\n]+") do
    if line:match("^%s*#else") then
      skipping = true
    elseif line:match("^%s*#endif") then
      skipping = false
    elseif not skipping then
      local name, typeName, base, collector = line:match('tolua_cclass%(tolua_S,"([^"]*)","([^"]*)","([^"]*)",([%w_]+)%)')
      if name then
        pendingClass = {kind = "class", path = path(name), type = typeName, base = base,
                        collector = collector ~= "NULL", f = 0, v = 0, c = 0, members = {},
                        constants = {}}
        entries[#entries + 1] = pendingClass
      end
      local module = line:match('tolua_module%(tolua_S,"([^"]*)",')
      if module then pendingModule = module end
      local begin = line:match('tolua_beginmodule%(tolua_S,"([^"]*)"%)')
      if begin then
        stack[#stack + 1] = begin
        if pendingClass and pendingClass.path == path() then
          classAt[#stack] = pendingClass
        else
          classAt[#stack] = nil
          entries[#entries + 1] = {kind = "module", path = path()}
        end
        pendingClass, pendingModule = nil, nil
      end
      if line:match("tolua_endmodule%(tolua_S%)") then
        classAt[#stack] = nil
        stack[#stack] = nil
      end
      local owner = classAt[#stack]
      local member = line:match('^%s*tolua_[fvc][a-z]+%(tolua_S,"([^"]*)"')
      if line:match("^%s*tolua_function%(") then
        assert(owner, "a function outside a class: " .. line)
        owner.f = owner.f + 1
        owner.members[#owner.members + 1] = member
      elseif line:match("^%s*tolua_variable%(") then
        assert(owner, "a variable outside a class: " .. line)
        owner.v = owner.v + 1
        owner.members[#owner.members + 1] = member
      elseif line:match("^%s*tolua_constant%(") then
        if owner then
          owner.c = owner.c + 1
          owner.members[#owner.members + 1] = member
          owner.constants[#owner.constants + 1] = member
        else
          entries[#entries + 1] = {kind = "constant", path = path(line:match('tolua_constant%(tolua_S,"([^"]*)"'))}
        end
      end
    end
  end
  check(#stack == 0, "every table is closed")

  local types = assert(text:match("static void tolua_reg_types %(lua_State%* tolua_S%)\n{\n(.-)\n}\n"),
                       "the type declarations")
  local declared = {}
  for name in types:gmatch('tolua_usertype%(tolua_S,"([^"]*)"%)') do declared[#declared + 1] = name end
  return entries, declared
end

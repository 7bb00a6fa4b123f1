-- zef.Prop: the kind constants, the figures by kind, the call form's checks, truncation and the
-- unsigned read of the kind.
local cases = require("cases")
local argError = cases.argError

local P = zef.Prop
cases.run({
  {"P.Prop_Add_Blood + P.Prop_Add_All_Blood + P.Prop_Guide + P.Prop_Enrage + P.Prop_Hide", 10},
  {"P.Prop_All_Hide * 100 + P.Prop_Fly * 10 + P.Prop_Frozen", 567},
  {"P.Prop_DanWang", 8},
  -- the amount follows the kind
  {"P(P.Prop_Add_Blood, 10, 3).m_value", 500},
  {"P(P.Prop_Add_All_Blood, 10, 3).m_value", 300},
  {"P(P.Prop_Enrage, 10, 3).m_value", 50},
  {"P(P.Prop_Fly, 10, 3).m_value", 65},
  {"P(P.Prop_Guide, 10, 3).m_value", 0},
  {"P(P.Prop_DanWang, 10, 3).m_value", 0},
  -- the figures it is given; the rest start at 0
  {"P(3, 170, 4).m_kind", 3},
  {"P(3, 170.9, 4).m_takeEnergy", 170},
  {"P(3, 170, -4.9).m_keepTime", -4},
  {"P(3, 170, 4).m_delay + P(3, 170, 4).m_propId", 0},
  {"P(12, 1, 1).m_value", 0},
  {"P(-7, 1, 1).m_kind .. ',' .. P(1000, 1, 1).m_value", "4294967289,0"},
  -- assignments truncate; the kind reads unsigned
  {"(function() local p = P(0, 1, 1) p.m_delay = 7.8 return p.m_delay end)()", 7},
  {"(function() local p = P(0, 1, 1) p.m_kind = -1 return p.m_kind end)()", 4294967295},
  {"(function() local p = P(0, 1, 1) p.m_propId = '42' return p.m_propId end)()", 42},
  {"(function() local p = P(0, 1, 1) p.m_value = 'x' end)()", error = cases.assignError("string", "number")},
  -- the constructor's checks (the call form and new_local report 'new')
  {"P(0, 10)", error = argError("new", 4, "[no object]", "number")},
  {"P:new(0, 10, 1, 2)", error = argError("new", 5, "number", "[no object]")},
  {"P:new_local(0, nil, 1)", error = argError("new", 3, "nil", "number")},
  -- no delete: a prop made with new stays native code's
  {"P.delete", nil},
  {"(function() local v = P:new(0, 1, 1) tolua.takeownership(v) return tolua.type(v) end)()", "zef::Prop"},
}, {P = P})

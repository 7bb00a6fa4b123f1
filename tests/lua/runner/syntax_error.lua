-- Must fail: does not compile.
local = 1

-- The scripts' library "SQLiteDB" (globals FIXTURES, TMP and NULLHANDLE come from the harness).

local mt = debug.getregistry()["SQLiteDB_metatable"]
check(type(mt) == "table" and mt.__index == mt, "metatable with __index = itself")
local names = {"Open", "Close", "Attach", "FetchOne", "FetchRows", "FetchOneInt", "FetchOneInt64", "FetchOneFloat",
               "FetchOneText", "ExcuteNonQuery", "BeginTransaction", "CommitTransaction", "RollbackTransaction",
               "GetLastErrorMsg"}
local count = 0
for k in pairs(mt) do if k ~= "__index" then count = count + 1 end end
checkEquals(count, 14, "methods")
for _, n in ipairs(names) do check(type(mt[n]) == "function", n) end
checkEquals(mt.__gc, nil, "handles have no finaliser")
local libraryKeys = 0
for k in pairs(SQLiteDB) do libraryKeys = libraryKeys + 1 end
checkEquals(libraryKeys, 1, "the library table holds sharedSQLiteDB only")

local a, b = SQLiteDB.sharedSQLiteDB(), SQLiteDB.sharedSQLiteDB()
check(type(a) == "userdata" and a ~= b and getmetatable(a) == mt, "a new handle per call")

-- The fixtures, opened with only a path (read-only).
check(a:Open(FIXTURES .. "/sqlite-aes128/gamedata.bin"), "open")
checkEquals(b:FetchOneInt("SELECT count(*) FROM Fixture"), 600, "both handles reach the same object")
checkEquals(a:FetchOneInt64("SELECT sum(big) FROM Fixture"), 1030816233782)
local expected = {
  [1] = {name = "row-1-27", ratio = 60.27, big = 96027, note = "n60"},
  [7] = {name = "弹道-7-384", ratio = 83.84, big = 88384, note = "n63"},
  [300] = {name = "row-300-728", ratio = 97.28, big = 4294968024, note = nil},
  [600] = {name = "row-600-216", ratio = 52.16, big = 4294967512, note = nil},
}
for id, want in pairs(expected) do
  local row = a:FetchOne("SELECT * FROM Fixture WHERE id = " .. id)
  checkEquals(row.id, id)
  checkEquals(row.name, want.name)
  checkEquals(row.ratio, want.ratio)
  checkEquals(row.big, want.big, "integers beyond 32 bits whole")
  checkEquals(row.note, want.note)
end
local rows = a:FetchRows("SELECT id, big, payload FROM Fixture ORDER BY id")
checkEquals(#rows, 600)
local sum = 0
for i, row in ipairs(rows) do
  checkEquals(row.id, i, "row order")
  checkEquals(row.payload, nil, "blobs and nulls are left out")
  sum = sum + row.big
end
checkEquals(sum, 1030816233782)

check(a:Attach(FIXTURES .. "/sqlite-aes128/goods.bin", "goods", "GoodsData", true), "attach")
checkEquals(a:FetchOneInt("SELECT sum(price) FROM GoodsData"), 13046)

-- No row, no compile.
checkEquals(select("#", a:FetchOne("SELECT * FROM Fixture WHERE 0")), 0)
local empty = a:FetchRows("SELECT * FROM Fixture WHERE 0")
check(type(empty) == "table" and next(empty) == nil, "empty table")
checkEquals(select("#", a:FetchRows("SELEC nothing")), 0)
checkEquals(select("#", a:FetchOne("SELEC nothing")), 0)
checkEquals(a:FetchOneText("SELECT big FROM Fixture"), nil)
checkEquals(a:FetchOneText("SELECT name FROM Fixture WHERE id = 1"), "row-1-27")
checkEquals(a:FetchOneFloat("SELECT ratio FROM Fixture WHERE id = 1"), 60.27)
checkEquals(a:FetchOneFloat("SELECT name FROM Fixture"), 0)
checkEquals(a:FetchOneInt("SELECT 5000000000"), 705032704, "cut to 32 bits")
checkEquals(a:FetchOneInt64("SELECT 5000000000"), 5000000000)
checkEquals(a:FetchOneInt("SELECT 'text'"), 0)
checkEquals(a:ExcuteNonQuery("CREATE TABLE x(y)"), false, "read-only")
checkEquals(a:GetLastErrorMsg(), "attempt to write a readonly database")

-- Errors.
checkError(function() a.Open(nil, "x") end, "bad argument #1 to 'Open' (SQLiteDB_metatable expected, got nil)")
checkError(function() a.Close({}) end, "SQLiteDB_metatable expected")
-- (method calls count the arguments after the handle)
checkError(function() a:FetchOne() end, "bad argument #1 to 'FetchOne' (string expected, got no value)")
checkError(function() a:Attach("p", "alias") end, "bad argument #3 to 'Attach' (string expected, got no value)")
checkError(function() a:ExcuteNonQuery({}) end, "(string expected, got table)")
checkError(function() NULLHANDLE:Close() end, "SQLiteDB_metatable except")
a:Close()
a:Close()

-- A scratch database: transactions, row tables.
check(a:Open(TMP .. "/lua.db", 6), "open read-write, create")
check(a:ExcuteNonQuery("CREATE TABLE t(v, w)"))
check(a:BeginTransaction())
check(a:ExcuteNonQuery("INSERT INTO t VALUES(1.5, 'x')"))
check(a:RollbackTransaction())
checkEquals(a:FetchOneInt("SELECT count(*) FROM t"), 0)
check(a:BeginTransaction())
check(a:ExcuteNonQuery("INSERT INTO t VALUES(-3, 'a' || char(0) || 'b')"))
check(a:CommitTransaction())
checkEquals(a:CommitTransaction(), false, "no transaction open")
local r = a:FetchOne("SELECT v, w, 7 AS v FROM t")
checkEquals(r.v, -3, "the first column of a name wins")
checkEquals(r.w, "a\0b", "texts are binary-safe")
a:Close()

-- The game-data query module: the native side's queries (shell kinds, goods, weapons) are
-- answered from the game-data database that the start script opened.
common = common or {}
common.UtilityDB = common.UtilityDB or {}

function common.UtilityDB.FetchOne(sql)
  return SQLiteDB.sharedSQLiteDB():FetchOne(sql)
end

function common.UtilityDB.FetchRows(sql)
  return SQLiteDB.sharedSQLiteDB():FetchRows(sql)
end

return common.UtilityDB

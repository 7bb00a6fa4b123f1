-- A small stand-in for the game's query module: answers through the SQLiteDB library.
common = common or {}
common.UtilityDB = {}

function common.UtilityDB.FetchOne(sql)
  return SQLiteDB.sharedSQLiteDB():FetchOne(sql)
end

function common.UtilityDB.FetchRows(sql)
  return SQLiteDB.sharedSQLiteDB():FetchRows(sql)
end

return common.UtilityDB

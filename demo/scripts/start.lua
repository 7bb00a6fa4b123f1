-- The demo's first script: plays whole battles headless, a player-against-player battle
-- (scripted and computer players) and a player-against-monster battle (walk, melee and ranged
-- monsters), each to a winner, with a readable log on standard output and a JSON file per
-- battle ("battles/<n>-<kind>.json" under the writable path).
--
-- Options (globals that --command-line may set): demo_turns (100) turns at most per battle,
-- demo_ai (1; 0: no aim solver and no computer players, every player scans its shots),
-- demo_battles ("pvp,pve"), demo_quiet (no log). The host's --seed N sets demo_seed.
print("velmor demo: battles from Lua (" .. tostring(ostype) .. ")")

demo_turns = tonumber(demo_turns) or 100
demo_ai = tonumber(demo_ai) or 1
demo_battles = demo_battles or "pvp,pve"

-- The plain modules beside this script (scripts/common, scripts/battle).
local files = engine.FileUtils:getInstance()
local here = files:fullPathForFilename("scripts/common/UtilityDB.lua")
local folder = string.match(here, "^(.*)/common/UtilityDB%.lua$")
if not folder then error("the demo's script modules are missing") end
package.path = folder .. "/?.lua;" .. package.path

require("common.UtilityDB")
local Battle = require("battle.Battle")
local Channel = require("battle.Channel")

math.randomseed(demo_seed or os.time())
local gameData = files:fullPathForFilename("data/gamedata.bin")
if not SQLiteDB.sharedSQLiteDB():Open(gameData) then
  error("the game data cannot be opened")
end
-- Opening does not read the file: the first query does. Game data that cannot be read (damaged,
-- or ciphered with another key) ends the demo here rather than playing with default shells.
local kinds = SQLiteDB.sharedSQLiteDB():FetchRows("SELECT id FROM BulletData")
if not kinds or #kinds == 0 then
  SQLiteDB.sharedSQLiteDB():Close()
  error("the game data " .. gameData .. " cannot be read (no shell kinds): damaged or not ours")
end
Channel.install()

local number = 0
for kind in string.gmatch(demo_battles, "[^,%s]+") do
  if kind ~= "pvp" and kind ~= "pve" then error("unknown battle kind '" .. kind .. "' in demo_battles") end
  number = number + 1
  Battle.play(number, kind, demo_turns)
end

SQLiteDB.sharedSQLiteDB():Close()
engine.Director:getInstance():endDirector()

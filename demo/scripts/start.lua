-- The demo's first script: greets from Lua and ends the director.
print("velmor demo: hello from Lua (" .. tostring(ostype) .. ")")
engine.Director:getInstance():endDirector()

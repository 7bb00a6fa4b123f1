-- The widget kit as the scripts drive it: paths and type names, handlers (required, replaced,
-- released), a table view laid out from a Lua data source and reporting to a Lua delegate, the
-- edit-box delegate, the polygon node's point table, and the lives of delegates and views (run
-- under the sanitizer build with leak detection).

for _, c in ipairs({
  {TableViewDelegate:new_local(), "TableViewDelegate"},
  {TableViewDataSource(), "TableViewDataSource"},
  {EditBoxDelegate(), "EditBoxDelegate"},
  {HelperMenu:create(), "HelperMenu"},
  {TableCell:create(), "TableCell"},
  {HelpScrollView:create(), "HelpScrollView"},
  {ZEFScrollView:create(engine.Size(50, 50)), "ZEFScrollView"},
  {DispenseMenu:createWithItem(nil), "DispenseMenu"},
  {DrawNode:create(), "DrawNode"},
  {BubbleText:new_local(), "BubbleText"},
}) do
  checkEquals(tolua.type(c[1]), c[2])
end
checkEquals(ZEFScrollView:create(engine.Size(50, 50)):getContainer() ~= nil, true)
checkError(function() ZEFScrollView:create(nil) end, "error in function 'create'.")

-- a bubble and a strip answer only their own functions
local bubble = BubbleText:new_local()
checkEquals(bubble.setPosition, nil)
checkEquals(bubble.setText ~= nil, true)
checkEquals(Jigsaw.setPosition, nil)

-- handlers must be functions; a replaced one is released and only the second is called
local menu = HelperMenu:create()
checkError(function() menu:setEventScriptHandler(nil) end, "error in function 'setEventScriptHandler'.")
checkError(function() menu:setTouchScriptHandler(1) end, "error in function 'setTouchScriptHandler'.")
local weak = setmetatable({}, {__mode = "k"})
local seen = {}
local delegate = TableViewDelegate:new_local()
do
  local first = function(event) seen[#seen + 1] = "first " .. event.event end
  weak[first] = true
  delegate:setScriptHandler(first)
  local menuFirst = function() end
  weak[menuFirst] = true
  menu:setTouchScriptHandler(menuFirst)
  menu:setTouchScriptHandler(function() end)
end
delegate:setScriptHandler(function(event) seen[#seen + 1] = "second " .. event.event end)
collectgarbage("collect")
collectgarbage("collect")
checkEquals(next(weak), nil, "replaced handlers are released")
local view = ZEFScrollView:create(engine.Size(10, 10))
delegate:scrollViewDidScroll(view)
checkEquals(table.concat(seen, ";"), "second scrollViewDidScroll")

-- a table view laid out from a Lua data source, reporting to a Lua delegate
local rows = {}
local source = TableViewDataSource:new()
source:setScriptHandler(function(event, size)
  if event.event == "numberOfCellsInTableView" then return 30 end
  if event.event == "cellSizeForTable" or event.event == "tableCellSizeForIndex" then
    size.width, size.height = 100, 20
    return 0
  end
  if event.event == "tableCellAtIndex" then
    rows[#rows + 1] = event.idx
    local cell = event.table:dequeueCell() or TableCell:create()
    event.ret:addObject(cell)
  end
  return 0
end)
local table1 = ZEFTableView:create(source, engine.Size(100, 60))
checkEquals(tolua.type(table1), "ZEFTableView")
checkEquals(ZEFTableView:create(source, engine.Size(100, 60), engine.Layer:create()) ~= nil, true)
rows = {}
table1:reloadData()
checkEquals(table1:numberOfCells(), 30)
check(#rows >= 3 and #rows <= 6, "only the visible rows are asked for: " .. #rows)
checkEquals(source:numberOfCellsInTableView(table1), 30)
checkEquals(source:cellSizeForTable(table1).height, 20)
checkEquals(tolua.type(source:tableCellSizeForIndex(table1, 3)), "Size")
local cell = source:tableCellAtIndex(table1, 4)
checkEquals(tolua.type(cell), "TableCell")
local reports = {}
local listener = TableViewDelegate:new()
listener:setScriptHandler(function(event)
  reports[#reports + 1] = event.event
  return 0
end)
listener:tableCellTouched(table1, cell)
listener:tableCellHighlight(table1, cell)
checkEquals(table.concat(reports, ","), "tableCellTouched,tableCellHighlight")
tolua.takeownership(listener)
listener = nil

-- a data source whose answer is not a table cell gives none
local odd = TableViewDataSource:new_local()
odd:setScriptHandler(function(event)
  if event.event == "tableCellAtIndex" then event.ret:addObject(engine.Layer:create()) end
  return 0
end)
checkEquals(odd:tableCellAtIndex(table1, 0), nil)

-- the size handed to a handler is emptied after the call
local kept
local keeper = TableViewDataSource:new_local()
keeper:setScriptHandler(function(event, size) kept = size return 0 end)
keeper:cellSizeForTable(table1)
checkError(function() return kept.width end)

-- a data source deleted behind a live view detaches itself first
source:delete()
table1:reloadData()
checkEquals(table1:numberOfCells(), 0)
collectgarbage("collect")
local holder = engine.Layer:create()
holder:retain()
do
  local collected = TableViewDataSource:new_local()
  collected:setScriptHandler(function() return 5 end)
  holder:addChild(ZEFTableView:create(collected, engine.Size(10, 10)), 0, 1)
end
collectgarbage("collect")
collectgarbage("collect")
testkit.drainAutoreleasePool()
local orphan = tolua.cast(holder:getChildByTag(1), "ZEFTableView")
check(orphan ~= nil, "the view is alive")
orphan:reloadData()
checkEquals(orphan:numberOfCells(), 0)
holder:release()

-- the edit-box delegate hands the text back
local box = engine.EditBox:create(engine.Size(80, 20))
local edits = {}
local editDelegate = EditBoxDelegate:new_local()
editDelegate:setScriptHandler(function(event)
  edits[#edits + 1] = event.event
  return 0
end)
checkEquals(editDelegate:editBoxTextChanged(box, "abc"), "abc")
editDelegate:editBoxReturn(box)
check(#edits == 2, table.concat(edits, ","))
checkError(function() editDelegate:setScriptHandler(nil) end, "error in function 'setScriptHandler'.")

-- the polygon node's point table: count above the length and elements that are not points
-- are refused with the index; 100 points are read without filling the stack
local node = DrawNode:create()
local white = engine.Color4F and engine.Color4F(1, 1, 1, 1)
local white = engine.Color4F(1, 1, 1, 1)
local triangle = {engine.Point(0, 0), engine.Point(10, 0), engine.Point(0, 10)}
node:drawPolygon(triangle, 3, white, 1, white)
node:drawPolygon(triangle, 2, white, 1, white)
checkError(function() node:drawPolygon(triangle, 4, white, 1, white) end,
           "error in function 'drawPolygon'.")
local err = checkError(function() node:drawPolygon({engine.Point(0, 0), "x", engine.Point(1, 1)}, 3, white, 1, white) end,
                       "error in function 'drawPolygon'.")
check(err:find("point 2", 1, true), err)
checkError(function() node:drawPolygon(5, 1, white, 1, white) end, "error in function 'drawPolygon'.")
checkError(function() node:drawPolygon(triangle, 3, nil, 1, white) end, "error in function 'drawPolygon'.")
local many = {}
for i = 1, 100 do many[i] = engine.Point(math.cos(i / 16) * 20, math.sin(i / 16) * 20) end
node:drawPolygon(many, 100, white, 0, white)

-- progress bars from pictures that are not there, the strip, the bubble's text
checkEquals(ProcessBar:BarWithImage(1, 2, "no fore", "no back"), nil)

-- a bubble is an engine object still: its value is emptied when it goes
local shortBubble = BubbleText:create("hi")
testkit.drainAutoreleasePool()
checkError(function() shortBubble:setText("x") end, "invalid 'self' in function 'setText'")
checkError(function() Jigsaw:create("x.png", 3) end, "error in function 'create'.")

-- new / new_local / the call form / delete / the collector, over every class with constructors
for i = 1, 100 do
  TableViewDelegate:new_local():setScriptHandler(function() end)
  TableViewDelegate()
  TableViewDataSource:new():delete()
  TableViewDataSource:new_local():setScriptHandler(function() end)
  EditBoxDelegate:new():delete()
  EditBoxDelegate()
  HelperMenu:new():delete()
  HelperMenu:new_local()
  DrawNode:new():delete()
  DrawNode()
  BubbleText:new():delete()
  BubbleText()
  if i % 25 == 0 then
    testkit.drainAutoreleasePool()
    collectgarbage("collect")
  end
end
testkit.drainAutoreleasePool()
collectgarbage("collect")

-- setDelegate on the engine's views takes anything, gives nothing and changes nothing
local plain = ZEFTableView:create(TableViewDataSource:new_local(), engine.Size(10, 10))
checkEquals(select("#", plain:setDelegate(TableViewDelegate:new_local(), 1, "x")), 0)
checkEquals(select("#", ZEFScrollView:create(engine.Size(5, 5)):setDelegate()), 0)
checkEquals(plain:numberOfCells(), 0)

// A table view laid out and scrolled by real touches through a Lua data source and delegate.

#include <algorithm>
#include <memory>
#include <set>

#include "Classes/Bindings/engine_ext/EngineExtBindings.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/UE/Widget/TableCell.h"
#include "Classes/UE/Widget/TableViewDataSource.h"
#include "Classes/UE/Widget/TableViewDelegate.h"
#include "Classes/UE/Widget/ZEFTableView.h"
#include "Classes/Control/ZEFScrollView.h"
#include "WidgetTestSupport.h"
#include "engine/base/WeakHandle.h"
#include "engine/log/Log.h"
#include "engine/scroll/TableViewCell.h"

namespace widgettest {
namespace {

using engine::Size;

class TableViewTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // rows: the count answer; rowHeight: what the size handler writes (nil: nothing; a
    // table {w, h}: both; a number: the height only); cells: what the cell handler puts into
    // "ret" ("cell", "two", "node", "none").
    run(R"(
      rows = 100
      rowHeight = 30
      cells = 'cell'
      function source(ev, size)
        local e = ev.event
        if e == 'numberOfCellsInTableView' then return rows end
        if e == 'tableCellSizeForIndex' or e == 'cellSizeForTable' then
          sizeCalls = (sizeCalls or 0) + 1
          kept = size
          if type(rowHeight) == 'table' then size.width = rowHeight[1]; size.height = rowHeight[2]
          elseif rowHeight then size.height = rowHeight end
          return
        end
        if e == 'tableCellAtIndex' then
          record('cell', ev.idx)
          if reloadsOnCell and reloadsOnCell > 0 then
            reloadsOnCell = reloadsOnCell - 1
            ev.table:reloadData()
          end
          if cells == 'none' then return end
          if cells == 'node' then ev.ret:addObject(engine.Node:create()) return end
          if cells == 'script' then
            local cell = ev.table:dequeueCell()
            if not cell then
              cell = TableCell:create()
              record('new', tolua.type(cell), cell:getIdx())
            end
            ev.ret:addObject(cell)
            return
          end
          local cell = (ev.table and ev.table:dequeueCell()) or engine.TableViewCell:create()
          ev.ret:addObject(cell)
          if cells == 'two' then ev.ret:addObject(engine.TableViewCell:create()) end
        end
      end
      -- drop: the event whose handler removes the view from the stage (once); scrolled:
      -- the scroll reports heard.
      scrolled = 0
      reloadsOnRecycle = 0
      function delegate(ev)
        if ev.event == drop then
          drop = nil
          record('drop', ev.event)
          ;(ev.view or ev.table):removeFromParentAndCleanup(true)
        end
        if ev.event == 'scrollViewDidScroll' then scrolled = scrolled + 1 return end
        if ev.event == 'tableCellWillRecycle' and reloadsOnRecycle > 0 then
          reloadsOnRecycle = reloadsOnRecycle - 1
          ev.table:reloadData()
          record('reloaded')
        end
        record(ev.event, ev.cell:getIdx())
      end
    )");
    source.reset(TableViewDataSource::create());
    source->setScriptHandler(handler("source"));
    events.reset(TableViewDelegate::create());
    events->setScriptHandler(handler("delegate"));
  }
  void TearDown() override {
    engine::Director::getInstance()->purge();
    source.reset();
    events.reset();
    WidgetTest::TearDown();
  }
  // A 200 x 300 table at the origin, rows from the top.
  ZEFTableView* table() {
    ZEFTableView* view = ZEFTableView::create(source.get(), Size(200, 300));
    view->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
    view->setDelegate(events.get());
    scene->addChild(view);
    view->reloadData();
    return view;
  }
  static std::vector<unsigned int> range(unsigned int first, unsigned int last) {
    std::vector<unsigned int> out;
    for (unsigned int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }

  std::unique_ptr<TableViewDataSource> source;
  std::unique_ptr<TableViewDelegate> events;
};

// The count through the engine's result rule: true is 1, nothing or a non-number text 0.
TEST_F(TableViewTest, CountAnswers) {
  struct Case {
    const char* answer;
    unsigned int count;
  } cases[] = {{"true", 1}, {"false", 0}, {"nil", 0}, {"'abc'", 0}, {"7.9", 7}, {"-1", 0},
               {"-2147483648", 0}};
  for (const Case& c : cases) {
    run(std::string("rows = ") + c.answer);
    EXPECT_EQ(source->numberOfCellsInTableView(nullptr), c.count) << c.answer;
  }
}

// A negative count is no count: a table asks for no row size (not a million), with a log.
TEST_F(TableViewTest, NegativeCountAsksForNoRows) {
  run("rows = -1; sizeCalls = 0");
  std::vector<std::string> lines;
  int listener = engine::addLogListener([&](const std::string& line) { lines.push_back(line); });
  ZEFTableView* view = table();
  engine::removeLogListener(listener);
  EXPECT_EQ(view->numberOfCells(), 0u);
  EXPECT_EQ(view->getContentSize().height, 0);
  lua_getglobal(L, "sizeCalls");
  EXPECT_EQ(lua_tointeger(L, -1), 0);
  lua_settop(L, 0);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("row count of -1 counts as 0") != std::string::npos;
  }));
}

// Sizes are the answer object as the handler left it; the object is emptied after the call.
TEST_F(TableViewTest, SizeAnswers) {
  run("rowHeight = nil");
  Size untouched = source->tableCellSizeForIndex(nullptr, 4);
  EXPECT_EQ(untouched.width, 0);
  EXPECT_EQ(untouched.height, 0);
  run("rowHeight = 40");
  Size heightOnly = source->cellSizeForTable(nullptr);
  EXPECT_EQ(heightOnly.width, 0);
  EXPECT_EQ(heightOnly.height, 40);
  run("rowHeight = {12, 34}");
  Size both = source->tableCellSizeForIndex(nullptr, 0);
  EXPECT_EQ(both.width, 12);
  EXPECT_EQ(both.height, 34);
  run(R"(
    local ok, err = pcall(function() return kept.width end)
    assert(not ok and err:find("invalid 'self'"), tostring(err))
  )");
}

TEST_F(TableViewTest, CellAnswers) {
  run("cells = 'two'");
  engine::TableViewCell* first = source->tableCellAtIndex(nullptr, 3);
  ASSERT_NE(first, nullptr);
  run("cells = 'node'");
  std::vector<std::string> lines;
  int listener = engine::addLogListener([&](const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(source->tableCellAtIndex(nullptr, 4), nullptr);
  engine::removeLogListener(listener);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("not a table cell"), std::string::npos) << lines.back();
  run("cells = 'none'");
  EXPECT_EQ(source->tableCellAtIndex(nullptr, 5), nullptr);
  EXPECT_EQ(heard(), "cell 3|cell 4|cell 5");
}

// 100 rows of 30 in a 300-high window: the rows in sight have cells; dragging up three rows
// recycles the three top cells and asks for the rows that come into sight.
TEST_F(TableViewTest, DraggingShowsAndRecyclesRows) {
  ZEFTableView* view = table();
  EXPECT_EQ(view->numberOfCells(), 100u);
  EXPECT_EQ(view->getContentSize().height, 3000);
  EXPECT_EQ(view->visibleIndices(), range(0, 10));
  heard();
  down(1, 100, 100);
  move(1, 100, 130);
  EXPECT_EQ(view->visibleIndices(), range(1, 11));
  move(1, 100, 160);
  move(1, 100, 190);
  EXPECT_EQ(view->visibleIndices(), range(3, 13));
  EXPECT_EQ(heard(),
            "tableCellHighlight 6|tableCellWillRecycle 0|cell 11|tableCellUnhighlight 6|"
            "tableCellWillRecycle 1|cell 12|tableCellWillRecycle 2|cell 13");
  up(1, 100, 190);
  // The top row's cell sits at the top of the content.
  EXPECT_EQ(view->cellAtIndex(3)->getPositionY(), 3000 - 4 * 30);
}

// A tap on a row: highlighted while pressed, then unhighlighted and touched.
TEST_F(TableViewTest, TapOnARow) {
  table();
  heard();
  down(1, 100, 300 - 5 * 30 - 15);  // the middle of row 5
  up(1, 100, 300 - 5 * 30 - 15);
  EXPECT_EQ(heard(), "tableCellHighlight 5|tableCellUnhighlight 5|tableCellTouched 5");
}

// A data source or delegate deleted while a table still refers to it is detached: the table
// calls it no more (a call would touch freed memory under ASan).
TEST_F(TableViewTest, DeletedDataSourceAndDelegateAreDetached) {
  ZEFTableView* view = table();
  heard();
  source.reset();
  events.reset();
  EXPECT_EQ(view->getDataSource(), nullptr);
  EXPECT_EQ(view->getDelegate(), nullptr);
  view->reloadData();
  EXPECT_EQ(view->numberOfCells(), 0u);
  down(1, 100, 100);
  move(1, 100, 160);
  up(1, 100, 160);
  EXPECT_EQ(heard(), "");
}

// A delegate that removes the table from the stage while it slides after a fling: the slide
// stops there (the view is held through the step and the stage held its last reference), and
// nothing of the freed view is read (under ASan a read fails the test).
TEST_F(TableViewTest, DelegateRemovesTheViewWhileItSlides) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept alive by another owner" : "freed");
    ZEFTableView* view = table();
    if (keep) view->retain();
    engine::WeakHandle<ZEFTableView> weak(view);
    tick();  // the stage holds the only reference now (unless kept)
    down(1, 100, 100);
    move(1, 100, 130);
    move(1, 100, 160);
    up(1, 100, 160);
    heard();
    run("drop = 'scrollViewDidScroll'; scrolled = 0");
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_NE(heard().find("drop scrollViewDidScroll"), std::string::npos);
    lua_getglobal(L, "scrolled");
    EXPECT_EQ(lua_tointeger(L, -1), 1) << "the slide ends with the view's leaving";
    lua_settop(L, 0);
    EXPECT_EQ(weak.expired(), !keep);
    if (keep) {
      EXPECT_FALSE(view->isRunning());
      const engine::Point offset = view->getContentOffset();
      tick();
      EXPECT_EQ(view->getContentOffset(), offset);
      view->release();
    }
  }
}

// A recycle report whose handler removes the table during reloadData: the reload finishes on a
// held view, which goes afterwards (under ASan a read of the freed view fails the test).
TEST_F(TableViewTest, RecycleHandlerRemovesTheViewDuringAReload) {
  ZEFTableView* view = table();
  engine::WeakHandle<ZEFTableView> weak(view);
  tick();
  heard();
  run("drop = 'tableCellWillRecycle'");
  view->reloadData();
  EXPECT_EQ(heard().substr(0, 25), "drop tableCellWillRecycle");
  EXPECT_TRUE(weak.expired());
}

// A script that takes the container out of a scroll view or a table (or empties the view) and
// drops it: the view holds its container, so scrolling, dragging, sliding, animated offsets,
// layout and drawing afterwards work on a live node (under ASan a read of a freed container
// fails the test), and the container goes with the view (also one that keeps an animated
// scroll of the view, which holds the view).
TEST_F(TableViewTest, ContainerTakenOutByAScript) {
  tolua_EngineExt_open(L);
  tolua_Velmor_open(L);
  const char* takers[] = {
      "view:getContainer():removeFromParentAndCleanup(true)",
      "view:removeAllChildrenWithCleanup(true)",
      // taken out in the middle of an animated scroll, which it keeps (paused, holding the view)
      "view:setContentOffset(engine.Point(0, -50), true) "
      "view:getContainer():removeFromParentAndCleanup(false)"};
  for (bool isTable : {false, true}) {
    for (const char* take : takers) {
      SCOPED_TRACE(std::string(isTable ? "table: " : "view: ") + take);
      engine::ScrollView* view = nullptr;
      if (isTable) {
        view = table();
      } else {
        view = ZEFScrollView::create(Size(200, 300), nullptr);
        view->setContentSize(Size(200, 900));
        scene->addChild(view);
      }
      engine::WeakHandle<engine::Node> container(view->getContainer());
      engine::WeakHandle<engine::ScrollView> weakView(view);
      engine::LuaEngine::getInstance()->pushObject(view, isTable ? "ZEFTableView" : "ZEFScrollView");
      lua_setglobal(L, "view");
      run(std::string(take) + "; collectgarbage('collect')");
      engine::AutoreleasePool::getInstance()->clear();
      ASSERT_FALSE(container.expired()) << "the view holds its container";
      EXPECT_EQ(view->getContainer(), container.get());
      run("view:setContentOffset(engine.Point(0, -120)); assert(view:getContentOffset().y == -120)");
      EXPECT_EQ(view->getContentOffset().y, -120);
      EXPECT_EQ(view->minContainerOffset().y, 300 - view->getContentSize().height);
      down(1, 100, 100);
      move(1, 100, 130);
      move(1, 100, 160);
      up(1, 100, 160);
      for (int i = 0; i < 40; ++i) tick();
      run("view:setContentOffset(engine.Point(0, -60), true)");
      for (int i = 0; i < 20; ++i) tick();
      EXPECT_EQ(view->getContentOffset().y, -60) << "a container out of the view moves at once";
      view->setContentSize(Size(200, 600));
      view->addChild(engine::Node::create());
      if (isTable) static_cast<ZEFTableView*>(view)->reloadData();
      draw();
      run("view = nil; collectgarbage('collect')");
      view->removeFromParent();
      engine::AutoreleasePool::getInstance()->clear();
      EXPECT_TRUE(weakView.expired());
      EXPECT_TRUE(container.expired()) << "the container goes with the view";
      heard();
    }
  }
}

// Every row in sight has its own cell, in the container at the row's place, and no other
// cell is there.
void expectWholeRows(ZEFTableView* view, const std::vector<unsigned int>& rows) {
  EXPECT_EQ(view->visibleIndices(), rows);
  std::set<engine::TableViewCell*> cells;
  for (unsigned int row : rows) {
    engine::TableViewCell* cell = view->cellAtIndex(row);
    ASSERT_NE(cell, nullptr) << "row " << row << " is blank";
    EXPECT_EQ(cell->getParent(), view->getContainer()) << row;
    EXPECT_EQ(cell->getPosition(), view->offsetFromIndex(row)) << row;
    cells.insert(cell);
  }
  EXPECT_EQ(cells.size(), rows.size()) << "a cell serves two rows";
  EXPECT_EQ(view->getContainer()->getChildrenCount(), rows.size());
}

// A recycle handler that reloads the table (while a drag recycles a row, and inside a reload
// of its own): the reload follows the report, no cell is queued twice and no row is left blank.
TEST_F(TableViewTest, ReloadFromARecycleReportFollowsIt) {
  ZEFTableView* view = table();
  heard();
  run("reloadsOnRecycle = 1");
  down(1, 100, 100);
  move(1, 100, 130);  // row 0 leaves the window; its report asks for a reload
  const std::string first = heard();
  EXPECT_EQ(first.substr(0, 40), "tableCellHighlight 6|reloaded|tableCellW") << first;
  // The reload put the table back at its top (as every reload does) with every row whole.
  expectWholeRows(view, range(0, 10));
  move(1, 100, 160);
  move(1, 100, 190);
  up(1, 100, 190);
  expectWholeRows(view, range(2, 12));

  // A cell answer that asks for a reload (a row updated by the scripts): the reload follows
  // the answer.
  run("reloadsOnCell = 1");
  view->updateCellAtIndex(3);
  run("reloadsOnCell = 0");
  expectWholeRows(view, range(0, 10));

  // A reload whose reports ask for a reload again: it follows once; a row count answer that
  // always asks for one ends after a bounded number of reloads, with a log.
  run("reloadsOnRecycle = 1000");
  view->reloadData();
  run("reloadsOnRecycle = 0");
  expectWholeRows(view, range(0, 10));
  run(R"(
    counted = 0
    local plain = source
    function source(ev, size)
      if ev.event == 'numberOfCellsInTableView' then counted = counted + 1; ev.table:reloadData() end
      return plain(ev, size)
    end
  )");
  source->setScriptHandler(handler("source"));
  std::vector<std::string> lines;
  int listener = engine::addLogListener([&](const std::string& line) { lines.push_back(line); });
  view->reloadData();
  engine::removeLogListener(listener);
  lua_getglobal(L, "counted");
  EXPECT_EQ(lua_tointeger(L, -1), engine::TableView::kMaxReloadRounds);
  lua_settop(L, 0);
  expectWholeRows(view, range(0, 10));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("reloadData asked for again") != std::string::npos;
  }));
}

// A recycle handler that updates rows (the leaving cell's own, the next one, row 0) while a
// drag recycles several rows at once, and inside a reload: every row in sight keeps its own
// cell, no cell is queued twice, and updates whose reports update again end (their nesting is
// bounded, with a log).
TEST_F(TableViewTest, RowUpdatesFromARecycleReport) {
  run(R"(
    local plain = delegate
    function delegate(ev)
      if ev.event == 'tableCellWillRecycle' and updates then
        reports = reports + 1
        local idx = ev.cell:getIdx()
        for _, step in ipairs(updates) do
          ev.table:updateCellAtIndex(step == 'own' and idx or step == 'next' and idx + 1 or step)
        end
      end
      return plain(ev)
    end
  )");
  events->setScriptHandler(handler("delegate"));
  const char* cases[] = {"{'own'}", "{'next'}", "{'next', 0}", "{0, 'own', 'next'}"};
  for (const char* updates : cases) {
    SCOPED_TRACE(updates);
    run("updates = nil");
    ZEFTableView* view = table();
    run(std::string("reports = 0 updates = ") + updates);
    down(1, 100, 100);
    move(1, 100, 190);  // rows 0 to 2 leave at once
    move(1, 100, 280);
    up(1, 100, 280);
    expectWholeRows(view, view->visibleIndices());
    view->reloadData();
    expectWholeRows(view, range(0, 10));
    lua_getglobal(L, "reports");
    EXPECT_GT(lua_tointeger(L, -1), 0);
    EXPECT_LT(lua_tointeger(L, -1), 5000) << "the nesting of updates is bounded";
    lua_settop(L, 0);
    run("updates = nil");
    std::set<engine::TableViewCell*> queued;
    while (engine::TableViewCell* cell = view->dequeueCell()) {
      EXPECT_TRUE(queued.insert(cell).second) << "a cell queued twice";
      ASSERT_LT(queued.size(), 1000u);
    }
    view->removeFromParentAndCleanup(true);
    engine::AutoreleasePool::getInstance()->clear();
  }
}

// Handler ids of both objects are released when replaced and with the object.
TEST_F(TableViewTest, HandlerIdsAreReleased) {
  const int old = source->getScriptHandler();
  source->setScriptHandler(handler("source"));
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, old));
  const int current = events->getScriptHandler();
  events.reset();
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, current));
}

// Cells the scripts create serve as rows: new ones come with index 0, take their row's index
// and place, live on with the table after the frame's autorelease pool drains, and come back
// from the queue when their row leaves the window.
TEST_F(TableViewTest, ScriptCreatedCellsServeAsRows) {
  tolua_EngineExt_open(L);
  tolua_Velmor_open(L);
  run("cells = 'script'");
  ZEFTableView* view = table();
  const std::string created = heard();
  int made = 0;
  for (size_t at = created.find("new "); at != std::string::npos; at = created.find("new ", at + 1)) {
    EXPECT_EQ(created.compare(at, 16, "new TableCell 0|"), 0) << created.substr(at, 20);
    ++made;
  }
  EXPECT_GE(made, 11) << created;
  engine::AutoreleasePool::getInstance()->clear();
  auto* top = dynamic_cast<TableCell*>(view->cellAtIndex(0));
  ASSERT_NE(top, nullptr);
  engine::WeakHandle<TableCell> weak(top);
  for (unsigned int row : range(0, 10)) {
    auto* cell = dynamic_cast<TableCell*>(view->cellAtIndex(row));
    ASSERT_NE(cell, nullptr) << row;
    EXPECT_EQ(cell->getIdx(), row);
    EXPECT_EQ(cell->getParent(), view->getContainer());
    EXPECT_EQ(cell->getPosition(), view->offsetFromIndex(row));
  }
  down(1, 100, 100);
  move(1, 100, 130);
  up(1, 100, 130);
  EXPECT_EQ(view->cellAtIndex(11), top) << "row 0's cell, recycled, shows row 11";
  EXPECT_EQ(top->getIdx(), 11u);
  EXPECT_EQ(heard(), "tableCellHighlight 6|tableCellWillRecycle 0|cell 11|tableCellUnhighlight 6");
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_FALSE(weak.expired());
  view->removeFromParent();
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_TRUE(weak.expired()) << "the cells go with the table";
}

}  // namespace
}  // namespace widgettest

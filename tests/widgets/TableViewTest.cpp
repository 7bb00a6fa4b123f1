// A table view laid out and scrolled by real touches through a Lua data source and delegate.

#include <memory>

#include "Classes/UE/Widget/TableCell.h"
#include "Classes/UE/Widget/TableViewDataSource.h"
#include "Classes/UE/Widget/TableViewDelegate.h"
#include "Classes/UE/Widget/ZEFTableView.h"
#include "WidgetTestSupport.h"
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
          kept = size
          if type(rowHeight) == 'table' then size.width = rowHeight[1]; size.height = rowHeight[2]
          elseif rowHeight then size.height = rowHeight end
          return
        end
        if e == 'tableCellAtIndex' then
          record('cell', ev.idx)
          if cells == 'none' then return end
          if cells == 'node' then ev.ret:addObject(engine.Node:create()) return end
          local cell = (ev.table and ev.table:dequeueCell()) or engine.TableViewCell:create()
          ev.ret:addObject(cell)
          if cells == 'two' then ev.ret:addObject(engine.TableViewCell:create()) end
        end
      end
      function delegate(ev)
        if ev.event == 'scrollViewDidScroll' then return end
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
  } cases[] = {{"true", 1}, {"false", 0}, {"nil", 0}, {"'abc'", 0}, {"7.9", 7}};
  for (const Case& c : cases) {
    run(std::string("rows = ") + c.answer);
    EXPECT_EQ(source->numberOfCellsInTableView(nullptr), c.count) << c.answer;
  }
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

// Handler ids of both objects are released when replaced and with the object.
TEST_F(TableViewTest, HandlerIdsAreReleased) {
  const int old = source->getScriptHandler();
  source->setScriptHandler(handler("source"));
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, old));
  const int current = events->getScriptHandler();
  events.reset();
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, current));
}

TEST_F(TableViewTest, ScriptCreatedCell) {
  TableCell* cell = TableCell::create();
  EXPECT_EQ(cell->getIdx(), 0u);
}

}  // namespace
}  // namespace widgettest

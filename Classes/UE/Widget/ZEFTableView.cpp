/*
 * Creates a table view that is laid out before it is returned. The data source has to be set
 * before the two layout calls, which depend on its rows.
 */
#include "Classes/UE/Widget/ZEFTableView.h"

#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"

ZEFTableView* ZEFTableView::create(engine::TableViewDataSource* dataSource,
                                   const engine::Size& viewSize, engine::Node* container) {
  auto* table = new ZEFTableView();
  if (!table->initWithViewSize(viewSize, container)) {
    delete table;
    return nullptr;
  }
  table->autorelease();
  table->setDataSource(dataSource);
  table->updateCellPositions();
  table->updateContentSize();
  return table;
}

void ZEFTableView::registerWithTouchDispatcher() {
  // The final false is the swallow flag, so a claimed touch still reaches other delegates.
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -128, false);
}

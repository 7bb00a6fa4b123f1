/*
 * Builds one page of map items inside its own menu and passes a tapped item's id on to a target.
 * Both create forms end in initWithIds, which fills the menu and a parallel item array; a tap then
 * enters onClick, which looks the sender up in that array.
 */
#include "Classes/UE/Widget/MapSelectLayer.h"

#include "Classes/UE/Widget/MapItem.h"
#include "Classes/UE/Widget/MyMenu.h"
#include "engine/base/Array.h"

MapSelectLayer* MapSelectLayer::create(const std::vector<int>& ids) {
  auto* page = new MapSelectLayer();
  if (!page->initWithIds(ids)) {
    delete page;
    return nullptr;
  }
  page->autorelease();
  return page;
}

MapSelectLayer* MapSelectLayer::create(const std::vector<int>& ids, engine::Ref* target,
                                       SEL_MapClick selector) {
  MapSelectLayer* page = create(ids);
  if (page) {
    page->m_target = target;
    page->m_selector = selector;
  }
  return page;
}

MapSelectLayer::~MapSelectLayer() {
  // An init that fails early leaves m_items null.
  if (m_items) m_items->release();
}

bool MapSelectLayer::initWithIds(const std::vector<int>& ids) {
  if (!initWithColor(engine::Color4B(0, 0, 0, 0), 500, 450)) return false;
  m_menu = MyMenu::create();
  if (!m_menu) return false;
  m_menu->setPosition(0, 0);
  m_menu->setTouchPriority(-129);
  m_items = engine::Array::createWithCapacity(static_cast<unsigned int>(ids.size()));
  // The array comes autoreleased, so the page takes its own reference, which the destructor gives
  // back.
  m_items->retain();
  float y = 385;
  for (size_t i = 0; i < ids.size(); ++i) {
    MapItem* item = MapItem::create(this, menu_selector(MapSelectLayer::onClick), ids[i]);
    if (!item) continue;
    if (i % 2 == 0) {
      item->setPosition(140, y);
    } else {
      // y has already dropped 53 for the left item, so adding 53 puts the pair level: items 0 and
      // 1 sit at (140, 385) and (410, 385), item 2 at (140, 279).
      item->setPosition(410, y + 53);
    }
    m_menu->addChild(item);
    m_items->addObject(item);
    y -= 53;
  }
  addChild(m_menu);
  return true;
}

void MapSelectLayer::setVisibleRect(const engine::Rect& rect) { m_menu->setVisibleRect(rect); }

void MapSelectLayer::onClick(engine::Ref* sender) {
  for (unsigned int i = 0; i < m_items->count(); ++i) {
    auto* item = static_cast<MapItem*>(m_items->objectAtIndex(i));
    if (item != sender) continue;
    if (m_target && m_selector) (m_target->*m_selector)(item->getId());
    return;
  }
}

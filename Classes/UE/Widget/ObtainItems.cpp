/*
 * Shows obtained items in batches of up to four and uses up the array as it goes. The layout
 * callbacks store the card centres and wire the confirm button; FinishInitControls then places the
 * first batch, so the centres must be known by then. Confirm places another batch or, with nothing
 * left, removes the pop-up: six items show as four, then two, then it closes.
 */
#include "Classes/UE/Widget/ObtainItems.h"

#include "Classes/UE/Widget/ObtainData.h"
#include "Classes/UE/Widget/ObtainView.h"
#include "engine/base/Array.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/NineSliceSprite.h"

namespace {
constexpr int kBackground = 4;
constexpr int kFirstCard = 5;
constexpr int kConfirm = 9;
constexpr int kCards = 4;
}  // namespace

void ObtainItems::InitControl(int id, engine::Node* node) {
  if (id != kConfirm) return;
  if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
    item->setTarget(this, menu_selector(ObtainItems::sureBtnCallBack));
  }
}

void ObtainItems::FinishInitControls() { placeItems(); }

void ObtainItems::InitPlaceholder(int id, float x, float y, float width, float height) {
  // x and y are the area's upper left corner, with y pointing up: (100, 400) sized 200 x 100 has
  // its centre at (200, 350).
  engine::Point centre(x + width / 2, y - height / 2);
  if (id == kBackground) {
    if (engine::NineSliceSprite* background =
            engine::NineSliceSprite::createWithSpriteFrameName("public_bg4.png")) {
      background->setPosition(centre);
      background->setContentSize(engine::Size(width, height));
      addChild(background);
    }
  } else if (id >= kFirstCard && id < kFirstCard + kCards) {
    m_positions[id - kFirstCard] = centre;
  }
}

engine::Array* ObtainItems::items() const {
  auto* array = dynamic_cast<engine::Array*>(getUserObject());
  if (!array) return nullptr;
  for (unsigned int i = 0; i < array->count(); ++i) {
    // One foreign entry rejects the whole array; this check is what lets placeItems use
    // static_cast.
    if (!dynamic_cast<ObtainData*>(array->objectAtIndex(i))) return nullptr;
  }
  return array;
}

void ObtainItems::placeItems() {
  engine::Array* array = items();
  if (!array) return;
  for (int card = 0; card < kCards && array->count() > 0; ++card) {
    auto* data = static_cast<ObtainData*>(array->objectAtIndex(0));
    // The card is built before its record is removed, because the array may hold the record's last
    // reference.
    ObtainView* view = new ObtainView(*data);
    view->setPosition(m_positions[card]);
    addChild(view);
    array->removeObjectAtIndex(0);
  }
}

void ObtainItems::sureBtnCallBack(engine::Ref*) {
  engine::Array* array = items();
  if (array && array->count() > 0) {
    placeItems();
    return;
  }
  retain();  // the menu that called may hold the last reference through the layer
  removeFromParentAndCleanup(true);
  release();
}

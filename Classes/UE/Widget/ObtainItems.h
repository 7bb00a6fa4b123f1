#pragma once

#include "Classes/Control/LayerBase.h"
#include "engine/base/Point.h"

namespace engine {
class Array;
}

// The obtained-items pop-up: a layout layer whose placeholder 4 is the background area,
// placeholders 5 to 8 the centres of four cards and control 9 the confirm button. The items are
// the layer's user object, an engine array of ObtainData taken from the front four at a time;
// confirm shows the next four and closes the pop-up when none are left. It sends no script
// events for controls, placeholders or the end of the layout.
class ObtainItems : public LayerBase {
 public:
  void InitControl(int id, engine::Node* node) override;
  void FinishInitControls() override;
  void InitPlaceholder(int id, float x, float y, float width, float height) override;

  // Places the next up to four cards.
  void placeItems();
  void sureBtnCallBack(engine::Ref* sender);
  void removeSelfCallBack(float) {}

  const engine::Point& getCardPosition(int index) const { return m_positions[index]; }

 private:
  // The user object as an array of ObtainData; null (counted as empty) otherwise.
  engine::Array* items() const;

  engine::Point m_positions[4];
};

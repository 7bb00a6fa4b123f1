#pragma once

#include "engine/scene/Layer.h"

class ObtainData;

// One obtained-item card: a 230 x 110 background ("3.png") centred on the card's origin, the
// item's picture, its name and "X<count>". The card is autoreleased at construction.
class ObtainView : public engine::Layer {
 public:
  explicit ObtainView(const ObtainData& data);
};

/*
 * Builds a card entirely in its constructor from background, picture, name and count, adding the
 * background first so that the rest is drawn over it. A part that cannot be created is left out
 * and the others still appear.
 */
#include "Classes/UE/Widget/ObtainView.h"

#include "Classes/UE/Widget/ObtainData.h"
#include "engine/base/String.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextLabel.h"

ObtainView::ObtainView(const ObtainData& data) {
  init();
  autorelease();
  setContentSize(engine::Size(300, 300));
  if (engine::NineSliceSprite* background =
          engine::NineSliceSprite::createWithSpriteFrameName("3.png")) {
    background->setContentSize(engine::Size(230, 110));
    background->setPosition(0, 0);
    addChild(background);
  }
  if (engine::Sprite* picture = engine::Sprite::create(data.picturePath)) {
    picture->setAnchorPoint(engine::Point(0, 0));
    // The background spans -115 to 115 by -55 to 55, so this corner lies 15 points in from its
    // left edge and 18 above its bottom.
    picture->setPosition(-100, -37);
    addChild(picture);
  }
  if (engine::TextLabel* name = engine::TextLabel::create(
          data.name, "Arial", 22, engine::Size(116, 52),
          engine::kTextAlignLeft | engine::kTextAlignTop)) {
    name->setAnchorPoint(engine::Point(0, 0));
    name->setPosition(-18, -20);
    addChild(name);
  }
  std::string count = engine::String::createWithFormat("X%d", data.count)->getCString();
  if (engine::TextLabel* label = engine::TextLabel::create(count, "Arial", 18)) {
    label->setAnchorPoint(engine::Point(0, 0));
    // Starts 10 points below the bottom of the name's box, which covers y -20 to 32.
    label->setPosition(-15, -30);
    addChild(label);
  }
}

/*
 * Assembles a menu button from stacked sprites and later changes their pictures in place. create
 * loads the sheet first because the frame lookups depend on it, then adds the children in drawing
 * order. setMapID and setRoundTime work on the two sprites kept as members; only the overlay on
 * the map picture is replaced as a node. A picture that does not load becomes an empty sprite, so
 * the layout code needs no null checks.
 */
#include "Classes/UE/Widget/MapInfoButton.h"

#include "engine/base/String.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace {

const char* const kSheet = "common/map_info_button.plist";

engine::Sprite* frameSprite(const char* name) {
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
  return sprite ? sprite : engine::Sprite::create();
}

// A sprite of the picture's texture; without a texture when the picture does not load.
engine::Sprite* textureSprite(const std::string& file) {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
  engine::Sprite* sprite = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
  return sprite ? sprite : engine::Sprite::create();
}

void showTexture(engine::Sprite* sprite, const std::string& file) {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
  // A null texture is passed on as well, so a failed load does not leave the former map's picture
  // in place.
  sprite->setTexture(texture);
  if (texture) {
    engine::Size size = texture->getContentSize();
    // A new texture does not change the sprite's rect by itself. Without this a picture of another
    // size would be cropped, and setOverlay would centre on the old size.
    sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
  }
}

}  // namespace

MapInfoButton* MapInfoButton::create(engine::Ref* target, engine::SEL_MenuHandler selector) {
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
  auto* button = new MapInfoButton();
  // The same frame is used for the normal and the selected state, but as two sprites, since a node
  // can have only one parent.
  if (!button->initWithNormalSprite(frameSprite("room_8.png"), frameSprite("room_8.png"), nullptr,
                                    target, selector)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  button->m_map = textureSprite("common/random_map_1.png");
  button->m_map->setAnchorPoint(engine::Point(0, 0));
  button->m_map->setPosition(14, 10);
  button->addChild(button->m_map);
  engine::Sprite* overlay = textureSprite("common/random_map_2.png");
  overlay->setPosition(button->m_map->getContentSize().width / 2 + 30,
                       button->m_map->getContentSize().height / 2);
  // setOverlay finds the overlay to replace by this tag, not by a pointer.
  overlay->setTag(kOverlayTag);
  button->m_map->addChild(overlay);

  engine::Sprite* word = frameSprite("roomInfoWord.png");
  word->setPosition(50, 124);
  button->addChild(word);
  engine::Sprite* panel = frameSprite("roomSmallMapInfoPanelBtn.png");
  panel->setPosition(248, 38);
  button->addChild(panel);
  engine::Sprite* frame = frameSprite("room_9.png");
  frame->setAnchorPoint(engine::Point(0, 0));
  frame->setPosition(6, 3);
  button->addChild(frame);
  button->m_roundTime = frameSprite("room_7b.png");
  button->m_roundTime->setAnchorPoint(engine::Point(0, 0));
  button->m_roundTime->setPosition(25, 14);
  button->addChild(button->m_roundTime);
  return button;
}

void MapInfoButton::setOverlay(const char* file, float xShift) {
  // Removing before adding keeps a single overlay on the map picture, however often the map
  // changes.
  m_map->removeChildByTag(kOverlayTag, true);
  engine::Sprite* overlay = textureSprite(file);
  overlay->setTag(kOverlayTag);
  overlay->setAnchorPoint(engine::Point(0.5f, 0.5f));
  // Reads the map picture's current size, so showTexture has to run first, as setMapID does. A
  // picture 200 wide with a shift of 30 puts the overlay at x 130.
  overlay->setPosition(m_map->getContentSize().width / 2 + xShift,
                       m_map->getContentSize().height / 2);
  m_map->addChild(overlay);
}

void MapInfoButton::setMapID(int id) {
  if (id < 0) {
    showTexture(m_map, "common/random_map_1.png");
    setOverlay("common/random_map_2.png", 30);
  } else {
    showTexture(m_map, engine::String::createWithFormat("map/%d/map.png", id)->getCString());
    setOverlay(engine::String::createWithFormat("map/%d/zi.png", id)->getCString(), 0);
  }
}

void MapInfoButton::setRoundTime(int kind) {
  if (kind == -1) return;
  char letter = kind == 0 ? 'a' : kind == 1 ? 'b' : 'c';
  std::string name = std::string("room_7") + letter + ".png";
  // The frame cache may have dropped the sheet since create, so it is added again before the
  // lookup. If the frame is still not found, the present picture stays.
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
  if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name)) {
    m_roundTime->setDisplayFrame(frame);
  }
}

/*
 * Puts together one menu item out of a map picture, a hidden selection frame, a border and a name
 * picture. The picture comes first because its size sets that of the selection frame, which
 * becomes its child. Border and name are children of the item itself and are added once its init
 * has succeeded.
 */
#include "Classes/UE/Widget/MapItem.h"

#include "engine/base/String.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"

namespace {

std::string mapPath(int id, const char* file) {
  return engine::String::createWithFormat("map/%d/%s", id, file)->getCString();
}

// A sprite of the file, or an empty sprite when it does not load.
engine::Sprite* spriteOf(const std::string& path) {
  engine::Sprite* sprite = engine::Sprite::create(path);
  return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

MapItem* MapItem::create(engine::Ref* target, engine::SEL_MenuHandler selector, int id) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  std::string path = id < 0 ? "common/random_map_1.png" : mapPath(id, "map.png");
  engine::Sprite* picture = nullptr;
  // A missing file leads to the placeholder picture, while spriteOf covers a file that exists but
  // does not load.
  if (files->isFileExist(path)) {
    picture = spriteOf(path);
    if (id < 0) {
      engine::Sprite* overlay = spriteOf("common/random_map_2.png");
      overlay->setPosition(picture->getContentSize().width / 2,
                           picture->getContentSize().height / 2);
      picture->addChild(overlay);
    }
  } else {
    picture = spriteOf("avatar/map.png");
  }
  const engine::Size size = picture->getContentSize();
  engine::NineSliceSprite* select = engine::NineSliceSprite::create("common/select.png");

  auto* item = new MapItem();
  item->m_id = id;
  if (select) {
    // The frame is 20 larger both ways and centred, so it stands out by 10 on each side: a 180 x
    // 120 picture gets a 200 x 140 frame.
    select->setContentSize(engine::Size(size.width + 20, size.height + 20));
    // The item keeps a bare pointer; the frame lives as long as the picture that holds it as a
    // child.
    item->setSpriteSelect(select);
    select->setPosition(size.width / 2, size.height / 2);
    picture->addChild(select);
    select->setVisible(false);
  }
  engine::Sprite* border = spriteOf("avatar/map_kuang.png");
  border->setAnchorPoint(engine::Point(0, 0));
  border->setScale(0.96f);
  border->setPosition(-5, -5);
  std::string namePath = mapPath(id, "zi.png");
  engine::Sprite* name = files->isFileExist(namePath) ? spriteOf(namePath) : engine::Sprite::create();
  name->setPosition(130, 45);
  if (!item->initWithNormalSprite(picture, nullptr, nullptr, target, selector)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  item->addChild(border);
  item->addChild(name);
  return item;
}

#include "Classes/Scene/Avatar/GreyHead.h"

#include "engine/log/Log.h"

// SEAM: the grey sprite class (BYGraySprite) comes with the text-rendering extensions; until
// they are part of the tree no grey sprite can be made. Once they are, this becomes
//   return BYGraySprite::createWithTexture(texture, rect);
engine::Sprite* makeGreyHeadSprite(engine::Texture2D* texture, const engine::Rect& rect) {
  (void)texture;
  (void)rect;
  engine::log("Avatar: no grey sprite class; the grey head cannot be made");
  return nullptr;
}

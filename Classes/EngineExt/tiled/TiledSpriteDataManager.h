#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Dictionary;
class Image;
}
class TextureInfo;

// The nine-piece frames of one atlas ("ui/public/tiledPic.png" with its property list
// "ui/public/tiledPic.plist"; piece k of frame F is named "Fk.png", pieces numbered from the
// top-left corner clockwise, 9 the centre) and the textures composed from them by frame name
// and size. One instance per process, made on first use.
class TiledSpriteDataManager : public engine::Ref {
 public:
  static TiledSpriteDataManager* shareTiledSpriteDataManager();
  static void purge();
  ~TiledSpriteDataManager() override;

  engine::Image* getPngImage() const { return m_atlas; }
  engine::Dictionary* getPngInfo() const { return m_frames; }
  // A decoded picture by path, kept in the image cache.
  engine::Image* getImage(const std::string& path);
  // The composed texture of the frame at that size (a leading "...ui/" of the name dropped),
  // made on the first request and kept under "<name><w>-<h>.png"; null when the frame is not
  // in the atlas.
  TextureInfo* getTexture(const std::string& name, int width, int height);
  // A new composition (autoreleased), or null when a piece is missing or the size is refused.
  TextureInfo* createTexture(const std::string& name, int width, int height);
  // The pixels of a composition (width x height, 4 bytes a pixel, rows from the top), before
  // they become a texture; false when a piece is missing or the size is refused.
  bool composePixels(const std::string& name, int width, int height,
                     std::vector<unsigned char>& out) const;
  // Drops the compositions that nothing but the cache holds.
  void removeUnusedTextures();
  // Compositions kept now.
  unsigned int textureCount() const;
  static std::string textureKey(const std::string& name, int width, int height);

  // Largest side of a composition.
  static constexpr int kMaxSide = 4096;

 private:
  TiledSpriteDataManager() = default;
  bool init();
  // The atlas rectangle of a piece; false when the atlas lacks it, it is not readable, or it is
  // not finite, negative or outside the atlas picture (logged).
  bool pieceRect(const std::string& name, int piece, float out[4]) const;

  engine::Dictionary* m_imageCache = nullptr;
  engine::Dictionary* m_textureCache = nullptr;
  engine::Image* m_atlas = nullptr;
  engine::Dictionary* m_frames = nullptr;
};

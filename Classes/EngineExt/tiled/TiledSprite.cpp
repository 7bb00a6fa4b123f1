/*
 * Draws nine piece files into a render texture, reads the pixels back, converts them to an upright
 * picture with straight alpha and stores it in the texture cache. A cache hit skips all of that
 * and only attaches the texture. Drawing, flushing and reading must happen in that order between
 * beginning and ending the render target.
 */
#include "Classes/EngineExt/tiled/TiledSprite.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/image/Image.h"
#include "engine/log/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"

using engine::Point;

namespace {
// Whole tiles of a step in a length: none for a step or length of 0 or less.
int wholeTiles(float length, float step) {
  if (!(length > 0) || !(step > 0)) return 0;
  // Only complete tiles count: 100 over 32 gives 3. The cap keeps the cast inside the int range
  // when the step is tiny.
  const double n = std::floor(static_cast<double>(length) / step);
  return n > 1e6 ? 1000000 : static_cast<int>(n);
}
}  // namespace

TiledSprite* TiledSprite::create(const std::string& prefix, float width, float height) {
  auto* sprite = new TiledSprite();
  if (!sprite->initWithPieces(prefix, width, height)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

bool TiledSprite::initWithPieces(const std::string& prefix, float width, float height) {
  const std::string key = prefix + ".png";
  // A hit returns before the pieces and the size are looked at, so neither can make it fail.
  if (engine::Texture2D* cached = engine::TextureCache::getInstance()->textureForKey(key)) {
    return initWithTexture(cached);
  }
  // Sized 10 so that the index equals the number in the file name.
  engine::Sprite* s[10] = {};
  for (int k = 1; k <= 9; ++k) {
    s[k] = engine::Sprite::create(prefix + std::to_string(k) + ".png");
    if (!s[k]) {
      engine::log("TiledSprite: no piece \"%s%d.png\"", prefix.c_str(), k);
      return false;
    }
    s[k]->setAnchorPoint(Point(0, 0));
  }
  // The negated test also refuses NaN, before the casts to int.
  if (!(width >= 1 && height >= 1) || width > 1e6f || height > 1e6f) {
    engine::log("TiledSprite: no picture of %.1f x %.1f", width, height);
    return false;
  }
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  engine::RenderTexture* target = engine::RenderTexture::create(w, h);
  if (!target) return false;
  auto sz = [&](int k) { return s[k]->getContentSize(); };
  const float midW = width - sz(7).width - sz(5).width;
  const float midH = height - sz(7).height - sz(1).height;
  // Example: height 200 with pieces 7 and 1 each 30 high leaves midH = 140; a 40-high piece 8 fits
  // 3 times and leaves 20 empty below the top corner. A negative middle gives no tiles.
  const int nV = wholeTiles(midH, sz(8).height);
  const int nH = wholeTiles(midW, sz(6).width);
  auto drawAt = [&](int k, float x, float y) {
    s[k]->setPosition(x, y);
    s[k]->visit();
  };
  // Starts transparent, and stays so when no GL context is available and the read is skipped.
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 0);
  target->beginWithClear(0, 0, 0, 0);
  for (int i = 0; i < nV; ++i) drawAt(8, 0, sz(7).height + i * sz(8).height);
  drawAt(1, 0, sz(7).height + midH);
  for (int i = 0; i < nH; ++i) drawAt(2, sz(7).width + i * sz(6).width, sz(7).height + midH);
  drawAt(3, sz(7).width + midW, sz(7).height + midH);
  for (int i = 0; i < nV; ++i) drawAt(4, sz(7).width + midW, sz(7).height + i * sz(8).height);
  drawAt(5, sz(7).width + midW, 0);
  for (int i = 0; i < nH; ++i) drawAt(6, sz(7).width + i * sz(6).width, 0);
  drawAt(7, 0, 0);
  const int rows = wholeTiles(midH, sz(9).height);
  const int columns = wholeTiles(midW, sz(9).width);
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < columns; ++k) {
      drawAt(9, sz(7).width + k * sz(9).width, sz(7).height + r * sz(9).height);
    }
  }
  if (engine::GLContext::getInstance()->isAvailable()) {
    // Queued draws must reach GL before the pixels are read, and the read must come before end()
    // while the target is still bound.
    engine::Renderer::getInstance()->flush();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  target->end();
  // Rows from the bottom, turned upright; the target holds premultiplied colour, a picture
  // holds straight colour (the upload premultiplies it again).
  std::vector<unsigned char> upright(pixels.size());
  const size_t row = static_cast<size_t>(w) * 4;
  // GL returns the bottom row first, so row y moves to h - 1 - y; with h = 3, row 0 becomes row 2.
  for (int y = 0; y < h; ++y) {
    std::copy(pixels.begin() + static_cast<long>(y * row), pixels.begin() + static_cast<long>((y + 1) * row),
              upright.begin() + static_cast<long>((h - 1 - y) * row));
  }
  for (size_t i = 0; i + 3 < upright.size(); i += 4) {
    const unsigned a = upright[i + 3];
    // Alpha 0 would divide by zero, and 255 leaves the colour as it is.
    if (a == 0 || a == 255) continue;
    for (size_t c = 0; c < 3; ++c) {
      // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. The
      // minimum caps a colour that exceeds its alpha.
      upright[i + c] = static_cast<unsigned char>(std::min(255u, (upright[i + c] * 255u + a / 2) / a));
    }
  }
  auto* image = new engine::Image();
  engine::Texture2D* texture = nullptr;
  if (image->initWithRawData(upright.data(), upright.size(), w, h, true)) {
    texture = engine::TextureCache::getInstance()->addUIImage(image, key);
  }
  image->release();
  // Refused pixel data leaves the texture null, which makes the init fail and create return null.
  return texture && initWithTexture(texture);
}

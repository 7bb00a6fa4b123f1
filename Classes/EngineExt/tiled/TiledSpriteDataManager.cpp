/*
 * Composes nine-piece frames from one atlas picture into textures of a requested size and caches
 * them by name and size. A request goes from getTexture to createTexture, which has composePixels
 * copy the pieces in memory, uploads the result and records where its nine regions lie. The piece
 * rectangles come from the atlas list read in init and are checked at each lookup. The manager is
 * a single shared object, built on first use and dropped by purge.
 */
#include "Classes/EngineExt/tiled/TiledSpriteDataManager.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "Classes/EngineExt/tiled/BitmapCopy.h"
#include "Classes/EngineExt/tiled/TextureInfo.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

using engine::Point;
using engine::Rect;
using engine::Size;

namespace {
// Holds the creating reference, which purge gives back.
TiledSpriteDataManager* g_manager = nullptr;

constexpr const char* kAtlasPicture = "ui/public/tiledPic.png";
constexpr const char* kAtlasList = "ui/public/tiledPic.plist";

// Tiles of a step along a length, the last one partly: none for a length or step of 0 or less.
int tilesAlong(int length, int step) {
  // Integer form of rounding up: 100 over 32 is 3 with remainder 4, so 4 tiles.
  if (length <= 0 || step <= 0) return 0;
  return length / step + (length % step > 0 ? 1 : 0);
}

// "{{x,y},{w,h}}".
bool parseRect(const char* text, float out[4]) {
  if (!text) return false;
  char end = 0;
  // Spaces in the format match any run of white space, even none. The fifth conversion takes the
  // character after the last number, so a text that ends early or lacks the closing brace is
  // refused. "{{2,4},{30,20}}" gives 2, 4, 30, 20.
  return std::sscanf(text, " { { %f , %f } , { %f , %f } %c", &out[0], &out[1], &out[2], &out[3],
                     &end) == 5 &&
         end == '}';
}
}  // namespace

TiledSpriteDataManager* TiledSpriteDataManager::shareTiledSpriteDataManager() {
  if (!g_manager) {
    g_manager = new TiledSpriteDataManager();
    g_manager->init();
  }
  return g_manager;
}

void TiledSpriteDataManager::purge() {
  // The next call for the shared manager builds a new one and reads the atlas again.
  ENGINE_SAFE_RELEASE(g_manager);
  g_manager = nullptr;
}

TiledSpriteDataManager::~TiledSpriteDataManager() {
  ENGINE_SAFE_RELEASE(m_imageCache);
  ENGINE_SAFE_RELEASE(m_textureCache);
  ENGINE_SAFE_RELEASE(m_atlas);
  ENGINE_SAFE_RELEASE(m_frames);
}

bool TiledSpriteDataManager::init() {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string listPath = files->fullPathForFilename(kAtlasList);
  const std::string picturePath = files->fullPathForFilename(kAtlasPicture);
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(listPath);
  m_atlas = new engine::Image();
  // A bad picture is only logged and init still succeeds; composePixels checks data and alpha
  // again before it copies.
  if (!m_atlas->initWithImageFile(picturePath) || !m_atlas->hasAlpha()) {
    engine::log("TiledSpriteDataManager: no atlas picture with alpha at \"%s\"", picturePath.c_str());
  }
  // An empty dictionary stands in when the list can't be read, so piece lookups find nothing
  // instead of meeting a null pointer.
  m_frames = new engine::Dictionary();
  if (engine::Dictionary* list = engine::Dictionary::createWithContentsOfFile(listPath)) {
    if (auto* frames = dynamic_cast<engine::Dictionary*>(list->objectForKey("frames"))) {
      m_frames->release();
      m_frames = engine::Dictionary::createWithDictionary(frames);
      // The destructor releases m_frames, so this replacement needs a reference of its own.
      m_frames->retain();
    }
  }
  m_imageCache = new engine::Dictionary();
  m_textureCache = new engine::Dictionary();
  return true;
}

engine::Image* TiledSpriteDataManager::getImage(const std::string& path) {
  if (auto* image = dynamic_cast<engine::Image*>(m_imageCache->objectForKey(path))) return image;
  auto* image = new engine::Image();
  if (!image->initWithImageFile(path)) {
    image->release();
    return nullptr;
  }
  m_imageCache->setObject(image, path);
  // From here the cache's reference keeps the image alive, and the caller gets a borrowed pointer.
  // A failed load isn't cached, so the next call tries the file again.
  image->release();
  return image;
}

// Looks up a piece such as name + "7.png" and writes x, y, width, height. On false, out may
// already hold some of the values.
bool TiledSpriteDataManager::pieceRect(const std::string& name, int piece, float out[4]) const {
  auto* entry = dynamic_cast<engine::Dictionary*>(
      m_frames->objectForKey(name + std::to_string(piece) + ".png"));
  if (!entry) return false;
  const engine::String* frame = entry->valueForKey("frame");
  if (!frame || !parseRect(frame->getCString(), out)) return false;
  // As the sprite-frame cache takes them: finite, not negative and inside the atlas picture.
  const double atlasW = m_atlas ? m_atlas->getWidth() : 0, atlasH = m_atlas ? m_atlas->getHeight() : 0;
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(out[i]) || out[i] < 0) {
      engine::log("TiledSpriteDataManager: piece \"%s%d.png\" refused (its frame is not finite or negative)",
                  name.c_str(), piece);
      return false;
    }
  }
  // Summed as double so that float rounding can't hide an overrun. Touching the border is allowed:
  // x 100 with width 28 fits an atlas 128 wide.
  if (double(out[0]) + out[2] > atlasW || double(out[1]) + out[3] > atlasH) {
    engine::log("TiledSpriteDataManager: piece \"%s%d.png\" refused (its frame lies outside the atlas)",
                name.c_str(), piece);
    return false;
  }
  return true;
}

// For example "box", 128, 256 gives "box128-256.png".
std::string TiledSpriteDataManager::textureKey(const std::string& name, int width, int height) {
  return name + std::to_string(width) + "-" + std::to_string(height) + ".png";
}

unsigned int TiledSpriteDataManager::textureCount() const { return m_textureCache->count(); }

// Fills target with W x H pixels of 4 bytes, rows from the top. All checks come before the buffer
// is touched, so on false it is unchanged.
bool TiledSpriteDataManager::composePixels(const std::string& name, int W, int H,
                                           std::vector<unsigned char>& target) const {
  float p[10][4] = {};
  for (int k = 1; k <= 9; ++k) {
    if (!pieceRect(name, k, p[k])) return false;
  }
  if (W <= 0 || H <= 0 || W > kMaxSide || H > kMaxSide) {
    engine::log("TiledSpriteDataManager: no texture of %d x %d for \"%s\"", W, H, name.c_str());
    return false;
  }
  const unsigned char* atlas = m_atlas ? m_atlas->getData() : nullptr;
  if (!atlas || !m_atlas->hasAlpha()) return false;
  const Size atlasSize(static_cast<float>(m_atlas->getWidth()), static_cast<float>(m_atlas->getHeight()));
  const Size targetSize(static_cast<float>(W), static_cast<float>(H));
  // Zero bytes mean transparent wherever no piece lands.
  target.assign(static_cast<size_t>(W) * H * 4, 0);
  auto copy = [&](int k, float x, float y) {
    bitmapcpy(atlas, target.data(), Rect(p[k][0], p[k][1], p[k][2], p[k][3]), targetSize,
              Point(x, y), atlasSize);
  };
  // c and d are the width and height of the bottom-left corner piece, and so the point where the
  // middle area begins, counted from the lower left.
  const int c = static_cast<int>(p[7][2]);
  const int d = static_cast<int>(p[7][3]);
  const int midW = static_cast<int>(W - p[7][2] - p[5][2]);
  const int midH = static_cast<int>(H - p[7][3] - p[1][3]);
  const int edgeW = static_cast<int>(p[6][2]);
  const int edgeH = static_cast<int>(p[8][3]);
  // Rounded up so that the tiles cover the whole middle. With W = 200, corners 30 wide and a
  // 40-wide edge, midW is 140 and nH is 4; the last tile runs from 150 to 190, 20 past the middle.
  const int nH = tilesAlong(midW, edgeW);
  const int nV = tilesAlong(midH, edgeH);
  const int centreW = static_cast<int>(p[9][2]);
  const int centreH = static_cast<int>(p[9][3]);
  const int rows = tilesAlong(midH, centreH);
  const int columns = tilesAlong(midW, centreW);
  // The order matters: tiles may run past their area, and later copies overwrite earlier ones. The
  // centre goes first, then the edges, then the corners, which cover the ends of the edge bands.
  // Changing the order would leave tile ends on top of the frame.
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < columns; ++k) {
      copy(9, static_cast<float>(c + k * centreW), static_cast<float>(d + r * centreH));
    }
  }
  for (int i = 0; i < nH; ++i) copy(2, static_cast<float>(c + i * edgeW), static_cast<float>(d + midH));
  for (int i = 0; i < nV; ++i) copy(4, static_cast<float>(c + midW), static_cast<float>(d + i * edgeH));
  for (int i = 0; i < nH; ++i) copy(6, static_cast<float>(c + i * edgeW), 0);
  for (int i = 0; i < nV; ++i) copy(8, 0, static_cast<float>(d + i * edgeH));
  copy(1, 0, static_cast<float>(d + midH));
  copy(3, static_cast<float>(c + midW), static_cast<float>(d + midH));
  copy(5, static_cast<float>(c + midW), 0);
  copy(7, 0, 0);

  return true;
}

// Returns null when composing or uploading fails; otherwise the record is autoreleased and
// getTexture puts it in the cache.
TextureInfo* TiledSpriteDataManager::createTexture(const std::string& name, int W, int H) {
  std::vector<unsigned char> target;
  if (!composePixels(name, W, H, target)) return nullptr;
  float p7[4] = {}, p5[4] = {}, p1[4] = {};
  // These lookups already succeeded inside composePixels, so their results aren't tested again.
  pieceRect(name, 7, p7);
  pieceRect(name, 5, p5);
  pieceRect(name, 1, p1);
  const int c = static_cast<int>(p7[2]);
  const int d = static_cast<int>(p7[3]);
  // Must stay the same arithmetic as in composePixels, or the regions below would no longer match
  // the pixels drawn there.
  const int midW = static_cast<int>(W - p7[2] - p5[2]);
  const int midH = static_cast<int>(H - p7[3] - p1[3]);
  auto* image = new engine::Image();
  auto* texture = new engine::Texture2D();
  const bool made = image->initWithRawData(target.data(), target.size(), W, H, true) &&
                    texture->initWithImage(image);
  image->release();
  if (!made) {
    texture->release();
    return nullptr;
  }
  TextureInfo* info = TextureInfo::create(texture);
  // The record took its own reference in create, so the creating one can go.
  texture->release();
  const float h = static_cast<float>(H);
  const float fc = static_cast<float>(c), fd = static_cast<float>(d);
  const float fmW = static_cast<float>(midW), fmH = static_cast<float>(midH);
  // Composing counted y from the bottom, but these rectangles count from the top, hence the
  // subtractions from h. With H = 256, d = 30 and a 30-high top, midH is 196 and the centre starts
  // at 256 - 196 - 30 = 30.
  info->rects[0] = Rect(fc, h - fmH - fd, fmW, fmH);
  info->rects[1] = Rect(0, h - fd - fmH, fc, h - 2 * fd);
  info->rects[2] = Rect(fc + fmW, h - fd - fmH, fc, h - 2 * fd);
  info->rects[3] = Rect(fc, 0, fmW, fd);
  info->rects[4] = Rect(fc, h - fd, fmW, fd);
  // All four corner regions take the size c x d of piece 7.
  info->rects[5] = Rect(0, h - fd, fc, fd);
  info->rects[6] = Rect(fc + fmW, h - fd, fc, fd);
  info->rects[7] = Rect(0, 0, fc, fd);
  info->rects[8] = Rect(fc + fmW, 0, fc, fd);
  // Frames are cut from the rectangles, so this has to come after the last one is set.
  info->initSpirteFrame();
  return info;
}

TextureInfo* TiledSpriteDataManager::getTexture(const std::string& frameName, int width,
                                                int height) {
  std::string name = frameName;
  const size_t ui = name.find("ui/");
  // Drops everything up to and including the first "ui/", so "ui/public/box" and "public/box"
  // share one cache entry and match the piece names in the list.
  if (ui != std::string::npos) name = name.substr(ui + 3);
  const std::string key = textureKey(name, width, height);
  if (auto* info = dynamic_cast<TextureInfo*>(m_textureCache->objectForKey(key))) return info;
  TextureInfo* info = createTexture(name, width, height);
  // Only successes are stored, so a failed frame is composed again at each request. The cache
  // keeps the reference; callers that hold on to the result must retain it.
  if (info) m_textureCache->setObject(info, key);
  return info;
}

void TiledSpriteDataManager::removeUnusedTextures() {
  std::vector<std::string> unused;
  for (const std::string& key : m_textureCache->stringKeys()) {
    engine::log("TiledSpriteDataManager: texture: %s", key.c_str());
    engine::Ref* record = m_textureCache->objectForKey(key);
    // A count of 1 means only the cache holds the record. It counts holders of the record, not of
    // its texture, so a texture retained elsewhere outlives the removal. A record just created
    // stays above 1 until the autorelease pool drains.
    if (record && record->retainCount() == 1) unused.push_back(key);
  }
  // Removal is a second pass, so the dictionary doesn't change while its keys are being walked.
  for (const std::string& key : unused) {
    engine::log("TiledSpriteDataManager: removing unused texture: %s", key.c_str());
    m_textureCache->removeObjectForKey(key);
  }
}

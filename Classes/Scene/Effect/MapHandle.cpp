/*
 * Keeps a terrain picture in a render texture and changes it by drawing further sprites into it.
 * The constructor copies the picture, and m_foreMap shows the same texture, so each change appears
 * on screen without another copy. A dig or placement has two passes: keptMask first draws the
 * brush, cut to the terrain's alpha, into a scratch texture, then drawIntoTerrain blends that mask
 * into the terrain. The first pass moves m_foreMap, so digHole and placeMask save its anchor and
 * position and put them back.
 */
#include "Classes/Scene/Effect/MapHandle.h"

#include <GLES2/gl2.h>

#include "Classes/EngineExt/gui/Button.h"
#include "engine/log/Log.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

MapHandle* MapHandle::create(const std::string& path) {
  auto* handle = new MapHandle(path);
  // The constructor cannot report failure, so it leaves m_foreMap null and init turns that into
  // false.
  if (!handle->init()) {
    delete handle;
    return nullptr;
  }
  handle->autorelease();
  return handle;
}

MapHandle::MapHandle(const std::string& path) : m_path(path) {
  engine::Sprite* picture = engine::Sprite::create(path);
  if (picture == nullptr || picture->getTexture() == nullptr) {
    engine::log("MapHandle: terrain picture \"%s\" cannot be loaded", path.c_str());
    return;
  }
  picture->getTexture()->setAliasTexParameters();
  const engine::Size size = picture->getContentSize();
  m_foreTexture = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  if (m_foreTexture == nullptr) {
    engine::log("MapHandle: no terrain texture for \"%s\"", path.c_str());
    return;
  }
  m_foreTexture->retain();
  picture->setAnchorPoint(engine::Point{0, 0});
  picture->setPosition(0, 0);
  m_foreTexture->begin();
  // ONE, ZERO overwrites colour and alpha alike, so the copy does not depend on what the fresh
  // texture held, although nothing clears it.
  picture->setBlendFunc(engine::BlendFunc(GL_ONE, GL_ZERO));
  picture->visit();
  m_foreTexture->end();

  m_foreMap = engine::Sprite::createWithTexture(m_foreTexture->getTexture());
  m_foreMap->setFlipY(true);
  m_foreMap->retain();
  // Bit 1 of the setting asks for linear filtering; otherwise the terrain keeps its pixels sharp
  // (a render texture's own parameters are linear).
  const int setting = gui::Button::sharedAntialiasingSetting();
  // The sign test is needed because a negative number has its high bits set: -1 & 2 is 2. Settings
  // 2 and 3 give linear filtering, 0, 1 and negative ones sharp pixels.
  if (setting >= 0 && (setting & 2) != 0) {
    m_foreMap->getTexture()->setAntiAliasTexParameters();
  } else {
    m_foreMap->getTexture()->setAliasTexParameters();
  }
}

MapHandle::~MapHandle() {
  ENGINE_SAFE_RELEASE_NULL(m_foreTexture);
  ENGINE_SAFE_RELEASE_NULL(m_foreMap);
  for (auto& entry : m_scratch) entry.second->release();
}

bool MapHandle::init() { return Node::init() && m_foreMap != nullptr; }

engine::Sprite* MapHandle::loadPicture(const std::string& path, const char* role) {
  engine::Sprite* sprite = engine::Sprite::create(path);
  if (sprite == nullptr) engine::log("MapHandle: %s picture \"%s\" cannot be loaded, step skipped", role, path.c_str());
  return sprite;
}

bool MapHandle::brushSize(engine::Sprite* brush, int& w, int& h) {
  const engine::Size size = brush->getContentSize();
  w = static_cast<int>(size.width);
  h = static_cast<int>(size.height);
  if (w <= 0 || h <= 0) {
    engine::log("MapHandle: a brush of zero size, step skipped");
    return false;
  }
  return true;
}

// Leaves the terrain and the brush with a new anchor and position, and the brush with a new blend
// function; callers that show the terrain must restore it.
bool MapHandle::drawMask(engine::RenderTexture* scratch, engine::Sprite* brush, engine::Sprite* terrain,
                         const engine::Point& point) {
  const engine::Size size = brush->getContentSize();
  // Truncated like brushSize does, so the centre matches that of the scratch texture.
  const float w = static_cast<float>(static_cast<int>(size.width));
  const float h = static_cast<float>(static_cast<int>(size.height));
  brush->setAnchorPoint(engine::Point{0.5f, 0.5f});
  brush->setPosition(w / 2.0f, h / 2.0f);
  terrain->setAnchorPoint(engine::Point{0, 0});
  // Shifts the terrain so that the point lands in the middle of the scratch: for a 40 x 40 brush
  // at (100, 60) it goes to (-80, -40), and its pixel (100, 60) falls on (20, 20).
  terrain->setPosition(w / 2.0f - point.x, h / 2.0f - point.y);
  // The brush is multiplied by the alpha already in the scratch. That alpha is cleared to 0 and
  // then filled by the terrain, so the order of the two visits matters: where there is no terrain
  // the mask comes out empty.
  brush->setBlendFunc(engine::BlendFunc(GL_DST_ALPHA, GL_ZERO));
  scratch->beginWithClear(1, 1, 1, 0);
  terrain->visit();
  brush->visit();
  scratch->end();
  return true;
}

engine::Sprite* MapHandle::createMask(engine::Sprite* brush, engine::Sprite* terrain, const engine::Point& point) {
  if (terrain == nullptr || brush == nullptr) return nullptr;
  int w = 0, h = 0;
  if (!brushSize(brush, w, h)) return nullptr;
  engine::RenderTexture* scratch = engine::RenderTexture::create(w, h);
  if (scratch == nullptr) return nullptr;
  drawMask(scratch, brush, terrain, point);
  engine::Sprite* mask = engine::Sprite::createWithTexture(scratch->getTexture());
  if (mask != nullptr) mask->setFlipY(true);
  return mask;
}

// The sprite returned belongs to the scratch texture, and the next call with a brush of the same
// size overwrites it, so it must be drawn before then.
engine::Sprite* MapHandle::keptMask(engine::Sprite* brush, const engine::Point& point) {
  if (m_foreMap == nullptr || brush == nullptr) return nullptr;
  int w = 0, h = 0;
  if (!brushSize(brush, w, h)) return nullptr;
  const std::pair<int, int> key{w, h};
  auto found = m_scratch.find(key);
  engine::RenderTexture* scratch = found != m_scratch.end() ? found->second : nullptr;
  if (scratch == nullptr) {
    // A fifth size releases the four kept textures, and the map then holds just the new one.
    if (m_scratch.size() >= 4) {  // craters of many sizes: start over
      for (auto& entry : m_scratch) entry.second->release();
      m_scratch.clear();
    }
    scratch = engine::RenderTexture::create(w, h);
    if (scratch == nullptr) return nullptr;
    scratch->retain();
    m_scratch[key] = scratch;
  }
  drawMask(scratch, brush, m_foreMap, point);
  return scratch->getSprite();  // the texture, flipped
}

void MapHandle::drawIntoTerrain(engine::Sprite* mask, const engine::Point& point, unsigned int src, unsigned int dst) {
  if (mask == nullptr || m_foreTexture == nullptr) return;
  mask->setAnchorPoint(engine::Point{0.5f, 0.5f});
  mask->setPosition(point);
  mask->setBlendFunc(engine::BlendFunc(src, dst));
  m_foreTexture->begin();
  mask->visit();
  m_foreTexture->end();
}

void MapHandle::maskFore(engine::Sprite* terrain, engine::Sprite* mask, const engine::Point& point) {
  (void)terrain;
  // Terrain is scaled by one minus the mask's alpha: alpha 1 erases it, alpha 0.25 leaves three
  // quarters.
  drawIntoTerrain(mask, point, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
}

void MapHandle::maskForeBorder(engine::Sprite* terrain, engine::Sprite* mask, const engine::Point& point) {
  (void)terrain;
  // The mask's colour is added unscaled, so it must already be multiplied by its alpha. Where the
  // mask is empty the terrain stays as it was.
  drawIntoTerrain(mask, point, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void MapHandle::digHole(const std::string& holePath, const std::string& rimPath, const engine::Point& point) {
  engine::Sprite* hole = loadPicture(holePath, "hole");
  engine::Sprite* rim = loadPicture(rimPath, "rim");
  digHole(hole, rim, point);
}

void MapHandle::digHole(engine::Sprite* hole, engine::Sprite* rim, const engine::Point& point) {
  if (m_foreMap == nullptr) return;
  const engine::Point anchor = m_foreMap->getAnchorPoint();
  const engine::Point position = m_foreMap->getPosition();
  // The mask is finished before maskFore opens the terrain texture, so the two render passes do
  // not nest. It is also used up before the rim, which may share the same scratch, is drawn.
  if (hole != nullptr) maskFore(m_foreMap, keptMask(hole, point), point);
  // made after the erase: the rim is cut to the terrain that is left
  if (rim != nullptr) maskForeBorder(m_foreMap, keptMask(rim, point), point);
  m_foreMap->setAnchorPoint(anchor);
  m_foreMap->setPosition(position);
}

void MapHandle::placeMask(const std::string& path, const engine::Point& point) {
  placeMask(loadPicture(path, "mask"), point);
}

void MapHandle::placeMask(engine::Sprite* picture, const engine::Point& point) {
  // A picture that failed to load arrives here as null and ends the step.
  if (m_foreMap == nullptr || picture == nullptr) return;
  const engine::Point anchor = m_foreMap->getAnchorPoint();
  const engine::Point position = m_foreMap->getPosition();
  maskForeBorder(m_foreMap, keptMask(picture, point), point);
  m_foreMap->setAnchorPoint(anchor);
  m_foreMap->setPosition(position);
}

/*
 * Keeps a composed texture and the frames cut from it, holding one reference on each until
 * destruction; the rectangles must be filled in before initSpirteFrame runs.
 */
#include "Classes/EngineExt/tiled/TextureInfo.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

TextureInfo* TextureInfo::create(engine::Texture2D* texture) {
  auto* info = new TextureInfo();
  ENGINE_SAFE_RETAIN(texture);
  info->m_texture = texture;
  info->autorelease();
  return info;
}

TextureInfo::~TextureInfo() {
  for (engine::SpriteFrame*& frame : m_frames) ENGINE_SAFE_RELEASE_NULL(frame);
  ENGINE_SAFE_RELEASE(m_texture);
}

void TextureInfo::initSpirteFrame() {
  for (int i = 0; i < kRegions; ++i) {
    // Dropping the old frame first lets a repeated call rebuild frames after the rectangles change
    // without leaking.
    ENGINE_SAFE_RELEASE_NULL(m_frames[i]);
    if (!m_texture) continue;
    m_frames[i] = engine::SpriteFrame::createWithTexture(m_texture, rects[i], false,
                                                         engine::Point(0, 0), rects[i].size);
    ENGINE_SAFE_RETAIN(m_frames[i]);
  }
}

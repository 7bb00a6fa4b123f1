/*
 * Renders an outlined text into a texture and shows it as one sprite. The engine label serves as a
 * brush: it is normally outside the node tree and is moved, recoloured and visited by hand inside
 * updateStroke(). Setters change the label or the anchor and then render again, so each effective
 * change costs a full redraw. Only when no render texture can be made does the label itself become
 * a child.
 */
#include "Classes/UE/Widget/StrokeLabelTTF.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/render/GLContext.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextLabel.h"

namespace {
// The engine's text label alignment code of horizontal 0 left, 1 centre, 2 right and vertical
// 0 top, 1 centre, 2 bottom.
int labelAlignment(int h, int v) {
  // Values outside the listed codes fall back to centre horizontally and to top vertically.
  const int horizontal = h == 0 ? engine::kTextAlignLeft : h == 2 ? engine::kTextAlignRight
                                                                   : engine::kTextAlignCenter;
  const int vertical = v == 1 ? engine::kTextAlignMiddle : v == 2 ? engine::kTextAlignBottom
                                                                   : engine::kTextAlignTop;
  return horizontal | vertical;
}
}  // namespace

StrokeLabelTTF* StrokeLabelTTF::create(const char* text, const char* fontName, float fontSize) {
  return create(text, fontName, fontSize, 1.5f, engine::Color3B(0, 0, 0), 1, 0);
}

StrokeLabelTTF* StrokeLabelTTF::create(const char* text, const char* fontName, float fontSize,
                                       float strokeSize, const engine::Color3B& strokeColor,
                                       int hAlignment, int vAlignment) {
  StrokeLabelTTF* node = new StrokeLabelTTF();
  if (node->initWithString(text, fontName, fontSize, strokeSize, strokeColor, hAlignment,
                           vAlignment)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

StrokeLabelTTF::StrokeLabelTTF() = default;

// Gives back the reference taken in initWithString; the sprite is held only through the child
// list.
StrokeLabelTTF::~StrokeLabelTTF() { ENGINE_SAFE_RELEASE(m_label); }

bool StrokeLabelTTF::initWithString(const char* text, const char* fontName, float fontSize,
                                    float strokeSize, const engine::Color3B& strokeColor,
                                    int hAlignment, int vAlignment) {
  if (!Node::init()) return false;
  m_strokeSize = strokeSize;
  m_strokeColor = strokeColor;
  m_label = engine::TextLabel::create(text ? text : "", fontName ? fontName : "", fontSize,
                                      engine::Size(0, 0), labelAlignment(hAlignment, vAlignment));
  if (!m_label) return false;
  m_label->retain();
  updateStroke();
  return true;
}

void StrokeLabelTTF::updateStroke() {
  if (!m_label) {
    engine::log("StrokeLabelTTF::updateStroke: m_label is null");
    return;
  }
  // The pointer is cleared along with the removal, because the failure path below returns without
  // a new sprite.
  if (m_sprite) {
    m_sprite->removeFromParentAndCleanup(true);
    m_sprite = nullptr;
  }
  const engine::Size size = m_label->getContentSize();
  // The outline sticks out on both sides: a 100 x 20 label with stroke 1.5 needs 103 x 23.
  // Fractions are cut off when the texture is created.
  const float w = size.width + 2 * m_strokeSize;
  const float h = size.height + 2 * m_strokeSize;
  // Reads and thereby clears a pending GL error flag before the texture is created; the call needs
  // a GL context, hence the check.
  if (engine::GLContext::getInstance()->isAvailable()) glGetError();
  engine::RenderTexture* rt =
      engine::RenderTexture::create(static_cast<int>(w), static_cast<int>(h));
  if (!rt) {
    engine::log("create render texture failed !!!!");
    if (m_label->getParent() != this) addChild(m_label);
    return;
  }
  // A plain label shown after an earlier failure goes: the text is never shown twice.
  if (m_label->getParent() == this) removeChild(m_label, true);
  // Colour and blending are saved because the outline passes overwrite them; the final pass and
  // later setColor() comparisons need the text's own values.
  const engine::Color3B color = m_label->getColor();
  const engine::BlendFunc blend = m_label->getBlendFunc();
  m_label->setColor(m_strokeColor);
  // Additive blending lets the overlapping copies build up one solid outline.
  m_label->setBlendFunc(engine::BlendFunc{GL_SRC_ALPHA, GL_ONE});
  m_label->setAnchorPoint(engine::Point(0.5f, 0.5f));
  rt->begin();
  // Steps of 15 degrees give the 24 copies. In the 103 x 23 example the centre is (51.5, 11.5), so
  // the copy at 0 degrees lands at (51.5, 13) and the one at 90 degrees at (53, 11.5).
  for (int degrees = 0; degrees < 360; degrees += 15) {
    const float radians = static_cast<float>(degrees) * 0.017453292f;
    m_label->setPosition(static_cast<float>(w / 2 + std::sin(static_cast<double>(radians)) * m_strokeSize),
                         static_cast<float>(h / 2 + std::cos(static_cast<double>(radians)) * m_strokeSize));
    m_label->visit();
  }
  // The text pass comes last, with the saved look, so that it covers the inner part of the
  // outline.
  m_label->setColor(color);
  m_label->setBlendFunc(blend);
  m_label->setPosition(w / 2, h / 2);
  m_label->visit();
  rt->end();
  rt->getTexture()->setAliasTexParameters();
  m_sprite = engine::Sprite::createWithTexture(rt->getTexture());
  setContentSize(m_sprite->getContentSize());
  m_sprite->setAnchorPoint(m_spriteAnchor);
  // The sprite's anchor lies on the node's origin, so the anchor alone decides how the picture
  // sits around the node's position.
  m_sprite->setPosition(0, 0);
  // A render texture holds its rows upside down for a sprite, so the flip sets the text upright.
  m_sprite->setFlipY(true);
  addChild(m_sprite);
}

void StrokeLabelTTF::setString(const char* text) {
  if (!m_label) {
    engine::log("StrokeLabelTTF::setString: m_label is null");
    return;
  }
  // An unchanged text skips the costly redraw.
  if (std::strcmp(m_label->getString(), text ? text : "") == 0) return;
  m_label->setString(text);
  updateStroke();
}

void StrokeLabelTTF::setColor(const engine::Color3B& color) {
  if (!m_label) {
    engine::log("StrokeLabelTTF::setColor: m_label is null");
    return;
  }
  const engine::Color3B current = m_label->getColor();
  if (current.r == color.r && current.g == color.g && current.b == color.b) return;
  m_label->setColor(color);
  updateStroke();
}

void StrokeLabelTTF::setAnchorPoint(const engine::Point& anchor) {
  // Stored before the label check, so an anchor set early is used by the first rendering.
  m_spriteAnchor = anchor;
  if (!m_label) {
    engine::log("StrokeLabelTTF::setAnchorPoint: m_label is null");
    return;
  }
  updateStroke();
}

/*
 * Builds a bubble whose label hangs under the picture, or directly under the layer when the
 * picture cannot be had. Both create calls end in init, and an object whose init fails is deleted
 * before it reaches the autorelease pool. A close target, if given, is stored afterwards and is
 * used once onClose runs, which also takes the bubble off its parent.
 */
#include "Classes/UE/Widget/BubbleText.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/TextLabel.h"

using engine::Point;

BubbleText* BubbleText::create(const char* text, bool) {
  auto* bubble = new BubbleText();
  if (!bubble->init(text, false)) {
    delete bubble;
    return nullptr;
  }
  bubble->autorelease();
  return bubble;
}

BubbleText* BubbleText::create(engine::Ref* closeTarget, SEL_BubbleClose closeCallback,
                               const char* text) {
  BubbleText* bubble = create(text, false);
  if (bubble) {
    bubble->m_closeTarget = closeTarget;
    bubble->m_closeCallback = closeCallback;
  }
  return bubble;
}

BubbleText::~BubbleText() = default;

bool BubbleText::init(const char* text, bool) {
  if (!initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("Bubble.png");
  engine::Node* holder = this;
  float height = 0;
  if (texture) {
    m_bubble = engine::Sprite::createWithTexture(texture);
  }
  if (m_bubble) {
    m_bubble->setAnchorPoint(Point(0.5f, 0));
    m_bubble->setPosition(0, 0);
    addChild(m_bubble);
    // From here the label's coordinates count from the picture's lower left corner: a picture 120
    // high puts the label at y 60, and without one it sits at y 0.
    holder = m_bubble;
    height = m_bubble->getContentSize().height;
  }
  m_label = engine::TextLabel::create(text ? text : "", "Marker Felt", 20);
  // A label that cannot be made does not fail init; setText then finds null and does nothing.
  if (!m_label) return true;
  m_label->setColor(engine::Color3B(0, 0, 0));
  m_label->setAnchorPoint(Point(0, 0.5f));
  holder->addChild(m_label);
  m_label->setAlignment(engine::kTextAlignLeft | engine::kTextAlignMiddle);
  m_label->setDimensions(engine::Size(160, 110));
  m_label->setPosition(10, height * 0.5f);
  return true;
}

void BubbleText::setText(const char* text, bool) {
  if (m_label) m_label->setString(text ? text : "");
}

engine::Sprite* BubbleText::getImageSprite(const char* frameName) {
  return frameName ? engine::Sprite::createWithSpriteFrameName(frameName) : nullptr;
}

void BubbleText::onClose(float) {
  // The callback may release the bubble's last other holder.
  retain();
  if (m_closeTarget && m_closeCallback) (m_closeTarget->*m_closeCallback)(0);
  removeFromParentAndCleanup(true);
  release();
}

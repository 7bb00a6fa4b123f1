#include "Classes/EngineExt/gui/ScrollView.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/NineSliceSprite.h"

namespace gui {

ScrollView* ScrollView::create() {
  auto* view = new ScrollView();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->setAnchorPoint(engine::Point(0, 0));
  view->autorelease();
  return view;
}

void ScrollView::initRenderer() {
  m_inner = Layout::create();
  Node::addChild(m_inner, 1, kInnerContainerTag);
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  if (frames->spriteFrameByName("public/other/gdt-1.png") &&
      frames->spriteFrameByName("public/other/gdt-2.png")) {
    m_track = engine::NineSliceSprite::createWithSpriteFrameName("public/other/gdt-1.png");
    m_thumb = engine::NineSliceSprite::createWithSpriteFrameName("public/other/gdt-2.png");
  }
  for (engine::NineSliceSprite* part : {m_track, m_thumb}) {
    if (!part) continue;
    Node::addChild(part, 2);
    part->setVisible(false);
  }
}

void ScrollView::setSize(const engine::Size& size) {
  Layout::setSize(size);
  engine::Size inner = m_inner->getSize();
  m_inner->setSize(engine::Size(std::max(inner.width, size.width), std::max(inner.height, size.height)));
  if (m_track && m_thumb) {
    m_track->setContentSize(engine::Size(m_thumb->getContentSize().width, size.height));
    m_track->setPosition(size.width - m_track->getContentSize().width / 2,
                         m_track->getContentSize().height / 2);
  }
  if (m_sliderEnabled) resizeSlider();
}

void ScrollView::setInnerContainerSize(const engine::Size& size) {
  engine::Size inner = size;
  if (inner.width < m_size.width) {
    engine::log("Inner width <= scrollview width, it will be force sized!");
    inner.width = m_size.width;
  }
  if (inner.height < m_size.height) {
    engine::log("Inner height <= scrollview height, it will be force sized!");
    inner.height = m_size.height;
  }
  m_inner->setSize(inner);
  // The container's top at the view's top.
  m_inner->setPosition(0, m_size.height - inner.height);
  if (m_sliderEnabled) resizeSlider();
}

const engine::Size& ScrollView::getInnerContainerSize() const { return m_inner->getSize(); }

void ScrollView::addChild(engine::Node* child) { addChild(child, child->getZOrder(), child->getTag()); }
void ScrollView::addChild(engine::Node* child, int zOrder) { addChild(child, zOrder, child->getTag()); }
void ScrollView::addChild(engine::Node* child, int zOrder, int tag) {
  if (m_sliderEnabled) resizeSlider();
  m_inner->addChild(child, zOrder, tag);
}

void ScrollView::moveInner(const engine::Point& position, bool followSlider) {
  m_inner->setPosition(position);
  if (followSlider && m_sliderEnabled) repositionSlider();
}

void ScrollView::scrollChildren(float dx, float dy) {
  const engine::Size inner = m_inner->getSize();
  engine::Point p = m_inner->getPosition();
  if (m_direction == DIR_HORIZONTAL || m_direction == DIR_BOTH) {
    p.x = std::min(0.0f, std::max(m_size.width - inner.width, p.x + dx));
  }
  if (m_direction == DIR_VERTICAL || m_direction == DIR_BOTH) {
    p.y = std::min(0.0f, std::max(m_size.height - inner.height, p.y + dy));
  }
  moveInner(p, true);
}

void ScrollView::jumpToTop() {
  moveInner(engine::Point(m_inner->getPositionX(), m_size.height - m_inner->getSize().height), false);
}

void ScrollView::jumpToBottom() { moveInner(engine::Point(m_inner->getPositionX(), 0), false); }

void ScrollView::enableSlider(bool enabled) {
  m_sliderEnabled = enabled;
  if (m_direction != DIR_VERTICAL && m_direction != DIR_BOTH) return;
  for (engine::NineSliceSprite* part : {m_track, m_thumb}) {
    if (part) part->setVisible(enabled);
  }
}

void ScrollView::resizeSlider() {
  if (!m_track || !m_thumb) return;
  const float H = m_size.height, K = m_inner->getSize().height;
  if (K > H) {
    m_track->setVisible(true);
    m_thumb->setVisible(true);
    m_thumb->setContentSize(engine::Size(m_thumb->getContentSize().width, H * H / K));
    repositionSlider();
  } else {
    m_track->setVisible(false);
    m_thumb->setVisible(false);
  }
}

void ScrollView::repositionSlider() {
  if (!m_thumb) return;
  const float H = m_size.height, K = m_inner->getSize().height, W = m_size.width;
  const float y = m_inner->getPositionY();
  const float h = m_thumb->getContentSize().height;
  // A container no taller than the view: the thumb at the top.
  float thumbY = K > H ? y * (H - h) / (H - K) + h / 2 : H - h / 2;
  m_thumb->setPosition(W - m_thumb->getContentSize().width / 2, thumbY);
}

bool ScrollView::touchBegan(engine::Touch* touch, engine::Event* event) {
  if (!Layout::touchBegan(touch, event)) return false;
  m_lastTouch = touch->getLocation();
  return true;
}

void ScrollView::touchMoved(engine::Touch* touch, engine::Event* event) {
  Layout::touchMoved(touch, event);
  engine::Point location = touch->getLocation();
  scrollChildren(location.x - m_lastTouch.x, location.y - m_lastTouch.y);
  m_lastTouch = location;
}

PageView* PageView::create() {
  auto* view = new PageView();
  if (!view->init()) {
    delete view;
    return nullptr;
  }
  view->setAnchorPoint(engine::Point(0, 0));
  view->autorelease();
  return view;
}

void PageView::addPage(Layout* page) {
  if (!page) return;
  page->setPosition(m_size.width * static_cast<float>(m_pages.size()) + m_offset, 0);
  m_pages.push_back(page);
  addChild(page);
}

bool PageView::touchBegan(engine::Touch* touch, engine::Event* event) {
  if (!Layout::touchBegan(touch, event)) return false;
  m_lastX = convertToNodeSpace(touch->getLocation()).x;
  return true;
}

void PageView::touchMoved(engine::Touch* touch, engine::Event*) {
  if (!m_scrollEnable) return;
  float x = convertToNodeSpace(touch->getLocation()).x;
  float dx = x - m_lastX;
  m_direction = dx < 0 ? -1 : dx > 0 ? 1 : m_direction;
  m_lastX = x;
  m_offset += dx;
  for (Layout* page : m_pages) page->setPositionX(page->getPositionX() + dx);
}

}  // namespace gui

/*
 * Shows a changing blood value as a number that moves and then removes itself. The constructor
 * builds and retains the label and, for a critical positive value, a background, but neither joins
 * the node tree until Play(). Play() picks one node to move, ends its sequence with MoveEnd and
 * then calls the script handler. m_livingId must be set before Play(), which passes it to the
 * script.
 */
#include "Classes/Scene/Animation/BloodAnimation.h"

#include <cstdlib>
#include <string>

#include "Classes/net/XClient.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"

namespace {
constexpr int kCellWidth = 21;
constexpr int kCellHeight = 27;
}  // namespace

BloodAnimation::BloodAnimation(int value, bool critical) : m_value(value) {
  init();
  const std::string text = std::to_string(value);
  // Zero takes the green font too, but Play() hides it.
  const char* font = value > 0 ? "font/BloodNumRed.png" : "font/BloodNumGreen.png";
  if (value > 0 && critical) {
    m_background = engine::Sprite::createWithSpriteFrameName("redNumberBackgound.png");
    if (m_background != nullptr) {
      m_hasBackground = true;
      // Nothing else holds the sprite until Play() adds it, so this reference keeps it alive; the
      // destructor gives it back.
      m_background->retain();
      m_background->setPosition(0, 0);
    }
  }
  m_label = engine::CharMapLabel::create(text, font, kCellWidth, kCellHeight, '0');
  if (m_label == nullptr) {
    engine::log("BloodAnimation: character map \"%s\" cannot be loaded", font);
    return;
  }
  m_label->retain();
  m_label->setAnchorPoint(engine::Point{0.5f, 0.5f});
  // The label will become the background's child, so it is centred in the background's own
  // coordinates: a 100 x 40 picture puts it at (50, 20).
  if (m_hasBackground) {
    const engine::Size size = m_background->getContentSize();
    m_label->setPosition(size.width / 2, size.height / 2);
  } else {
    m_label->setPosition(0, 0);
  }
}

BloodAnimation::~BloodAnimation() {
  ENGINE_SAFE_RELEASE_NULL(m_label);
  ENGINE_SAFE_RELEASE_NULL(m_background);
}

void BloodAnimation::Play() {
  // A hidden zero still runs the sequence below, so its listener is told like any other.
  if (m_value == 0) setVisible(false);
  engine::FiniteTimeAction* end = engine::CallFunc::create(this, callfunc_selector(BloodAnimation::MoveEnd));
  if (m_value < 0) {
    // Without a label the node itself moves, which keeps the end callback coming.
    engine::Node* mover = this;
    if (m_label != nullptr) {
      addChild(m_label);
      mover = m_label;
    }
    const engine::Point to = mover->getPosition() + engine::Point{0, 50};
    mover->runAction(engine::Sequence::createWithTwoActions(engine::MoveTo::create(0.5f, to), end));
  } else {
    engine::Node* mover = this;
    if (m_hasBackground) {
      addChild(m_background);
      if (m_label != nullptr) m_background->addChild(m_label);
      mover = m_background;
    } else if (m_label != nullptr) {
      addChild(m_label);
      mover = m_label;
    }
    // The side is picked at random. With 50 the number goes to (50, 50) and ends at (100, -50)
    // from its start, after 0.15 + 0.5 + 0.2 = 0.85 s.
    const float side = (std::rand() % 2 != 0) ? 50.0f : -50.0f;
    mover->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::MoveBy::create(0.15f, engine::Point{side, 50}),
                                engine::FadeIn::create(0.15f), engine::ScaleTo::create(0.15f, 1.2f)}),
         engine::DelayTime::create(0.5f),
         engine::Spawn::create({engine::MoveBy::create(0.2f, engine::Point{side, -100}),
                                engine::FadeOut::create(0.2f)}),
         end}));
  }
  engine::LuaValueDict table;
  table["livingId"] = engine::LuaValue::intValue(m_livingId);
  // the script may drop the number meanwhile
  retain();
  zef::net::XClient::sharedClient()->executeScriptHandler("triggerJewelryByChangeBlood",
                                                          engine::LuaValue::dictValue(table));
  release();
}

void BloodAnimation::MoveEnd() {
  retain();  // Remove() may let the last holder go; the listener is told after it
  // The parent is already gone when the listener hears of the end, unlike in BombBombAnimation,
  // which tells first.
  Remove();
  notifyListener(0, true);
  release();
}

void BloodAnimation::Remove() { removeFromParentAndCleanup(true); }

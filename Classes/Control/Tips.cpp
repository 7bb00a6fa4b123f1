/*
 * Runs a queue of questions through one box on top of the running scene. setText appends a message
 * and setTarget gives it a callback; show puts the front message into the controls, and a button
 * press goes through answer, which calls back, drops the message and shows the next. Messages join
 * at the back and are answered from the front, so setTarget must follow its own setText before
 * another message is queued.
 */
#include "Classes/Control/Tips.h"

#include <algorithm>
#include <climits>

#include "Classes/Control/SwallowTouchLayer.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/LabelProtocol.h"
#include "engine/scene/Scene.h"

namespace {
Tips* s_sharedTips = nullptr;
Tips::Translator s_translator = nullptr;

constexpr int kConfirm = 3;
constexpr int kCancel = 4;
constexpr int kText = 5;
constexpr int kAcknowledge = 6;
}  // namespace

Tips::Tips() {
  engine::Size window = engine::Director::getInstance()->getWinSize();
  // Alpha 0 keeps the layer invisible while it still claims touches.
  SwallowTouchLayer* swallow =
      SwallowTouchLayer::create(window.width, window.height, engine::Color4B(0, 0, 0, 0));
  if (swallow) addChild(swallow);
}

// Messages still waiting are deleted without an answer to their targets.
Tips::~Tips() {
  for (TipsMessage* message : m_messages) delete message;
}

void Tips::InitControl(int id, engine::Node* node) {
  auto* item = dynamic_cast<engine::MenuItem*>(node);
  if (!item) return;
  if (id == kConfirm || id == kAcknowledge) {
    // Controls 3 and 6 share one callback, so both answer 0; 6 stays hidden until show picks the
    // buttons the message needs.
    item->setTarget(this, menu_selector(Tips::confirmCallBack));
  }
  if (id == kAcknowledge) item->setVisible(false);
  if (id == kCancel) item->setTarget(this, menu_selector(Tips::cancelCallBack));
}

void Tips::setText(const char* text, bool twoButtons, bool translate) {
  auto* message = new TipsMessage();
  if (translate) {
    const std::string key = text ? text : "";
    if (s_translator == nullptr) engine::log("Tips::setText: no language texts, %s shows empty", key.c_str());
    message->text = s_translator ? s_translator(key) : std::string();
  } else {
    message->text = text ? text : "";
  }
  message->twoButtons = twoButtons;
  m_messages.push_back(message);
}

void Tips::setTranslator(Translator translator) { s_translator = translator; }

void Tips::setTarget(engine::Ref* target, SEL_TipsAnswer answer) {
  if (m_messages.empty()) return;
  m_messages.back()->target = target;
  m_messages.back()->answer = answer;
}

void Tips::show() {
  if (m_messages.empty()) return;
  const TipsMessage* message = m_messages.front();
  auto visible = [this](int id, bool shown) {
    if (engine::Node* node = FindControl(id)) node->setVisible(shown);
  };
  visible(kAcknowledge, !message->twoButtons);
  visible(kConfirm, message->twoButtons);
  visible(kCancel, message->twoButtons);
  if (auto* label = dynamic_cast<engine::LabelProtocol*>(FindControl(kText))) {
    label->setString(message->text.c_str());
  }
  // A box that already has a parent stays where it is; for a following message only the text, the
  // buttons and the pop-in are renewed.
  if (!getParent()) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    if (running) {
      setAnchorPoint(engine::Point(0.5f, 0.5f));
      ignoreAnchorPointForPosition(false);
      engine::Size window = director->getWinSize();
      setPosition(window.width / 2, window.height / 2);
      running->addChild(this, INT_MAX);
    }
  }
  setScale(0.5f);
  runAction(engine::EaseOut::create(engine::ScaleTo::create(0.3f, 1.0f), 0.4f));
}

void Tips::confirmCallBack(engine::Ref*) { answer(0); }

void Tips::cancelCallBack(engine::Ref*) { answer(1); }

void Tips::answer(int value) {
  if (m_messages.empty()) return;
  retain();  // the callback may remove or purge the box
  TipsMessage* message = m_messages.front();
  if (message->target && message->answer) (message->target->*(message->answer))(this, value);
  // The callback may have changed the queue, for example by answering again, so the message is
  // looked up and deleted only if it is still there.
  auto found = std::find(m_messages.begin(), m_messages.end(), message);
  if (found != m_messages.end()) {
    m_messages.erase(found);
    delete message;
  }
  // Checked after the callback, so a message that the callback appended is shown before the box
  // leaves.
  if (!m_messages.empty()) {
    show();
  } else {
    removeFromParentAndCleanup(true);
  }
  release();
}

Tips* Tips::sharedTips() { return s_sharedTips; }

void Tips::purgeTips() {
  if (s_sharedTips) s_sharedTips->release();
  s_sharedTips = nullptr;
}

#pragma once

#include <deque>
#include <string>

#include "Classes/Control/LayerBase.h"
#include "Classes/Control/TipsMessage.h"

// A modal message box built from a layout: control 5 shows the text, controls 3 and 4 confirm
// and cancel a two-button message, control 6 acknowledges a one-button message. Messages queue
// up; the oldest is shown, pops in, its answer goes to its callback and the next one follows;
// the box leaves the screen after the last. A transparent touch-swallowing layer of the
// window's size lies behind the controls while it is open.
class Tips : public LayerBase {
 public:
  Tips();
  ~Tips() override;

  void InitControl(int id, engine::Node* node) override;

  // Appends a message; with translate the text is a key for the language texts.
  void setText(const char* text, bool twoButtons, bool translate);
  // Target and callback of the most recently appended message.
  void setTarget(engine::Ref* target, SEL_TipsAnswer answer);
  // Shows the oldest pending message.
  void show();

  void confirmCallBack(engine::Ref* sender);
  void cancelCallBack(engine::Ref* sender);

  size_t pendingCount() const { return m_messages.size(); }

  static Tips* sharedTips();
  static void purgeTips();

  // The texts of keys for translated messages, installed by the application's start-up (the
  // language texts); null removes it. Without one a translated message has an empty text.
  using Translator = std::string (*)(const std::string& key);
  static void setTranslator(Translator translator);

 private:
  void answer(int value);

  std::deque<TipsMessage*> m_messages;  // oldest first, owned
};

#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {

class EditBoxDelegate;
class TextLabel;

// A text-entry field: a box of a given size that shows its text (or its placeholder when the
// text is empty) and opens the platform keyboard when tapped (a touch that lands and is lifted
// inside it). Editing: the delegate hears editBoxEditingDidBegin when the keyboard opens, then
// editBoxTextChanged with every new text, and when return is pressed editBoxEditingDidEnd and
// editBoxReturn, after which the keyboard is closed. Texts are UTF-8; a maximum length (in
// characters, 0 for none) cuts what the keyboard delivers.
//
// Touches: priority 0 unless set, not swallowing.
class EditBox : public Layer {
 public:
  static EditBox* create(const Size& size);
  ~EditBox() override;
  virtual bool initWithSize(const Size& size);

  void setText(const std::string& text);
  const std::string& getText() const { return m_text; }
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return m_placeHolder; }
  void setMaxLength(int length) { m_maxLength = length < 0 ? 0 : length; }
  int getMaxLength() const { return m_maxLength; }
  void setFont(const std::string& font, float size);
  void setFontColor(const Color3B& color);

  // Not owned (see EditBoxDelegate).
  void setDelegate(EditBoxDelegate* delegate);
  EditBoxDelegate* getDelegate() const { return m_delegate; }

  // Opens the keyboard for this box (what a tap does); false without a keyboard.
  bool openKeyboard();
  void closeKeyboard();
  bool isEditing() const;

  // From the keyboard.
  void keyboardTextChanged(const std::string& text);
  void keyboardReturn();

  void onExit() override;
  bool touchBegan(Touch* touch, Event* event) override;
  void touchEnded(Touch* touch, Event* event) override;

 private:
  friend class EditBoxDelegate;
  bool containsTouch(Touch* touch) const;
  void refreshLabel();

  std::string m_text;
  std::string m_placeHolder;
  std::string m_font = "Arial";
  float m_fontSize = 20;
  int m_maxLength = 0;
  Color3B m_fontColor = colors::kWhite;
  TextLabel* m_label = nullptr;  // a child
  EditBoxDelegate* m_delegate = nullptr;
};

}  // namespace engine

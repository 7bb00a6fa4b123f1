#pragma once

#include <string>

#include "Classes/UE/Widget/ScriptHandlerSlot.h"
#include "engine/editbox/EditBoxDelegate.h"

// Hands an edit box's events to one Lua handler, as a table with "event"
// ("editBoxEditingDidBegin", "editBoxEditingDidEnd", "editBoxTextChanged" with "text",
// "editBoxReturn") and "editBox". A plain object owned by whoever creates it; the handler id is
// released when replaced and with the object.
class EditBoxDelegate : public engine::EditBoxDelegate {
 public:
  static EditBoxDelegate* create() { return new EditBoxDelegate(); }

  void setScriptHandler(int handler) { m_handler.set(handler); }
  int getScriptHandler() const { return m_handler.get(); }

  void editBoxEditingDidBegin(engine::EditBox* box) override;
  void editBoxEditingDidEnd(engine::EditBox* box) override;
  void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
  void editBoxReturn(engine::EditBox* box) override;

 private:
  void send(const char* event, engine::EditBox* box, const std::string* text);

  ScriptHandlerSlot m_handler;
};

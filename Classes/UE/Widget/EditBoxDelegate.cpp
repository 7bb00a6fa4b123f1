/*
 * Turns each edit box callback into one Lua call: the four overrides pass their event name to
 * send, which builds the table and runs the stored handler with it.
 */
#include "Classes/UE/Widget/EditBoxDelegate.h"

#include "engine/editbox/EditBox.h"
#include "engine/lua/LuaEngine.h"

using engine::LuaValue;

// A null text leaves the "text" key out, so only editBoxTextChanged delivers it.
void EditBoxDelegate::send(const char* event, engine::EditBox* box, const std::string* text) {
  engine::LuaValueDict dict;
  dict["event"] = LuaValue::stringValue(event);
  dict["editBox"] = LuaValue::objectValue(box, "EditBox");
  // Up to the first zero byte, as every text handed to a handler.
  if (text) dict["text"] = LuaValue::stringValue(text->c_str());
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  // The table must be pushed before the call; the 1 tells the engine to take that single argument.
  lua->pushLuaValueDict(dict);
  lua->executeFunctionByHandler(m_handler.get(), 1);
}

void EditBoxDelegate::editBoxEditingDidBegin(engine::EditBox* box) {
  send("editBoxEditingDidBegin", box, nullptr);
}
void EditBoxDelegate::editBoxEditingDidEnd(engine::EditBox* box) {
  send("editBoxEditingDidEnd", box, nullptr);
}
void EditBoxDelegate::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
  send("editBoxTextChanged", box, &text);
}
void EditBoxDelegate::editBoxReturn(engine::EditBox* box) { send("editBoxReturn", box, nullptr); }

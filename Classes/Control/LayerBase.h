#pragma once

#include <map>
#include <string>

#include "engine/base/Rect.h"
#include "engine/lua/LuaValue.h"
#include "engine/scene/Layer.h"

class TiXmlElement;

namespace engine {
class Dictionary;
}

// A layer built from one layer element of an XML layout document: pictures ("Static"), sprite,
// text and toggle buttons, plain or scrolling labels, an empty scroll list ("List") and named
// rectangles ("Placeholder") that the screen fills itself. Every control is filed under the
// document's integer id. Each step is reported to the Lua handler given to Init (events
// "Initialize", "InitControl", "InitPlaceholder", "FinishInitControls"); a subclass takes a
// step over by overriding its virtual operation. When the layer goes, the page manager
// releases the frames loaded under its layout name.
class LayerBase : public engine::Layer {
 public:
  LayerBase();
  ~LayerBase() override;

  virtual bool AddControl(int id, engine::Node* node);
  virtual engine::Node* FindControl(int id);
  virtual const engine::Rect* FindPlaceHolder(int id);
  // Builds the layer from the element (x, y, width and height of the layer, one child element
  // per control); called once. A null element is logged and builds nothing.
  virtual void Init(const char* name, const TiXmlElement* element, int handler);
  // Makes the control of one child element.
  virtual void InitControls(const TiXmlElement* element);
  // Called once per control made; the base sends "InitControl".
  virtual void InitControl(int id, engine::Node* node);
  // Called once after the last control; the base sends "FinishInitControls".
  virtual void FinishInitControls();
  // Called once per placeholder with the document's values (x left, y top); the base sends
  // "InitPlaceholder".
  virtual void InitPlaceholder(int id, float x, float y, float width, float height);

  engine::Node* getSpriteByKey(int id) { return FindControl(id); }

  const std::string& getLayoutName() const { return m_layoutName; }
  int getScriptHandler() const { return m_scriptHandler; }

  // Makes the script type name "LayerBase" known to the Lua state (a class derived from
  // "Layer"), once per state.
  static void declareScriptType();

 protected:
  // Sends an event table to the script handler (nothing when it is 0); the layer stays alive
  // while the script runs.
  void sendEvent(const engine::LuaValueDict& table);
  void fileControl(int id, engine::Node* node);

  std::string m_layoutName;
  int m_scriptHandler = 0;
  engine::Dictionary* m_controls;
  std::map<int, engine::Rect> m_placeholders;
};

// A layout layer with an Init that takes only an element and does nothing.
class LayerSingleSprite : public LayerBase {
 public:
  using LayerBase::Init;
  virtual void Init(const TiXmlElement* element) { (void)element; }
};

// A layout layer with nothing added.
class LayerMulitSprite : public LayerBase {};

/*
 * Turns a layout element into engine nodes and reports the progress to a Lua handler. Init stores
 * the name and handler, places the layer, sends the opening event, hands each child element to
 * InitControls and ends with the closing event. InitControls reads the common box, builds the node
 * for the element's kind, adds it to the layer, files it by id and reports it through InitControl;
 * a placeholder only leaves a rectangle. The document gives the left and top edges with y growing
 * upward, so centres and lower edges are found by subtracting from y.
 */
#include "Classes/Control/LayerBase.h"

#include <tinyxml.h>
#include <tolua++.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Classes/Control/LayoutAttributes.h"
#include "Classes/Control/MultiLabelTTF.h"
#include "Classes/Control/uiPageManager.h"
#include "engine/base/Dictionary.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/menu/MenuItemToggle.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/scroll/ScrollView.h"
#include "engine/text/TextLabel.h"

namespace {

// Text boxes and font sizes handed to the text renderer stay within what a screen can show, so
// that a damaged document asks for no giant bitmap.
constexpr float kMaxTextBox = 2048;
constexpr float kMaxFontSize = 512;

// A negative side becomes 0 and one of 5000 becomes 2048.
float textBoxSide(float side) { return std::min(std::max(side, 0.0f), kMaxTextBox); }

// The sign is dropped before the cap, so a font size of -24 is read as 24.
float fontSizeOf(const TiXmlElement* element) {
  return std::min(std::fabs(layout::readFloat(element, "fontsize")), kMaxFontSize);
}

// One control element's common attributes.
struct ControlBox {
  int id;
  float x, y, width, height, rotate;
  // y is the top edge, hence the minus: x 100, y 300, width 40 and height 20 give the centre (120,
  // 290).
  engine::Point centre() const { return engine::Point(x + width / 2, y - height / 2); }
};

ControlBox readBox(const TiXmlElement* element) {
  ControlBox box;
  box.id = layout::readInt(element, "id");
  box.x = layout::readFloat(element, "x");
  box.y = layout::readFloat(element, "y");
  box.width = layout::readFloat(element, "width");
  box.height = layout::readFloat(element, "height");
  box.rotate = layout::readFloat(element, "rotate");
  return box;
}

// "color" 0xBBGGRR (red in the low byte); higher bits are ignored.
engine::Color3B readColor(const TiXmlElement* element) {
  // The attribute is written in decimal: 16711680 is 0xFF0000, which gives red 0, green 0 and blue
  // 255.
  const unsigned int value = layout::readLow24Bits(element, "color");
  return engine::Color3B(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

// The text label's horizontal flag for "align" (0 left, 1 centre, 2 right).
int horizontalAlignment(int align) {
  switch (align) {
    case 1: return engine::kTextAlignCenter;
    case 2: return engine::kTextAlignRight;
    case 0: return engine::kTextAlignLeft;
    default:
      engine::log("Not supported alignment format!");
      return engine::kTextAlignLeft;
  }
}

// A text control's label: centred horizontally at creation, then centred vertically with the
// document's horizontal alignment and colour.
engine::TextLabel* makeTextLabel(const TiXmlElement* element, const ControlBox& box) {
  engine::TextLabel* label = engine::TextLabel::create(
      layout::readText(element, "title"), layout::readText(element, "fontname"),
      fontSizeOf(element), engine::Size(textBoxSide(box.width), textBoxSide(box.height)),
      engine::kTextAlignCenter | engine::kTextAlignMiddle);
  if (!label) return nullptr;
  label->setAlignment(horizontalAlignment(layout::readInt(element, "align")) |
                      engine::kTextAlignMiddle);
  label->setColor(readColor(element));
  return label;
}

// A missing attribute gives null without asking the page manager. Callers treat null as "skip this
// control", except for a button's "disable" picture, which is optional.
engine::SpriteFrame* frameOf(const TiXmlElement* element, const char* attribute) {
  const char* name = element->Attribute(attribute);
  if (!name) return nullptr;
  return uiPageManager::sharedPageManager()->spriteFrameByName(name);
}

// part / whole, or 1 when the whole has no size (a scale that stays finite).
float ratio(float part, float whole) { return whole != 0 ? part / whole : 1.0f; }

}  // namespace

// The dictionary starts with one reference, which belongs to the layer and is given back in the
// destructor.
LayerBase::LayerBase() : m_controls(new engine::Dictionary()) {
  init();
  setAnchorPoint(engine::Point(0, 0));
}

LayerBase::~LayerBase() {
  m_placeholders.clear();
  uiPageManager::sharedPageManager()->releaseLayer(m_layoutName);
  m_controls->release();
}

// The first node under an id stays: a second call with the same id returns false and changes
// nothing. fileControl, which the layout building uses, makes no such check.
bool LayerBase::AddControl(int id, engine::Node* node) {
  if (m_controls->objectForKey(id)) return false;
  m_controls->setObject(node, id);
  return true;
}

// An unknown id gives null, since the cast passes a null object through.
engine::Node* LayerBase::FindControl(int id) {
  return dynamic_cast<engine::Node*>(m_controls->objectForKey(id));
}

// The pointer leads into the layer's own map. Later insertions do not move map entries, so it
// holds until the layer is destroyed.
const engine::Rect* LayerBase::FindPlaceHolder(int id) {
  auto found = m_placeholders.find(id);
  return found == m_placeholders.end() ? nullptr : &found->second;
}

void LayerBase::fileControl(int id, engine::Node* node) { m_controls->setObject(node, id); }

void LayerBase::declareScriptType() {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  luaL_getmetatable(L, "LayerBase");
  // The lookup pushes either the metatable or nil, so the pop is due in both cases.
  bool known = lua_istable(L, -1);
  lua_pop(L, 1);
  if (known) return;
  tolua_open(L);
  // The null module name stands for the Lua globals. In the class registration below, the last
  // null means that no collector function is given.
  tolua_module(L, nullptr, 0);
  tolua_beginmodule(L, nullptr);
  tolua_usertype(L, "LayerBase");
  tolua_cclass(L, "LayerBase", "LayerBase", "Layer", nullptr);
  tolua_endmodule(L);
}

// A handler of 0 means that no script listens. Otherwise the table is pushed as the one argument
// that the call announces.
void LayerBase::sendEvent(const engine::LuaValueDict& table) {
  if (m_scriptHandler == 0) return;
  retain();  // the script may remove the layer
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushLuaValueDict(table);
  lua->executeFunctionByHandler(m_scriptHandler, 1);
  // This may drop the last reference and destroy the layer, so no member may be used after it.
  release();
}

void LayerBase::Init(const char* name, const TiXmlElement* element, int handler) {
  if (!element) {
    engine::log("LayerBase::Init: no layout element for '%s'", name ? name : "");
    return;
  }
  m_layoutName = name ? name : "";
  m_scriptHandler = handler;
  setPosition(layout::readFloat(element, "x"), layout::readFloat(element, "y"));
  setContentSize(engine::Size(layout::readFloat(element, "width"),
                              layout::readFloat(element, "height")));
  setScaleX(1);
  setScaleY(1);
  // sendEvent holds the layer only during its own call. This reference spans the whole build, so
  // that the loop can go on after a script has let go of the layer.
  retain();  // the handler's script may drop the last outside reference
  if (m_scriptHandler != 0) {
    // Comes before the first event because that event carries the layer under the type name
    // "LayerBase".
    declareScriptType();
    sendEvent({{"event", engine::LuaValue::stringValue("Initialize")},
               {"obj", engine::LuaValue::objectValue(this, "LayerBase")}});
  }
  for (const TiXmlElement* child = element->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    InitControls(child);
  }
  FinishInitControls();
  release();
}

// Element names are compared exactly, and an unknown one makes nothing and sends no event. A
// control whose frame or node cannot be had is left out by an early return, and Init goes on with
// the next element.
void LayerBase::InitControls(const TiXmlElement* element) {
  const ControlBox box = readBox(element);
  const char* kind = element->Value();
  if (std::strcmp(kind, "Static") == 0) {
    engine::SpriteFrame* frame = frameOf(element, "normal");
    if (!frame) return;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
    if (!sprite) return;
    sprite->setPosition(box.centre());
    if (box.rotate != 0) sprite->setRotation(box.rotate);
    // Stretches the picture to the box: a frame 64 wide in a box 128 wide gets the scale 2. The
    // original size of the frame is the measure here.
    sprite->setScaleX(ratio(box.width, frame->getOriginalSize().width));
    sprite->setScaleY(ratio(box.height, frame->getOriginalSize().height));
    addChild(sprite);
    // The event goes out before the picture is filed, so a handler that looks up this id during
    // the event does not get this node yet. Buttons follow the same order, while labels and lists
    // are filed first.
    InitControl(box.id, sprite);
    fileControl(box.id, sprite);
  } else if (std::strcmp(kind, "Button") == 0) {
    engine::SpriteFrame* selectFrame = frameOf(element, "select");
    engine::SpriteFrame* normalFrame = frameOf(element, "normal");
    if (!selectFrame || !normalFrame) return;
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrame(normalFrame);
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrame(selectFrame);
    engine::SpriteFrame* disableFrame = frameOf(element, "disable");
    engine::Sprite* disabled =
        disableFrame ? engine::Sprite::createWithSpriteFrame(disableFrame) : nullptr;
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, pressed, disabled);
    if (!item) return;
    // The scale is measured on the normal picture and set on the item, so the pressed and disabled
    // pictures are stretched by the same factors.
    item->setScaleX(ratio(box.width, normal->getContentSize().width));
    item->setScaleY(ratio(box.height, normal->getContentSize().height));
    engine::Menu* menu = engine::Menu::createWithItem(item);
    // Each button gets a menu of its own, and the menu takes the position in the layer. The item
    // is what scripts receive and what is filed under the id.
    menu->setPosition(box.centre());
    InitControl(box.id, item);
    fileControl(box.id, item);
    // The menu joins the layer last, so during the event above the button is not yet part of the
    // layer's tree.
    addChild(menu);
  } else if (std::strcmp(kind, "ButtonText") == 0) {
    // The box gives both the size of the text area and, through the menu, its centre.
    engine::TextLabel* label = makeTextLabel(element, box);
    if (!label) return;
    engine::MenuItemLabel* item = engine::MenuItemLabel::create(label);
    engine::Menu* menu = engine::Menu::createWithItem(item);
    menu->setPosition(box.centre());
    InitControl(box.id, item);
    fileControl(box.id, item);
    addChild(menu);
  } else if (std::strcmp(kind, "ButtonToggle") == 0) {
    engine::SpriteFrame* normalFrame = frameOf(element, "normal");
    engine::SpriteFrame* selectFrame = frameOf(element, "select");
    if (!normalFrame || !selectFrame) return;
    // Each state uses one frame for both its resting and its pressed look, so the picture changes
    // only when the toggle switches between "normal" and "select".
    engine::MenuItemSprite* first =
        engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrame(normalFrame),
                                       engine::Sprite::createWithSpriteFrame(normalFrame));
    engine::MenuItemSprite* second =
        engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrame(selectFrame),
                                       engine::Sprite::createWithSpriteFrame(selectFrame));
    engine::MenuItemToggle* toggle =
        engine::MenuItemToggle::create(nullptr, nullptr, {first, second});
    if (!toggle) return;
    toggle->setScaleX(ratio(box.width, normalFrame->getOriginalSize().width));
    toggle->setScaleY(ratio(box.height, normalFrame->getOriginalSize().height));
    engine::Menu* menu = engine::Menu::createWithItem(toggle);
    menu->setPosition(box.centre());
    InitControl(box.id, toggle);
    fileControl(box.id, toggle);
    addChild(menu);
  } else if (std::strcmp(kind, "Label") == 0) {
    engine::Node* label = nullptr;
    // Any nonzero "vscroll" chooses the scrolling label; a missing one counts as 0 and gives the
    // plain label.
    if (layout::readInt(element, "vscroll") != 0) {
      MultiLabelTTF* multi = MultiLabelTTF::create(
          layout::readText(element, "title"),
          engine::Size(textBoxSide(box.width), textBoxSide(box.height)),
          layout::readInt(element, "align"), layout::readText(element, "fontname"),
          fontSizeOf(element));
      if (!multi) return;
      // The scrolling label is placed by its lower-left corner: y 300 and height 120 give 180. The
      // plain label below is placed by its centre.
      multi->setPosition(box.x, box.y - box.height);
      multi->setColor(readColor(element));
      label = multi;
    } else {
      engine::TextLabel* text = makeTextLabel(element, box);
      if (!text) return;
      text->setPosition(box.centre());
      label = text;
    }
    addChild(label);
    fileControl(box.id, label);
    InitControl(box.id, label);
  } else if (std::strcmp(kind, "List") == 0) {
    engine::ScrollView* view = engine::ScrollView::create();
    if (!view) return;
    view->setContentSize(engine::Size(box.width, box.height));
    view->setAnchorPoint(engine::Point(0, 0));
    // With the anchor at (0, 0) the position is the lower-left corner, so the height is taken off
    // the top edge.
    view->setPosition(box.x, box.y - box.height);
    addChild(view);
    fileControl(box.id, view);
    InitControl(box.id, view);
  } else if (std::strcmp(kind, "Placeholder") == 0) {
    // The event comes before the rectangle is stored, so a handler has to use the values in the
    // event instead of FindPlaceHolder. If an id is repeated, each one is reported but emplace
    // keeps the first rectangle.
    InitPlaceholder(box.id, box.x, box.y, box.width, box.height);
    m_placeholders.emplace(box.id, engine::Rect(box.x, box.y, box.width, box.height));
  }
}

// The node is handed over under the type name "Node" whatever its class; for buttons it is the
// menu item, not the menu around it.
void LayerBase::InitControl(int id, engine::Node* node) {
  sendEvent({{"event", engine::LuaValue::stringValue("InitControl")},
             {"id", engine::LuaValue::intValue(id)},
             {"item", engine::LuaValue::objectValue(node, "Node")}});
}

void LayerBase::FinishInitControls() {
  sendEvent({{"event", engine::LuaValue::stringValue("FinishInitControls")}});
}

void LayerBase::InitPlaceholder(int id, float x, float y, float width, float height) {
  sendEvent({{"event", engine::LuaValue::stringValue("InitPlaceholder")},
             {"id", engine::LuaValue::intValue(id)},
             {"x", engine::LuaValue::intValue(layout::toInt(x))},
             {"y", engine::LuaValue::intValue(layout::toInt(y))},
             {"width", engine::LuaValue::floatValue(width)},
             {"height", engine::LuaValue::floatValue(height)}});
}

/*
 * Builds a widget tree from a parsed layout document by walking its elements recursively. The root
 * element gives the format version and its first child element becomes the top widget. For each
 * element the tag name picks a reader, which creates the widget and applies the attributes of its
 * kind; the common attributes follow, and then the child elements are built and attached in file
 * order. The version matters to buttons and image views, whose older and newer readers apply size,
 * pictures and scale-9 mode in different orders.
 */
#include "Classes/EngineExt/gui/GUIReader.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

#include "Classes/Control/LayoutAttributes.h"
#include "Classes/EngineExt/gui/Button.h"
#include "Classes/EngineExt/gui/ImageView.h"
#include "Classes/EngineExt/gui/Label.h"
#include "Classes/EngineExt/gui/ScrollView.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"

namespace gui {

namespace {

// The top widget has depth 0, so depths 0 to 64 are read, which makes 65 levels.
constexpr int kMaxDepth = 64;  // nesting deeper than this is not read
constexpr float kMaxFontSize = 512;  // a damaged file asks for no giant text bitmap

// Clamps the attribute to 0..512: -3 gives 0, 24 stays 24 and 900 gives 512.
float fontSizeOf(const TiXmlElement* e) {
  float size = layout::readFloat(e, "fontSize");
  return size < 0 ? 0 : size > kMaxFontSize ? kMaxFontSize : size;
}

// The match is exact and case-sensitive, so "True" or "yes" counts as false, as does a missing
// attribute.
bool readBool(const TiXmlElement* e, const char* name) {
  std::string value = layout::readText(e, name, "false");
  return value == "true" || value == "1";
}

// A width without a height, or the reverse, counts as no size, and the widget keeps the size its
// picture gives it.
bool hasSize(const TiXmlElement* e) {
  return layout::hasAttribute(e, "width") && layout::hasAttribute(e, "height");
}

engine::Size sizeOf(const TiXmlElement* e) {
  return engine::Size(layout::readFloat(e, "width"), layout::readFloat(e, "height"));
}

// The number 1 selects sprite frames; any other number means a picture loaded by file name.
TextureResType typeOf(const TiXmlElement* e) {
  return layout::readInt(e, "resourceType") == 1 ? UI_TEX_TYPE_PLIST : UI_TEX_TYPE_LOCAL;
}

// Position and tag are set even when absent from the file, the tag then being -1. Visibility and
// touch are set when present, so that otherwise the widget's own defaults stand.
void readCommon(Widget* widget, const TiXmlElement* e) {
  widget->setPosition(layout::readFloat(e, "x"), layout::readFloat(e, "y"));
  widget->setTag(layout::readInt(e, "tag", -1));
  if (layout::hasAttribute(e, "visible")) widget->setVisible(readBool(e, "visible"));
  if (layout::hasAttribute(e, "touchAble")) widget->setTouchEnabled(readBool(e, "touchAble"));
}

// Each property is touched when its attribute exists; an empty "text" attribute therefore still
// sets an empty title.
void readTitle(Button* button, const TiXmlElement* e) {
  if (layout::hasAttribute(e, "fontName")) button->setTitleFontName(layout::readText(e, "fontName").c_str());
  if (layout::hasAttribute(e, "fontSize")) button->setTitleFontSize(fontSizeOf(e));
  if (layout::hasAttribute(e, "text")) button->setTitleText(layout::readText(e, "text"));
}

Widget* readButtonOld(const TiXmlElement* e) {
  Button* button = Button::create(false);
  button->setScale9Enabled(readBool(e, "scale9Enable"));
  TextureResType type = typeOf(e);
  button->loadTextures(layout::readText(e, "normal").c_str(), layout::readText(e, "pressed").c_str(),
                       layout::readText(e, "disabled").c_str(), type);
  if (hasSize(e)) {
    button->ignoreContentAdaptWithSize(false);
    button->setSize(sizeOf(e));
  }
  readTitle(button, e);
  return button;
}

Widget* readButtonNew(const TiXmlElement* e) {
  Button* button = Button::create(false);
  TextureResType type = typeOf(e);
  const std::string pressed = layout::readText(e, "pressed");
  button->loadTextures(layout::readText(e, "normal").c_str(), pressed.c_str(),
                       layout::readText(e, "disabled").c_str(), type);
  if (hasSize(e)) {
    button->ignoreContentAdaptWithSize(false);
    button->setSize(sizeOf(e));
  }
  // The test is a substring search over the whole pressed name, folders included. A match enlarges
  // the pressed picture by 5 each way, so a 100 by 40 button gets 105 by 45; this reads the size
  // after setSize above, so a size from the file counts. Other names, an empty one too, shift the
  // pressed picture by (3, -3) instead.
  if (pressed.find("tap") != std::string::npos) {
    const engine::Size size = button->getSize();
    button->setPressedTextureSize(engine::Size(size.width + 5, size.height + 5));
  } else {
    button->setPressedTextureOffset(engine::Point(3, -3));
  }
  button->setScale9Enabled(readBool(e, "scale9Enable"));
  // The lit copy is made from the pressed picture, so this has to follow the loading and the mode
  // switch.
  if (pressed.find("ptj") != std::string::npos) button->enableLight(150);
  readTitle(button, e);
  return button;
}

Widget* readImageViewOld(const TiXmlElement* e) {
  ImageView* view = ImageView::create(false);
  const bool scale9 = readBool(e, "scale9Enable");
  view->setScale9Enabled(scale9);
  std::string name = layout::readText(e, "fileName");
  TextureResType type = UI_TEX_TYPE_PLIST;
  if (!readBool(e, "useMergedTexture")) {
    type = UI_TEX_TYPE_LOCAL;
    if (!name.empty()) name = engine::FileUtils::getInstance()->fullPathForFilename(name);
  }
  // Cuts the piece suffix here: "panel_1.png" less 6 characters is "panel". With no "." left, the
  // further cut in ImageView::loadTexture leaves the name whole.
  if (scale9) name = tiledFrameName(name, 6);
  view->loadTexture(name.c_str(), type);
  if (scale9 && layout::hasAttribute(e, "scale9Width") && layout::hasAttribute(e, "scale9Height")) {
    engine::Size size(layout::readFloat(e, "scale9Width"), layout::readFloat(e, "scale9Height"));
    // Both calls are needed: in scale-9 mode a size change alone does not resize the tiled
    // picture, so setPrefferedSize has to do it.
    view->setSize(size);
    view->setPrefferedSize(size);
  }
  return view;
}

Widget* readImageViewNew(const TiXmlElement* e) {
  ImageView* view = ImageView::create(false);
  view->loadTexture(layout::readText(e, "fileName").c_str(), typeOf(e));
  if (hasSize(e)) {
    view->ignoreContentAdaptWithSize(false);
    view->setSize(sizeOf(e));
  }
  // Comes last because the switch reloads the picture as tiles at the view's current size, which
  // is the file's size or else the texture's.
  view->setScale9Enabled(readBool(e, "scale9Enable"));
  return view;
}

Widget* readLabel(const TiXmlElement* e) {
  Label* label = Label::create();
  if (layout::hasAttribute(e, "fontName")) label->setFontName(layout::readText(e, "fontName"));
  if (layout::hasAttribute(e, "fontSize")) label->setFontSize(fontSizeOf(e), false);
  label->setText(layout::readText(e, "text"));
  return label;
}

Widget* readScrollView(const TiXmlElement* e) {
  ScrollView* view = ScrollView::create();
  view->setDirection(layout::readInt(e, "direction", ScrollView::DIR_VERTICAL));
  view->setSize(sizeOf(e));
  // One of the two attributes is enough; the other then takes readFloat's fallback value.
  if (layout::hasAttribute(e, "innerWidth") || layout::hasAttribute(e, "innerHeight")) {
    view->setInnerContainerSize(
        engine::Size(layout::readFloat(e, "innerWidth"), layout::readFloat(e, "innerHeight")));
  }
  return view;
}

}  // namespace

// A root without the attribute counts as version 2 and so gets the newer readers.
int GUIReader::versionOf(const TiXmlElement* root) { return layout::readInt(root, "version", 2); }

Widget* GUIReader::widgetFromDocument(const TiXmlElement* root) {
  if (!root) {
    engine::log("GUIReader: no layout element");
    return nullptr;
  }
  // Further children of the root are ignored, and a root without child elements gives null.
  const TiXmlElement* first = root->FirstChildElement();
  return first ? widgetFromElement(first, versionOf(root), 0) : nullptr;
}

Widget* GUIReader::widgetFromElement(const TiXmlElement* e, int version, int depth) {
  if (depth > kMaxDepth) {
    engine::log("GUIReader: widgets nested deeper than %d are left out", kMaxDepth);
    return nullptr;
  }
  const std::string kind = e->Value();
  Widget* widget = nullptr;
  if (kind == "Button" || kind == "TextButton") {
    widget = version == 1 ? readButtonOld(e) : readButtonNew(e);
  } else if (kind == "ImageView") {
    widget = version == 1 ? readImageViewOld(e) : readImageViewNew(e);
  } else if (kind == "Label") {
    widget = readLabel(e);
  } else if (kind == "ScrollView") {
    widget = readScrollView(e);
  } else if (kind == "PageView") {
    PageView* pages = PageView::create();
    pages->setSize(sizeOf(e));
    widget = pages;
  } else if (kind == "Layout") {
    Layout* layoutWidget = Layout::create();
    layoutWidget->setSize(sizeOf(e));
    widget = layoutWidget;
  } else {
    // The children of an unknown element are dropped with it, while its siblings are still read.
    engine::log("GUIReader: unknown widget class '%s'", kind.c_str());
    return nullptr;
  }
  readCommon(widget, e);
  for (const TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (Widget* sub = widgetFromElement(child, version, depth + 1)) {
      auto* pages = dynamic_cast<PageView*>(widget);
      auto* page = dynamic_cast<Layout*>(sub);
      // A Layout directly inside a PageView becomes a page; every other combination is a plain
      // child. A null child, unknown or too deep, is skipped without failing its parent.
      if (pages && page) {
        pages->addPage(page);
      } else {
        widget->addChild(sub);
      }
    }
  }
  return widget;
}

}  // namespace gui

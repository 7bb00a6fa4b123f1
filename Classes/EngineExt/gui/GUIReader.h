#pragma once

class TiXmlElement;

namespace gui {

class Widget;

// Builds widget trees from our GUI layout files: XML read with TinyXML, one element per widget
// named by its class ("Layout", "Button", "TextButton", "ImageView", "Label", "ScrollView",
// "PageView"), its properties as attributes and its child widgets as child elements. The root
// element's "version" attribute chooses the reader: 1 the older format, anything else the newer
// one.
class GUIReader {
 public:
  // The root widget (autoreleased), or null for a null element or an unknown class.
  static Widget* widgetFromDocument(const TiXmlElement* root);
  static int versionOf(const TiXmlElement* root);

 private:
  static Widget* widgetFromElement(const TiXmlElement* element, int version, int depth);
};

}  // namespace gui

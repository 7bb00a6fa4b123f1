/*
 * Builds the layers of a scene from its XML element and keeps them both in m_layers and as child
 * nodes, so that getLayers lists them in document order.
 */
#include "Classes/Control/SceneBase.h"

#include <tinyxml.h>

#include "Classes/Control/ErrorFile.h"
#include "Classes/Control/LayerBase.h"
#include "engine/base/Array.h"
#include "engine/log/Log.h"

SceneBase::SceneBase() : m_layers(new engine::Array()) { setAnchorPoint(engine::Point(0, 0)); }

SceneBase::~SceneBase() { m_layers->release(); }

SceneBase* SceneBase::create() {
  auto* scene = new SceneBase();
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

LayerBase* SceneBase::CreateLayer(const char*) { return nullptr; }

void SceneBase::Init(LayerFactory factory, const char* name, const TiXmlElement* element) {
  if (!element) {
    engine::log("SceneBase::Init: no scene element for '%s'", name ? name : "");
    return;
  }
  // ToElement is null for text and XML comments, so these are logged and skipped just like
  // elements with another tag.
  for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling()) {
    const TiXmlElement* child = node->ToElement();
    if (!child || child->ValueStr() != "layer") {
      __log_err("scene节点下有不可识别的节点");
      continue;
    }
    LayerBase* layer = factory ? factory(child->Attribute("name")) : nullptr;
    if (!layer) continue;
    layer->Init(name, child, 0);
    m_layers->addObject(layer);
    addChild(layer);
    // Gives up the factory's reference; this must come after addObject and addChild.
    layer->release();
  }
}

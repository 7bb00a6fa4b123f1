#pragma once

#include "engine/scene/Scene.h"

class LayerBase;
class TiXmlElement;

namespace engine {
class Array;
}

// A scene built from a scene element: each "layer" child becomes a layer made by a factory and
// built with the scene's name and no script handler. Other children are written to "err.txt".
class SceneBase : public engine::Scene {
 public:
  // Takes a layer name (may be null) and gives a layer with one reference for the caller.
  using LayerFactory = LayerBase* (*)(const char* name);

  static SceneBase* create();
  ~SceneBase() override;

  // Null in the base; a factory hook for subclasses.
  virtual LayerBase* CreateLayer(const char* name);
  // A null element is logged and builds nothing.
  virtual void Init(LayerFactory factory, const char* name, const TiXmlElement* element);

  engine::Array* getLayers() const { return m_layers; }

 protected:
  SceneBase();

  engine::Array* m_layers;
};

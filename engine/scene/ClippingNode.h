#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A node whose children are drawn only where its stencil node draws (or, inverted, only where
// it does not). The stencil is drawn into the stencil buffer of the screen or render texture,
// in the clipping node's space, never into the colour. With an alpha threshold below 1, only
// the stencil's texels with alpha above the threshold count; at 1 (the default) the stencil's
// whole quads count. Clipping nodes nest (up to 8 deep; deeper ones draw their children
// unclipped, logged once); without a stencil the children are drawn unclipped.
class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);
  ~ClippingNode() override;

  bool init() override;
  virtual bool init(Node* stencil);

  // Retained; it runs (enters and exits) with the clipping node.
  Node* getStencil() const { return m_stencil; }
  void setStencil(Node* stencil);
  float getAlphaThreshold() const { return m_alphaThreshold; }
  void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
  bool isInverted() const { return m_inverted; }
  void setInverted(bool inverted) { m_inverted = inverted; }

  // Clipping nodes being drawn into the frame buffer in use. A render texture starts its own
  // count when it begins (its stencil buffer is its own) and gives the old one back at its end.
  static int beginStencilScope();
  static void endStencilScope(int saved);

  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void visit() override;

 private:
  Node* m_stencil = nullptr;
  float m_alphaThreshold = 1.0f;
  bool m_inverted = false;
};

}  // namespace engine

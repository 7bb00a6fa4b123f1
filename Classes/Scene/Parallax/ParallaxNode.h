#pragma once

#include "engine/scene/Node.h"

// A two-layer scrolling node: moving it moves its front layer by the full offset and its back
// layer by the ratios, while the node itself stays where it is. Position reads answer the front
// layer's position, so engine move actions scroll the two layers. Both layers are retained for
// the node's life, also after they have been taken out of it: they are still the ones it moves.
// A layer given as null is none (logged): the other one still moves.
class ParallaxNode : public engine::Node {
 public:
  static ParallaxNode* create(engine::Node* back, engine::Node* front, float ratioX, float ratioY);
  // Adds back, then front, as children (z 0, the front over the back).
  ParallaxNode(engine::Node* back, engine::Node* front, float ratioX, float ratioY);
  ~ParallaxNode() override;

  void setPosition(const engine::Point& position) override;
  void setPosition(float x, float y) override;
  const engine::Point& getPosition() const override;

  engine::Node* getBackNode() const { return m_backNode; }
  engine::Node* getFrontNode() const { return m_frontNode; }

 private:
  engine::Node* m_backNode;
  engine::Node* m_frontNode;
  float m_ratioX;
  float m_ratioY;
};

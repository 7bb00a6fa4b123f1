#include "Classes/Scene/Parallax/ParallaxNode.h"

#include "engine/log/Log.h"

ParallaxNode* ParallaxNode::create(engine::Node* back, engine::Node* front, float ratioX, float ratioY) {
  ParallaxNode* node = new ParallaxNode(back, front, ratioX, ratioY);
  node->autorelease();
  return node;
}

ParallaxNode::ParallaxNode(engine::Node* back, engine::Node* front, float ratioX, float ratioY)
    : m_backNode(back), m_frontNode(front), m_ratioX(ratioX), m_ratioY(ratioY) {
  Node::init();
  // Held for the node's life: the scripts may take a layer out (and free it) at any time, and
  // a position read in place points into the front layer.
  ENGINE_SAFE_RETAIN(m_backNode);
  ENGINE_SAFE_RETAIN(m_frontNode);
  if (m_backNode) {
    addChild(m_backNode, 0);
  } else {
    engine::log("ParallaxNode: no back layer, only the front layer moves");
  }
  if (m_frontNode) {
    addChild(m_frontNode, 0);
  } else {
    engine::log("ParallaxNode: no front layer, position reads answer the node's own");
  }
}

ParallaxNode::~ParallaxNode() {
  ENGINE_SAFE_RELEASE(m_frontNode);
  ENGINE_SAFE_RELEASE(m_backNode);
}

void ParallaxNode::setPosition(const engine::Point& position) {
  if (m_frontNode) m_frontNode->setPosition(position);
  if (m_backNode) m_backNode->setPosition(position.x * m_ratioX, position.y * m_ratioY);
}

void ParallaxNode::setPosition(float x, float y) { setPosition(engine::Point(x, y)); }

const engine::Point& ParallaxNode::getPosition() const {
  return m_frontNode ? m_frontNode->getPosition() : Node::getPosition();
}

#include "Classes/Scene/Parallax/ParallaxNode.h"

ParallaxNode* ParallaxNode::create(engine::Node* back, engine::Node* front, float ratioX, float ratioY) {
  ParallaxNode* node = new ParallaxNode(back, front, ratioX, ratioY);
  node->autorelease();
  return node;
}

ParallaxNode::ParallaxNode(engine::Node* back, engine::Node* front, float ratioX, float ratioY)
    : m_backNode(back), m_frontNode(front), m_ratioX(ratioX), m_ratioY(ratioY) {
  Node::init();
  if (m_backNode) addChild(m_backNode, 0);
  if (m_frontNode) addChild(m_frontNode, 0);
}

void ParallaxNode::setPosition(const engine::Point& position) {
  if (m_frontNode) m_frontNode->setPosition(position);
  if (m_backNode) m_backNode->setPosition(position.x * m_ratioX, position.y * m_ratioY);
}

void ParallaxNode::setPosition(float x, float y) { setPosition(engine::Point(x, y)); }

const engine::Point& ParallaxNode::getPosition() const {
  return m_frontNode ? m_frontNode->getPosition() : Node::getPosition();
}

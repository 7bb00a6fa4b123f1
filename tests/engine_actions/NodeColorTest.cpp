#include <gtest/gtest.h>

#include "engine/scene/Node.h"

namespace {

using engine::Color3B;
using engine::Node;

// Counts the refreshes a drawing node would make.
struct Painted : Node {
  void updateColor() override { ++refreshes; }
  int refreshes = 0;
};

TEST(NodeColorTest, DisplayedValuesFollowCascadingParents) {
  Node* root = Node::create();
  Node* middle = Node::create();
  auto* leaf = new Painted();
  leaf->autorelease();
  root->addChild(middle);
  middle->addChild(leaf);

  // Nothing cascades when made.
  root->setOpacity(128);
  root->setColor(Color3B(255, 0, 100));
  EXPECT_EQ(middle->getDisplayedOpacity(), 255);
  EXPECT_EQ(middle->getDisplayedColor(), engine::colors::kWhite);

  root->setCascadeOpacityEnabled(true);
  root->setCascadeColorEnabled(true);
  EXPECT_EQ(middle->getDisplayedOpacity(), 128);
  EXPECT_EQ(middle->getDisplayedColor(), Color3B(255, 0, 100));
  EXPECT_EQ(leaf->getDisplayedOpacity(), 255) << "the middle node passes nothing on";

  middle->setCascadeOpacityEnabled(true);
  leaf->setOpacity(180);
  EXPECT_EQ(leaf->getOpacity(), 180);
  EXPECT_EQ(leaf->getDisplayedOpacity(), 90) << "180 x 128 / 255, cut";
  middle->setOpacity(255);
  EXPECT_EQ(middle->getDisplayedOpacity(), 128);
  root->setOpacity(255);
  EXPECT_EQ(leaf->getDisplayedOpacity(), 180);

  // Joining and leaving a cascading parent.
  root->setOpacity(51);
  Node* late = Node::create();
  late->setOpacity(200);
  root->addChild(late);
  EXPECT_EQ(late->getDisplayedOpacity(), 40);
  root->removeChild(late);
  EXPECT_EQ(late->getDisplayedOpacity(), 200);
  root->setCascadeOpacityEnabled(false);
  EXPECT_EQ(middle->getDisplayedOpacity(), 255);
  EXPECT_EQ(leaf->getDisplayedOpacity(), 180);

  const int before = leaf->refreshes;
  leaf->setColor(Color3B(10, 20, 30));
  EXPECT_EQ(leaf->refreshes, before + 1);
  EXPECT_EQ(leaf->getDisplayedColor(), Color3B(10, 20, 30)) << "the middle node passes no colour";
  EXPECT_FALSE(leaf->isOpacityModifyRGB());
}

}  // namespace

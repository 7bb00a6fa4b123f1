// Portraits read back pixel by pixel: the composed part order, the set case, hidden parts, the
// head cut, the 4-4-4-4 depth and the round head's mask.
#include "engine/scene/ClippingNode.h"
#include "engine/scene/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/avatar/AvatarSupport.h"

namespace {

using avatar_test::AvatarTest;
using avatar_test::Colour;
using avatar_test::Region;
using render_test::Rgba;

struct Layer {
  Colour colour;
  Region region;
};

// The composed colour at (x, y) from the top left of the 250 x 312 picture: the last layer
// covering the point, the parts mirrored (avatars are flipped by default).
Rgba composed(const std::vector<Layer>& layers, int x, int y, bool mirrored) {
  const int sx = mirrored ? 249 - x : x;
  Rgba out{0, 0, 0, 0};
  for (const Layer& l : layers) {
    if (l.region.contains(sx, y)) out = Rgba{l.colour.r, l.colour.g, l.colour.b, 255};
  }
  return out;
}

struct PortraitTest : AvatarTest {
  void SetUp() override {
    AvatarTest::SetUp();
    setScreen(250, 312);
  }
  // The picture shown unblended with its lower left corner at (0, 0).
  render_test::Frame show(engine::Node* picture) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(picture)) sprite->setBlendFunc(engine::BlendFunc::DISABLE);
    picture->setAnchorPoint({0, 0});
    picture->setPosition(0, 0);
    scene->addChild(picture);
    render_test::Frame frame = draw();
    picture->removeFromParentAndCleanup(true);
    return frame;
  }
  // Compares every 5th pixel of a w x h picture cut from (cx, cy) (top left of the composed
  // picture) with the layers.
  void expectPicture(const render_test::Frame& f, const std::vector<Layer>& layers, int cx, int cy,
                     int w, int h, bool mirrored = false) {
    int bad = 0;
    for (int y = 0; y < h; y += 5) {
      for (int x = 0; x < w; x += 5) {
        const Rgba want = composed(layers, cx + x, cy + y, mirrored);
        const Rgba got = f.at(x, h - 1 - y);
        if (!render_test::near(got, want, 1) && ++bad < 5) {
          ADD_FAILURE() << "at (" << x << ", " << y << ") got " << got << " want " << want;
        }
      }
    }
    EXPECT_EQ(bad, 0);
  }
  Avatar* dressed(bool mirrored = false) {
    Avatar* avatar = make(Avatar::STATUS_SHOW, mirrored);
    avatar->takeOn(Avatar::HAIR, 1, "hair");
    avatar->takeOn(Avatar::HEAD, 1, "hat2");
    avatar->takeOn(Avatar::GLASS, 1, "glass");
    avatar->takeOn(Avatar::EFF, 1, "eff");
    avatar->takeOn(Avatar::FACE, 1, "face");
    avatar->takeOn(Avatar::CLOTH, 1, "cloth");
    avatar->takeOn(Avatar::WEAPON, 1, "gun");
    return avatar;
  }
  // The dressed avatar's layers in composition order: face (first frame), hair, effect, head,
  // glasses, cloth.
  std::vector<Layer> layers(bool head = true, bool glass = true) {
    using namespace avatar_test;
    std::vector<Layer> out = {{shades(kFace)[0], kFull}, {kHairB, kHairRegion}, {kEff, kEffRegion}};
    if (head) out.push_back({kHead, kHeadRegion});
    if (glass) out.push_back({kGlass, kGlassRegion});
    out.push_back({kCloth, kClothRegion});
    return out;
  }
};

TEST_F(PortraitTest, TheWholeFigureComposesThePartsHairUnderEffect) {
  Avatar* avatar = dressed();
  // In the middle of a blink the parts give their first frame.
  avatar->setPosition(-500, -500);
  scene->addChild(avatar);
  auto* face = static_cast<engine::Sprite*>(avatar->getEquipLayer()->getChildByTag(Avatar::FACE));
  ASSERT_NE(face, nullptr);
  // The take-on animation is over after 60 frames: the face rests on its first frame.
  for (int i = 0; i < 60; ++i) engine::Director::getInstance()->tick(1.0f / 60.0f);
  EXPECT_EQ(face->numberOfRunningActions(), 0u);
  const engine::Rect resting = face->getTextureRect();
  // The blink starts once 100 frames are drawn; 8 frames later it shows another frame.
  for (int i = 60; i < 110; ++i) engine::Director::getInstance()->tick(1.0f / 60.0f);
  EXPECT_EQ(face->numberOfRunningActions(), 1u) << "a blink is under way";
  EXPECT_FALSE(face->getTextureRect().equals(resting)) << "the face shows a blink frame";
  engine::Sprite* picture = avatar->getShowSprite();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getTexture()->getPixelFormat(), engine::Texture2D::PixelFormat::RGBA4444);
  EXPECT_EQ(picture->getContentSize().width, 250);
  EXPECT_EQ(picture->getContentSize().height, 312);
  expectPicture(show(picture), layers(), 0, 0, 250, 312);
}

TEST_F(PortraitTest, HiddenHeadAndGlassesAreLeftOut) {
  const struct {
    int mask;
    bool head, glass;
  } cases[] = {{8, false, true}, {4, true, false}, {12, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    Avatar* avatar = dressed();
    avatar->setHideEquipment(c.mask);
    expectPicture(show(avatar->getShowSprite()), layers(c.head, c.glass), 0, 0, 250, 312);
  }
}

TEST_F(PortraitTest, ASetShownComposesAloneAndMask2IgnoresIt) {
  using namespace avatar_test;
  Avatar* avatar = dressed();
  avatar->takeOn(Avatar::SET, 1, "set");
  expectPicture(show(avatar->getShowSprite()), {{shades(kSet)[0], kFull}}, 0, 0, 250, 312);
  avatar->setHideEquipment(2);
  expectPicture(show(avatar->getShowSprite()), layers(), 0, 0, 250, 312);
  // A set picture that is gone from the disk and the cache: an empty picture, logged.
  avatar->setHideEquipment(0);
  std::system(("rm '" + pictures->path() + "/Items/29/1/set/1/show.png'").c_str());
  engine::TextureCache::getInstance()->removeTextureForKey("Items/29/1/set/1/show.png");
  LogCapture log;
  engine::Sprite* empty = avatar->getShowSprite();
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(log.contains("set picture"));
  expectPicture(show(empty), {}, 0, 0, 250, 312);
}

// A mirrored avatar gives mirrored portraits: every part, the set alone and the head cut.
TEST_F(PortraitTest, AMirroredAvatarGivesAMirroredPortrait) {
  using namespace avatar_test;
  Avatar* avatar = dressed(true);
  EXPECT_TRUE(part(avatar, Avatar::CLOTH)->isFlipX());
  expectPicture(show(avatar->getShowSprite()), layers(), 0, 0, 250, 312, true);
  expectPicture(show(avatar->getHeadSprite()), layers(), 70, 55, 150, 170, true);
  avatar->takeOn(Avatar::SET, 1, "set");
  expectPicture(show(avatar->getShowSprite()), {{shades(kSet)[0], kFull}}, 0, 0, 250, 312, true);
}

TEST_F(PortraitTest, TheHeadIsCut150x170From70And87) {
  Avatar* avatar = dressed();
  engine::Node* head = avatar->getHead(false);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->getContentSize().width, 150);
  EXPECT_EQ(head->getContentSize().height, 170);
  // Texture rows count from the bottom: rows 87..257 are picture rows 55..225 from the top.
  expectPicture(show(head), layers(), 70, 55, 150, 170);
}

TEST_F(PortraitTest, TheGreyHeadIsTheHeadInLuminance) {
  Avatar* avatar = dressed();
  engine::Sprite* grey = avatar->getGrayHead();
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->getContentSize().width, 150);
  EXPECT_EQ(grey->getContentSize().height, 170);
  render_test::Frame f = show(grey);
  const std::vector<Layer> l = layers();
  int bad = 0;
  for (int y = 0; y < 170; y += 5) {
    for (int x = 0; x < 150; x += 5) {
      const Rgba c = composed(l, 70 + x, 55 + y, false);
      const int luma = static_cast<int>(0.299 * c.r + 0.587 * c.g + 0.114 * c.b + 0.5);
      const Rgba got = f.at(x, 169 - y);
      if (!render_test::near(got, Rgba{luma, luma, luma, 255}, 17) && ++bad < 5) {
        ADD_FAILURE() << "at (" << x << ", " << y << ") got " << got << " want grey " << luma;
      }
    }
  }
  EXPECT_EQ(bad, 0);
}

TEST_F(PortraitTest, TheRoundHeadIsTransparentOutsideTheMask) {
  Avatar* avatar = dressed();
  engine::Node* first = avatar->getHead(true);
  ASSERT_NE(dynamic_cast<engine::ClippingNode*>(first), nullptr);
  EXPECT_EQ(first->getContentSize().width, 250);
  EXPECT_EQ(first->getContentSize().height, 230);
  engine::Node* second = avatar->getHead(true);
  EXPECT_NE(first, second);
  EXPECT_EQ(avatar->getHeadClipper(), second);
  // Drawn on the screen: the bust (centred on the node) inside the disc of radius 80 around
  // (30, -5) from its centre; nothing elsewhere.
  second->setPosition(250, 230);  // its origin, where the bust is centred, at (125, 115)
  scene->addChild(second);
  render_test::Frame f = draw();
  const std::vector<Layer> l = layers();
  int inside = 0, outside = 0;
  for (int y = 0; y < 312; y += 4) {
    for (int x = 0; x < 250; x += 4) {
      // Screen point -> bust point: the bust (250 x 230) is centred at (125, 115).
      const int bx = x, by = y;  // bust occupies x 0..250, y 0..230 from the bottom
      const int dx = x - (125 + 30), dy = y - (115 - 5);
      const int d2 = dx * dx + dy * dy;
      const Rgba got = f.at(x, y);
      if (d2 > 82 * 82 || by >= 230) {
        EXPECT_TRUE(render_test::near(got, Rgba{0, 0, 0, 255}, 1)) << x << ", " << y << " got " << got;
        ++outside;
      } else if (d2 < 78 * 78) {
        // picture row from the top of the composed picture: bust top is row 0.
        const Rgba want = composed(l, bx, 229 - by, false);
        EXPECT_TRUE(render_test::near(got, want, 1)) << x << ", " << y << " got " << got << " want " << want;
        ++inside;
      }
    }
  }
  EXPECT_GT(inside, 100);
  EXPECT_GT(outside, 100);

  // Captured into a render texture: transparent outside the disc, the bust inside.
  second->removeFromParentAndCleanup(true);
  engine::RenderTexture* capture = engine::RenderTexture::create(250, 312);
  ASSERT_NE(capture, nullptr);
  capture->beginWithClear(0, 0, 0, 0);
  second->visit();
  capture->end();
  capture->getSprite()->setBlendFunc(engine::BlendFunc::DISABLE);
  capture->setPosition(125, 156);
  scene->addChild(capture);
  render_test::Frame c = draw();
  EXPECT_EQ(c.at(5, 5).a, 0) << c.at(5, 5);
  EXPECT_EQ(c.at(245, 225).a, 0) << c.at(245, 225);
  EXPECT_EQ(c.at(125, 300).a, 0) << c.at(125, 300);
  EXPECT_TRUE(render_test::near(c.at(155, 110), composed(l, 155, 229 - 110, false), 1)) << c.at(155, 110);
}

}  // namespace

// Nine-slice sprites (corners kept, edges and centre stretched, turned atlas frames) and
// character-map labels (cells read row by row from the top left, one draw call).
#include "engine/render/SpriteFrame.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/text/CharMapLabel.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::Rect;
using engine::Size;
using render_test::Rgba;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kCyan{0, 255, 255, 255}, kBlack{0, 0, 0, 255};

struct PictureTest : render_test::RenderTest {
  // w x h pixels coloured by pixel(x, y) (y from the top), cached under key, nearest filtering.
  template <typename F>
  engine::Texture2D* picture(const char* key, int w, int h, F pixel) {
    std::vector<unsigned char> data;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Rgba c = pixel(x, y);
        data.insert(data.end(), {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                                 static_cast<unsigned char>(c.b), static_cast<unsigned char>(c.a)});
      }
    }
    engine::Image* image = new engine::Image();
    image->initWithRawData(data.data(), data.size(), w, h, true);
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addUIImage(image, key);
    image->release();
    texture->setAliasTexParameters();
    return texture;
  }
  bool is(const render_test::Frame& f, int x, int y, Rgba want) {
    const bool ok = render_test::near(f.at(x, y), want, 1);
    if (!ok) ADD_FAILURE() << "(" << x << ", " << y << "): " << f.at(x, y) << " want " << want;
    return ok;
  }
};

TEST_F(PictureTest, NineSliceKeepsCornersAndStretchesEdgesAndCentre) {
  // 6 x 6: blue corners of 2, red edges, green centre.
  engine::Texture2D* texture = picture("framed", 6, 6, [](int x, int y) {
    const bool edgeX = x < 2 || x > 3, edgeY = y < 2 || y > 3;
    return edgeX && edgeY ? kBlue : (edgeX || edgeY) ? kRed : kGreen;
  });
  engine::NineSliceSprite* box = engine::NineSliceSprite::createWithSpriteFrame(
      engine::SpriteFrame::createWithTexture(texture, Rect(0, 0, 6, 6)));
  ASSERT_NE(box, nullptr);
  box->setCapInsets(2, 2, 2, 2);
  box->setContentSize(Size(30, 20));
  box->setAnchorPoint({0, 0});
  box->setPosition(4, 4);
  scene->addChild(box);
  render_test::Frame f = draw();
  is(f, 5, 5, kBlue);
  is(f, 32, 22, kBlue);
  is(f, 19, 5, kRed);
  is(f, 5, 14, kRed);
  is(f, 32, 14, kRed);
  is(f, 19, 14, kGreen);
  is(f, 35, 14, kBlack);
  EXPECT_EQ(drawCalls(), 1u);
  // Smaller than the caps: the centre goes, the corners stay whole.
  box->setContentSize(Size(4, 4));
  f = draw();
  is(f, 5, 5, kBlue);
  is(f, 7, 7, kBlue);
}

TEST_F(PictureTest, NineSliceOfATurnedAtlasFrame) {
  ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
      std::string(VELMOR_ATLAS_DIR) + "/golden.plist"));
  engine::SpriteFrameCache::getInstance()->spriteFrameByName("bar")->getTexture()
      ->setAliasTexParameters();
  // The bar: 11 x 4, white then cyan, stored turned.
  engine::NineSliceSprite* bar = engine::NineSliceSprite::createWithSpriteFrameName("bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getOriginalSize().width, 11);
  bar->setCapInsets(3, 3, 1, 1);
  bar->setContentSize(Size(40, 8));
  bar->setAnchorPoint({0, 0});
  scene->addChild(bar);
  render_test::Frame f = draw();
  is(f, 1, 4, kWhite);
  is(f, 38, 4, kCyan);
  is(f, 1, 0, kWhite);
  is(f, 38, 7, kCyan);
  EXPECT_EQ(engine::NineSliceSprite::createWithSpriteFrameName("no such frame"), nullptr);
}

TEST_F(PictureTest, CharMapDrawsCellsInOneCall) {
  // Cells of 4 x 4 in two columns: '0' red, '1' green (top row), '2' blue, '3' white.
  picture("digits", 8, 8, [](int x, int y) {
    const Rgba cells[] = {kRed, kGreen, kBlue, kWhite};
    return cells[(y / 4) * 2 + x / 4];
  });
  engine::CharMapLabel* label = engine::CharMapLabel::create("3021", "digits", 4, 4, '0');
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getContentSize().width, 16);
  label->setScale(2);
  label->setAnchorPoint({0, 0});
  scene->addChild(label);
  render_test::Frame f = draw();
  is(f, 4, 4, kWhite);
  is(f, 12, 4, kRed);
  is(f, 20, 4, kBlue);
  is(f, 28, 4, kGreen);
  EXPECT_EQ(drawCalls(), 1u);
  // Characters without a cell leave an empty place; the colour tints.
  label->setString("1A9");
  label->setColor(engine::Color3B(255, 0, 0));
  f = draw();
  EXPECT_EQ(label->getContentSize().width, 12);
  is(f, 4, 4, kBlack);  // green tinted red
  is(f, 12, 4, kBlack);
  EXPECT_EQ(engine::CharMapLabel::create("1", "no_such_picture.png", 4, 4, '0'), nullptr);
  EXPECT_EQ(engine::CharMapLabel::create("1", "digits", 0, 4, '0'), nullptr);
}

}  // namespace

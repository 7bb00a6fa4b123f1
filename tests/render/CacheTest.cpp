// Texture and sprite-frame caches: one texture per full path, missing and undecodable pictures,
// eviction while a sprite still shows the texture or frame, asynchronous loads reported in
// request order with their targets kept alive, and a table of property lists (valid, rotated,
// trimmed, missing picture, malformed entries), including the atlas packed by our own tool.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::Sprite;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Texture2D;
using engine::TextureCache;
using render_test::Rgba;

struct CacheTest : render_test::RenderTest {
  void SetUp() override {
    render_test::RenderTest::SetUp();
    char pattern[] = "/tmp/velmor-cache-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    engine::FileUtils::getInstance()->setSearchPaths({render_test::fixtures(), dir + "/"});
  }
  void TearDown() override {
    render_test::RenderTest::TearDown();
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name) << text;
  }
  // A property list of frames over a picture (none named when picture is empty).
  static std::string plist(const std::string& frames, const std::string& picture) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
                       frames + "</dict>";
    if (!picture.empty()) {
      text += "<key>metadata</key><dict><key>textureFileName</key><string>" + picture +
              "</string></dict>";
    }
    return text + "</dict></plist>";
  }
  static std::string frame(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
  }
  std::string dir;
};

TEST_F(CacheTest, OneTexturePerFullPathAndNullForBadPictures) {
  TextureCache* cache = TextureCache::getInstance();
  Texture2D* red = cache->addImage("solid_red.png");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(cache->addImage(render_test::fixtures() + "solid_red.png"), red);
  EXPECT_EQ(cache->textureForKey(render_test::fixtures() + "solid_red.png"), red);
  EXPECT_EQ(cache->count(), 1u);
  EXPECT_EQ(cache->addImage("no_such_picture.png"), nullptr);
  EXPECT_EQ(cache->addImage("not_a_picture.png"), nullptr);
  EXPECT_EQ(cache->addImage(""), nullptr);
  EXPECT_EQ(Sprite::create("no_such_picture.png"), nullptr);
  EXPECT_EQ(cache->count(), 1u);
}

TEST_F(CacheTest, EvictingDropsOnlyTheCachesReference) {
  TextureCache* cache = TextureCache::getInstance();
  Sprite* shown = Sprite::create("solid_red.png");
  ASSERT_NE(shown, nullptr);
  shown->setScale(4);
  shown->setPosition(10, 10);
  scene->addChild(shown);
  ASSERT_NE(cache->addImage("solid_blue_opaque.png"), nullptr);
  cache->removeUnusedTextures();  // the blue one goes, the shown one stays
  EXPECT_EQ(cache->count(), 1u);
  cache->removeTextureForKey(render_test::fixtures() + "solid_red.png");
  EXPECT_EQ(cache->count(), 0u);
  render_test::Frame f = draw();
  EXPECT_TRUE(render_test::near(f.at(10, 10), Rgba{255, 0, 0, 255}, 1)) << f.at(10, 10);
  // A new request decodes the picture again into a new texture.
  EXPECT_NE(cache->addImage("solid_red.png"), shown->getTexture());

  // The same for frames: the sprite keeps the frame's texture.
  write("one.plist", plist(frame("dot", "<key>frame</key><string>{{0,0},{2,2}}</string>"),
                           "solid_blue_opaque.png"));
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  ASSERT_TRUE(frames->addSpriteFramesWithFile("one.plist"));
  Sprite* dot = Sprite::createWithSpriteFrameName("dot");
  ASSERT_NE(dot, nullptr);
  dot->setScale(4);
  dot->setPosition(40, 10);
  scene->addChild(dot);
  frames->removeSpriteFramesFromFile("one.plist");
  EXPECT_EQ(frames->spriteFrameByName("dot"), nullptr);
  cache->removeAllTextures();
  f = draw();
  EXPECT_TRUE(render_test::near(f.at(40, 10), Rgba{0, 0, 255, 255}, 1)) << f.at(40, 10);
}

// A target that notes its callbacks and how many of its kind are alive.
struct Loader : engine::Ref {
  static int alive;
  std::vector<std::string>* log = nullptr;
  std::string name;
  Loader() { ++alive; }
  ~Loader() override { --alive; }
  void loaded(engine::Ref* texture) { log->push_back(name + (texture ? ":ok" : ":null")); }
};
int Loader::alive = 0;

TEST_F(CacheTest, AsyncLoadsReportInRequestOrderAndKeepTheirTargets) {
  TextureCache* cache = TextureCache::getInstance();
  std::vector<std::string> log;
  const char* paths[] = {"solid_red.png", "no_such_picture.png", "solid_blue_opaque.png",
                         "solid_red.png", "not_a_picture.png"};
  int n = 0;
  for (const char* path : paths) {
    Loader* target = new Loader();
    target->log = &log;
    target->name = std::to_string(n++);
    cache->addImageAsync(path, target, callfuncO_selector(Loader::loaded));
    target->release();  // the caller lets go at once (a screen deleted while loading)
  }
  EXPECT_EQ(Loader::alive, 5);
  EXPECT_TRUE(log.empty());
  for (int frame = 0; frame < 2000 && cache->pendingAsyncCount() > 0; ++frame) {
    engine::Director::getInstance()->tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Pictures that cannot be loaded end their requests without a call.
  const std::vector<std::string> want = {"0:ok", "2:ok", "3:ok"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(Loader::alive, 0);
  EXPECT_EQ(cache->count(), 2u);
  // Cached and nothing pending: reported at once.
  Loader* now = new Loader();
  now->log = &log;
  now->name = "cached";
  cache->addImageAsync("solid_red.png", now, callfuncO_selector(Loader::loaded));
  now->release();
  EXPECT_EQ(log.back(), "cached:ok");
}

TEST_F(CacheTest, PropertyListTable) {
  const std::string good = frame("a", "<key>frame</key><string>{{0,0},{2,2}}</string>");
  const struct {
    const char* name;
    std::string text;
    bool result;
    std::vector<std::string> frames;
  } cases[] = {
      {"valid.plist", plist(good + frame("b", "<key>frame</key><string>{{2,0},{2,2}}</string>"
                                              "<key>offset</key><string>{1,-1}</string>"
                                              "<key>rotated</key><false/>"
                                              "<key>sourceSize</key><string>{4,4}</string>"),
                            "solid_red.png"),
       true, {"a", "b"}},
      {"rotated.plist", plist(frame("r", "<key>frame</key><string>{{0,0},{4,2}}</string>"
                                         "<key>rotated</key><true/>"),
                              "solid_red.png"),
       true, {"r"}},  // turned: 4 wide runs 4 down the 4 x 4 picture, so it fits
      {"missing_picture.plist", plist(good, "no_such_picture.png"), false, {}},
      {"malformed.plist",
       plist(good + frame("bad1", "<key>frame</key><string>{{0,0},{2}}</string>") +
                 frame("bad2", "<key>offset</key><string>{0,0}</string>") +
                 frame("bad3", "<key>frame</key><string>{{3,3},{4,4}}</string>") +
                 frame("bad4", "<key>frame</key><string>{{0,0},{-1,2}}</string>") +
                 frame("bad5", "<key>frame</key><string>{{0,0},{1,1}}</string>"
                               "<key>sourceSize</key><string>big</string>"),
             "solid_red.png"),
       false, {"a"}},
      {"not_a_list.plist", "this is not xml", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteFrameCache::purgeSharedSpriteFrameCache();
    write(c.name, c.text);
    const bool result = SpriteFrameCache::getInstance()->addSpriteFramesWithFile(c.name);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(SpriteFrameCache::getInstance()->count(), c.frames.size());
    for (const std::string& name : c.frames) EXPECT_NE(SpriteFrameCache::getInstance()->spriteFrameByName(name), nullptr) << name;
  }
  SpriteFrameCache::purgeSharedSpriteFrameCache();
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("rotated.plist"));
  EXPECT_TRUE(SpriteFrameCache::getInstance()->spriteFrameByName("r")->isRotated());
  // Valid entries carry their offset and original size.
  SpriteFrameCache::purgeSharedSpriteFrameCache();
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("valid.plist"));
  SpriteFrame* b = SpriteFrameCache::getInstance()->spriteFrameByName("b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getOffset().x, 1);
  EXPECT_EQ(b->getOffset().y, -1);
  EXPECT_EQ(b->getOriginalSize().width, 4);
  // Without "metadata" the picture is the list's path with ".png".
  write("solid_red.plist", plist(good, ""));
  std::ofstream(dir + "/solid_red.png", std::ios::binary)
      << std::ifstream(render_test::fixtures() + "solid_red.png", std::ios::binary).rdbuf();
  SpriteFrameCache::purgeSharedSpriteFrameCache();
  engine::FileUtils::getInstance()->setSearchPaths({dir + "/"});
  EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("solid_red.plist"));
  EXPECT_NE(SpriteFrameCache::getInstance()->spriteFrameByName("a"), nullptr);
}

TEST_F(CacheTest, AtlasOfOurToolLoadsTrimmedAndRotatedFrames) {
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  ASSERT_TRUE(frames->addSpriteFramesWithFile(std::string(VELMOR_ATLAS_DIR) + "/golden.plist"));
  SpriteFrame* ship = frames->spriteFrameByName("ship");
  SpriteFrame* gem = frames->spriteFrameByName("gem");
  SpriteFrame* bar = frames->spriteFrameByName("bar");
  ASSERT_TRUE(ship && gem && bar);
  EXPECT_EQ(ship->getRect().size.width, 16);
  EXPECT_FALSE(ship->isRotated());
  // The gem's transparent border of 2 is trimmed on every side: centred, original 12 x 12.
  EXPECT_EQ(gem->getRect().size.width, 8);
  EXPECT_EQ(gem->getOffset().x, 0);
  EXPECT_EQ(gem->getOriginalSize().width, 12);
  // The bar lost its last column: half a pixel to the left; stored turned.
  EXPECT_TRUE(bar->isRotated());
  EXPECT_EQ(bar->getRect().size.width, 11);
  EXPECT_EQ(bar->getOffset().x, -0.5f);
  // Drawn upright: white left, cyan right.
  Sprite* sprite = Sprite::createWithSpriteFrame(bar);
  sprite->setAnchorPoint({0, 0});
  sprite->setScale(2);
  scene->addChild(sprite);
  render_test::Frame f = draw();
  EXPECT_TRUE(render_test::near(f.at(2, 4), Rgba{255, 255, 255, 255}, 1)) << f.at(2, 4);
  EXPECT_TRUE(render_test::near(f.at(18, 4), Rgba{0, 255, 255, 255}, 1)) << f.at(18, 4);
  EXPECT_TRUE(render_test::near(f.at(23, 4), Rgba{0, 0, 0, 255}, 1)) << f.at(23, 4);
}

}  // namespace

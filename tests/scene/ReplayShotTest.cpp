// Shot replay on the virtual clock: one time stamp every 0.03 s, the wait for the shooter's
// attack animation, bullets moved and turned, explosions handed to the scripts, the token 1.5 s
// after the shot; the camera cases; the mends of the shot road.
#include <cmath>

#include "Classes/Scene/Animation/BulletAnimation.h"
#include "ReplaySupport.h"
#include "engine/scene/Sprite.h"

namespace {

using zef::logic::message::BaseMessage;
using zef::logic::message::BombInfoMessage;
using zef::logic::message::BombPointMessage;
using zef::logic::message::TimeLineMessage;

class ReplayShotTest : public scenetest::ReplayTest {
 protected:
  void SetUp() override {
    ReplayTest::SetUp();
    // bullet 7's picture: one red 4 x 4 frame
    assets->frames("bomb/bullet/7.plist", "bomb/bullet/7.png", {"bullet70001.png"}, 4, 4, {{255, 0, 0, 255}});
  }
  BombInfoMessage* create(int stamp, int bomb, int shooter) {
    auto* m = message<BombInfoMessage>(BaseMessage::BOMB_CREATE, stamp, bomb, shooter);
    m->m_bomdResourceId = 7;
    m->m_LaunchVoice = "shot.ogg";
    return m;
  }
  BombPointMessage* move(int stamp, int bomb, float x, float y) {
    auto* m = message<BombPointMessage>(BaseMessage::BOMB_MOVE, stamp, bomb);
    m->m_Track = engine::Point{x, y};
    return m;
  }
  BombInfoMessage* bomb(int stamp, int bomb, float x, float y) {
    auto* m = message<BombInfoMessage>(BaseMessage::BOMB_BOMB, stamp, bomb);
    m->m_pos = engine::Point{x, y};
    return m;
  }
  BulletAnimation* bulletNode(int id) { return dynamic_cast<BulletAnimation*>(mid->getChildByTag(id + 3300)); }
};

TEST_F(ReplayShotTest, AShotIsReplayedStampByStepWaitsForTheShooterAndPassesTheToken) {
  fighter(1, {20, 20});
  auto* line = message<TimeLineMessage>(BaseMessage::TIMELINE);
  line->add(message<BaseMessage>(BaseMessage::UPDATE_PLAYER, 0));
  line->add(create(0, 1, 1));
  const std::vector<engine::Point> points = {{40, 40}, {60, 55}, {80, 60}, {100, 55}};
  for (size_t i = 0; i < points.size(); ++i) line->add(move(1 + static_cast<int>(i), 1, points[i].x, points[i].y));
  line->add(bomb(5, 1, 110, 50));
  line->add(message<BaseMessage>(BaseMessage::DEATH, 6));
  line->add(message<BaseMessage>(BaseMessage::DEATH, 9));
  std::vector<std::pair<BaseMessage*, unsigned int>> watched{{line, line->getID()}};
  for (BaseMessage* m : line->m_MessageList) watched.push_back({m, m->getID()});

  layer->addMessage(line, false);
  EXPECT_TRUE(layer->m_isTimeLineMsg);
  ASSERT_NE(layer->getBulletInPool(1), nullptr);
  EXPECT_EQ(layer->m_cameraFallowBombId, 1);  // no hit: the bullet of the first explosion
  play(1.0f);
  // stamp 0 at the first step, then the wait: nothing of stamp 6 yet
  std::vector<double> created = times("gamemap.addMessage", BaseMessage::BOMB_CREATE);
  ASSERT_EQ(created.size(), 1u);
  EXPECT_NEAR(created[0], 0.03, 0.011);
  EXPECT_EQ(times("gamemap.addMessage", BaseMessage::DEATH).size(), 0u);
  ASSERT_NE(bulletNode(1), nullptr);
  EXPECT_FALSE(bulletNode(1)->isVisible());
  EXPECT_EQ(bulletNode(1)->getPosition(), (engine::Point{20, 20}));  // at the shooter

  layer->afterAvatarAnimation(0);
  EXPECT_TRUE(bulletNode(1)->isVisible());
  EXPECT_EQ(layer->getBulletInPool(1), nullptr);  // started: out of the pool
  // each BOMB_MOVE shows the bullet at its point, turned to heading - 90
  engine::Point previous{20, 20};
  size_t seen = 0;
  for (int i = 0; i < 40 && seen < points.size(); ++i) {
    play(0.01f);
    BulletAnimation* bullet = bulletNode(1);
    ASSERT_NE(bullet, nullptr);
    if (bullet->getPosition() == previous) continue;
    const engine::Point at = bullet->getPosition();
    EXPECT_NEAR(at.x, points[seen].x, 2.0);
    EXPECT_NEAR(at.y, points[seen].y, 2.0);
    const double heading = std::atan2(at.x - previous.x, at.y - previous.y) * 180.0 / M_PI;
    EXPECT_NEAR(bullet->getRotation(), heading - 90, 0.01);
    const render_test::Frame f = frame();
    // the battle layer is scaled to the screen: probe where the point is drawn
    const engine::Point screen = mid->convertToWorldSpace(at);
    const render_test::Rgba p = f.at(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
    EXPECT_GT(p.r, 200) << "no bullet drawn at " << at.x << "," << at.y;
    EXPECT_LT(p.g, 60);
    previous = at;
    ++seen;
  }
  EXPECT_EQ(seen, points.size());
  std::vector<double> moves = times("gamemap.addMessage", BaseMessage::BOMB_MOVE);
  ASSERT_EQ(moves.size(), 4u);
  for (size_t i = 1; i < moves.size(); ++i) EXPECT_NEAR(moves[i] - moves[i - 1], 0.03, 0.011);

  play(3.0f);
  ASSERT_EQ(times("game.bombBomb").size(), 1u);
  EXPECT_EQ(field("game.bombBomb", 1, "bulletId"), "7");  // the shell's resource kind
  EXPECT_EQ(field("game.bombBomb", 1, "x"), "110");
  EXPECT_EQ(field("game.bombBomb", 1, "y"), "50");
  EXPECT_EQ(bulletNode(1), nullptr);
  // the shot list: stamp 6 and stamp 9 in consecutive steps (one stamp a step)
  std::vector<double> deaths = times("gamemap.addMessage", BaseMessage::DEATH);
  ASSERT_EQ(deaths.size(), 2u);
  EXPECT_NEAR(deaths[1] - deaths[0], 0.03, 0.011);
  std::vector<double> reset = times("battle.fightingAvatar.reset");
  std::vector<double> tokens = times("game.message.fromui");
  ASSERT_EQ(reset.size(), 1u);
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_NEAR(tokens[0] - reset[0], 1.5, 0.011);
  EXPECT_EQ(field("game.message.fromui", 1, "pass"), "false");
  EXPECT_EQ(field("game.message.fromui", 1, "type"), "9");
  EXPECT_FALSE(layer->m_isTimeLineMsg);
  for (auto& w : watched) EXPECT_FALSE(BaseMessage::isAlive(w.first, w.second));
  EXPECT_EQ(layer->getKeptMessageCount(), 0u);
}

TEST_F(ReplayShotTest, TokenPassesByTheScriptsAndWhileAFallIsPending) {
  layer->passToken(-1);
  EXPECT_EQ(field("game.message.fromui", 1, "pass"), "true");
  run("events = {}");
  layer->m_isFallDown = true;
  layer->passToken(1.5f);
  play(3.05f);
  EXPECT_EQ(times("game.message.fromui").size(), 4u);  // at once, then every second
  layer->afterAIFALL(nullptr);
  play(2.0f);
  EXPECT_EQ(times("game.message.fromui").size(), 5u);  // once more, then no repeat
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(field("game.message.fromui", i, "pass"), "false");
}

TEST_F(ReplayShotTest, TheCameraFollowsTheFirstHitThenPicksUpWithin50PointsUnlessDragged) {
  // bullet 2 hits: it is followed although bullet 1 explodes first
  auto* line = message<TimeLineMessage>(BaseMessage::TIMELINE);
  line->add(create(0, 1, 1));
  line->add(create(0, 2, 1));
  line->add(bomb(1, 1, 5, 5));
  line->add(message<BaseMessage>(BaseMessage::ATTACK, 2, 2));
  layer->addMessage(line, false);
  EXPECT_EQ(layer->m_cameraFallowBombId, 2);

  // pick-up: no followed bullet and a move within 50 points of the last camera point
  struct Case {
    engine::Point to;
    bool drag;
    bool picked;
  } cases[] = {{{130, 130}, false, true}, {{140, 140}, false, false}, {{130, 130}, true, false}};
  for (const Case& c : cases) {
    auto* token = message<zef::logic::message::TokenMessage>(BaseMessage::TOKEN_PASS, -1, -1, 1);
    layer->addMessage(token, false);  // a new turn: nothing followed
    layer->addMessage(create(-1, 5, 1), false);
    layer->m_lastCameraPos = engine::Point{100, 100};
    layer->m_isDragMap = c.drag;
    run("events = {}");
    layer->addMessage(move(-1, 5, c.to.x, c.to.y), false);
    EXPECT_EQ(layer->m_cameraFallowBombId, c.picked ? 5 : -1) << c.to.x;
    EXPECT_EQ(times("game.battle.moveCameraToPos").size(), c.picked ? 1u : 0u) << c.to.x;
    // a followed bullet moves the camera on each move
    if (c.picked) {
      layer->addMessage(move(-1, 5, 200, 100), false);
      EXPECT_EQ(times("game.battle.moveCameraToPos").size(), 2u);
    }
  }
  // the first BOMB_CREATE of a turn clears the drag flag
  layer->addMessage(message<zef::logic::message::TokenMessage>(BaseMessage::TOKEN_PASS, -1, -1, 1), false);
  layer->m_isDragMap = true;
  layer->addMessage(create(-1, 6, 1), false);
  EXPECT_FALSE(layer->m_isDragMap);
  layer->m_isDragMap = true;
  layer->addMessage(create(-1, 8, 1), false);
  EXPECT_TRUE(layer->m_isDragMap);
}

}  // namespace

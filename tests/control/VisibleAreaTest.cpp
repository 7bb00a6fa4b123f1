/*
 * Checks the design-area points and scale factors computed from the render view, and the resource
 * set that the auto-scale picker reports in its log. The tests share one view, attached to the
 * director on demand, so those that resize it reset it at the end. The picker is tested through
 * the text it logs. The first test needs VisibleRect to be unused in the process until then, since
 * the rectangle is fixed by its first use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Classes/Control/ViewAutoScale.h"
#include "Classes/Control/VisibleRect.h"
#include "engine/core/Director.h"
#include "engine/core/RenderView.h"
#include "tests/support/LogCapture.h"

namespace {

engine::RenderView* view() {
  engine::Director* director = engine::Director::getInstance();
  if (!director->getOpenGLView()) director->setOpenGLView(engine::RenderView::getInstance());
  return director->getOpenGLView();
}

// Returns the first captured line that starts with "demo: ", or an empty string when there is
// none, which then fails the comparison with the expected text.
std::string demoLine(float width, float height) {
  LogCapture log;
  ViewAutoScale::demo(width, height);
  for (const std::string& line : log.lines()) {
    if (line.rfind("demo: ", 0) == 0) return line;
  }
  return "";
}

}  // namespace

// The rectangle is taken from the view on first use and kept, also when the view changes.
TEST(VisibleRect, PointsOfTheDesignAreaKeptAfterFirstUse) {
  // Both sizes must be set before the first getter runs, because that call fixes the rectangle at
  // 960 x 640.
  view()->setFrameSize(960, 640);
  view()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
  const struct {
    engine::Point (*get)();
    float x, y;
  } points[] = {
      {VisibleRect::left, 0, 320},      {VisibleRect::right, 960, 320},
      {VisibleRect::top, 480, 640},     {VisibleRect::bottom, 480, 0},
      {VisibleRect::center, 480, 320},  {VisibleRect::leftTop, 0, 640},
      {VisibleRect::rightTop, 960, 640}, {VisibleRect::leftBottom, 0, 0},
      {VisibleRect::rightBottom, 960, 0},
  };
  for (const auto& p : points) {
    const engine::Point got = p.get();
    EXPECT_EQ(got.x, p.x);
    EXPECT_EQ(got.y, p.y);
  }
  view()->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::SHOW_ALL);
  EXPECT_EQ(VisibleRect::getVisibleRect().size, engine::Size(960, 640));
  view()->reset();
}

TEST(VisibleRect, BackToSmallScale) {
  // The expected values are the smaller of w/960 and h/640 divided by the larger: 1920 x 1080
  // gives 1.6875 / 2 = 0.84375, and 800 x 800 gives 0.8333 / 1.25 = 0.6667.
  const struct {
    float w, h, expected;
  } frames[] = {
      {1920, 1080, 0.84375f}, {960, 640, 1.0f}, {1920, 1280, 1.0f}, {800, 800, 0.6666667f}};
  for (const auto& f : frames) {
    view()->setFrameSize(f.w, f.h);
    EXPECT_FLOAT_EQ(VisibleRect::getBackToSmallScale(), f.expected) << f.w << "x" << f.h;
  }
  view()->reset();
}

TEST(ViewAutoScale, TableAndCopy) {
  const std::vector<APixelInfo> rows = ViewAutoScale::testData();
  // Fatal on a mismatch, because the checks below index up to row 4.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1].width, 1024);
  EXPECT_EQ(rows[1].folder, "res-1024x768");
  EXPECT_EQ(rows[4].height, 416);
  EXPECT_EQ(rows[4].folder, "res-800x480");
  APixelInfo copy;
  ViewAutoScale::copyPixeInfo(rows[2], copy);
  EXPECT_EQ(copy.width, 960);
  EXPECT_EQ(copy.height, 640);
  EXPECT_EQ(copy.scale, 1.0f);
  EXPECT_EQ(copy.folder, "res-960x640");
}

// The set picked per window. NaN and huge scales count as the farthest from 1, never preferred.
TEST(ViewAutoScale, DemoPicks) {
  // The scale of a picked set is the smaller of its width and height ratios to the window: for
  // 1280 x 720, 800/1280 = 0.625 against 480/720 = 0.667. A 0 x 0 config with scale -10 means that
  // no row was taken.
  const struct {
    float w, h;
    const char* line;
  } cases[] = {
      {960, 640, "demo: window size(960.000000, 640.000000), use config:(960.000000,, 640.000000), "
                 "scale=1.000000"},
      {1280, 720, "demo: window size(1280.000000, 720.000000), use config:(800.000000,, "
                  "480.000000), scale=0.625000"},
      {1920, 1280, "demo: window size(1920.000000, 1280.000000), use config:(960.000000,, "
                   "640.000000), scale=0.500000"},
      // Negative sizes pick by the same rules: m = -1 (D 2) from the first row, then -0.6 (D 1)
      // from the 480 x 320 row.
      {-800, 480, "demo: window size(-800.000000, 480.000000), use config:(480.000000,, "
                  "320.000000), scale=-0.600000"},
      // Zero width: every e is infinite and m of the first row is 480 / 0.1; nothing beats -10.
      {0, 0.1f, "demo: window size(0.000000, 0.100000), use config:(0.000000,, 0.000000), "
                "scale=-10.000000"},
      {NAN, 480, "demo: window size(nan, 480.000000), use config:(0.000000,, 0.000000), "
                 "scale=-10.000000"},
      {1e-30f, 1e-30f, "demo: window size(0.000000, 0.000000), use config:(0.000000,, "
                       "0.000000), scale=-10.000000"},
  };
  for (const auto& c : cases) {
    // Lines are compared as text with six decimals, so the 1e-30 window shows as 0.000000 although
    // it is not zero.
    EXPECT_EQ(demoLine(c.w, c.h), c.line);
  }
}

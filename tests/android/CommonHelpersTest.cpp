#include <climits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Classes/App/Platform/CommonHelpers.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

TEST(SplitString, Table) {
  struct Case {
    std::string text;
    char separator;
    std::vector<std::string> parts;
  } cases[] = {
      {"a|b|c", '|', {"a", "b", "c"}},
      {"a||b", '|', {"a", "", "b"}},
      {"a|b|", '|', {"a", "b"}},
      {"|a", '|', {"", "a"}},
      {"", '|', {}},
      {"5", '|', {"5"}},
      {"|", '|', {""}},
      {"||", '|', {"", ""}},
      {"1,2,3", '|', {"1,2,3"}},
      {"1,2,,3,", ',', {"1", "2", "", "3"}},
      {"中|文", '|', {"中", "文"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitString(c.text, c.separator), c.parts) << "'" << c.text << "'";
  }
}

TEST(StringVec2IntVec, TableAppendsAfterWhatTheListHeld) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {" 7", 7},
      {"-3", -3},
      {"x", 0},
      {"", 0},
      {"12abc", 12},
      {"3.9", 3},
      {"+15", 15},
      {"\t\n 42 ", 42},
      {"- 5", 0},
      {"--5", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"007", 7},
  };
  std::vector<int> numbers = {100, 200};
  std::vector<std::string> texts;
  std::vector<int> expected = {100, 200};
  for (const Case& c : cases) {
    texts.push_back(c.text);
    expected.push_back(c.value);
  }
  stringVec2IntVec(numbers, texts);
  EXPECT_THAT(numbers, ElementsAreArray(expected));
}

TEST(SpecifyTheSuffix, Table) {
  struct Case {
    std::string path;
    std::string result;
  } cases[] = {
      {"bgm/a.mp3", "bgm/a.m4a"},
      {"bgm/a", "bgm/a.m4a"},
      {"", ""},
      {"effects.new/boom", "effects.m4a"},  // the folder's dot
      {"a.b.c", "a.b.m4a"},
      {".hidden", ".m4a"},
  };
  for (Case c : cases) {
    std::string& same = SpecifyTheSuffix(c.path, ".m4a");
    EXPECT_EQ(&same, &c.path);
    EXPECT_EQ(c.path, c.result);
  }
}

TEST(ClockSeed, LastSixDigitsReversed) {
  EXPECT_EQ(clockSeed(1700000123), 321000u);
  EXPECT_EQ(clockSeed(1798243200), 2342u);  // "0023428971": leading zeros vanish
  EXPECT_EQ(clockSeed(1700000000), 0u);
  EXPECT_EQ(clockSeed(42), 24u);
}

// A scripted random source: fixed clock, recorded seeds, draws from a list.
struct ScriptedSource {
  static std::time_t now;
  static std::vector<unsigned int> seeds;
  static std::vector<int> draws;
  static size_t next;
  static std::time_t clock() { return now; }
  static void seed(unsigned int s) { seeds.push_back(s); }
  static int draw() { return next < draws.size() ? draws[next++] : 0; }
};
std::time_t ScriptedSource::now = 0;
std::vector<unsigned int> ScriptedSource::seeds;
std::vector<int> ScriptedSource::draws;
size_t ScriptedSource::next = 0;

class Probability : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptedSource::now = 1700000123;
    ScriptedSource::seeds.clear();
    ScriptedSource::next = 0;
    m_previous = setRandomSource({ScriptedSource::clock, ScriptedSource::seed, ScriptedSource::draw});
  }
  void TearDown() override { setRandomSource(m_previous); }
  bool with(float p, int draw) {
    ScriptedSource::draws = {draw};
    ScriptedSource::next = 0;
    return isOccurTheProbability(p);
  }
  RandomSource m_previous;
};

TEST_F(Probability, ThresholdTable) {
  struct Case {
    float p;
    int draw;
    bool occurs;
  } cases[] = {
      {0.0f, 0, false},       {0.0f, 1, false},      {1.0f, 0, false},  // a draw of 0 never occurs
      {1.0f, 1, true},        {1.0f, 9999, true},    {1.0f, 19999, true},  // draw mod 10000
      {0.5f, 1, true},        {0.5f, 5000, true},    {0.5f, 5001, false},
      {0.5f, 15000, true},    {0.0001f, 1, true},    {0.0001f, 2, false},
      {-0.5f, 1, false},      {2.0f, 9999, true},    {1e30f, 5, true},
      {__builtin_nanf(""), 5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(with(c.p, c.draw), c.occurs) << c.p << " draw " << c.draw;
  }
}

TEST_F(Probability, ThresholdIsComputedInSinglePrecision) {
  // 0.29f * 10000 is 2900 in single precision (2899.99991... in double): a draw of 2900 occurs.
  ASSERT_EQ(static_cast<int>(static_cast<double>(0.29f) * 10000.0), 2899);
  EXPECT_TRUE(with(0.29f, 2900));
  EXPECT_FALSE(with(0.29f, 2901));
  ASSERT_EQ(static_cast<int>(static_cast<double>(0.57f) * 10000.0), 5699);
  EXPECT_TRUE(with(0.57f, 5700));
}

TEST_F(Probability, EachCallReseedsFromTheClock) {
  with(0.5f, 10);
  ScriptedSource::now = 1700000124;
  with(0.5f, 10);
  EXPECT_THAT(ScriptedSource::seeds, ElementsAre(321000u, 421000u));
}

TEST(ProbabilityWithTheProcessGenerator, TwoCallsInOneSecondAgree) {
  // The real clock and generator: both calls seed with the same second (retried when the second
  // turns between them).
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::time_t before = std::time(nullptr);
    bool first = isOccurTheProbability(1.0f);
    bool second = isOccurTheProbability(1.0f);
    if (std::time(nullptr) != before) continue;
    EXPECT_EQ(first, second);
    return;
  }
}

TEST(DebugPrint, DoesNothing) { EXPECT_EQ(debugprint("%s %d", "x", 1), 0); }

}  // namespace

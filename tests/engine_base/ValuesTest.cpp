#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Bool.h"
#include "engine/base/Double.h"
#include "engine/base/Float.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

namespace {

struct TextCase {
  const char* text;
  int intValue;
  double doubleValue;
  bool boolValue;
};

class StringReadings : public ::testing::TestWithParam<TextCase> {};

TEST_P(StringReadings, IntFloatDoubleBool) {
  const TextCase& c = GetParam();
  engine::String* s = engine::String::create(c.text);
  EXPECT_STREQ(s->getCString(), c.text);
  EXPECT_EQ(s->length(), std::string(c.text).size());
  EXPECT_EQ(s->intValue(), c.intValue);
  EXPECT_DOUBLE_EQ(s->doubleValue(), c.doubleValue);
  EXPECT_FLOAT_EQ(s->floatValue(), static_cast<float>(c.doubleValue));
  EXPECT_EQ(s->boolValue(), c.boolValue);
  engine::AutoreleasePool::getInstance()->clear();
}

INSTANTIATE_TEST_SUITE_P(Texts, StringReadings,
                         ::testing::Values(TextCase{"", 0, 0.0, false},
                                           TextCase{"0", 0, 0.0, false},
                                           TextCase{"false", 0, 0.0, false},
                                           TextCase{"true", 0, 0.0, true},
                                           TextCase{"1", 1, 1.0, true},
                                           TextCase{"FALSE", 0, 0.0, true},
                                           TextCase{"0.0", 0, 0.0, true},
                                           TextCase{"  42abc", 42, 42.0, true},
                                           TextCase{"-17", -17, -17.0, true},
                                           TextCase{"3.75", 3, 3.75, true},
                                           TextCase{"-2.5e2", -2, -250.0, true},
                                           TextCase{"abc", 0, 0.0, true}));

TEST(String, CreateWithFormatIsPrintfAndUnbounded) {
  engine::String* s = engine::String::createWithFormat("%s-%03d-%.2f", "id", 7, 1.5);
  EXPECT_EQ(s->getString(), "id-007-1.50");
  std::string longText(10000, 'x');
  EXPECT_EQ(engine::String::createWithFormat("<%s>", longText.c_str())->length(), 10002u);
  EXPECT_EQ(engine::String::createWithFormat("%s", "")->length(), 0u);
  engine::AutoreleasePool::getInstance()->clear();
}

TEST(String, KeepsZeroBytesAndComparesByText) {
  engine::String* withZero = engine::String::create(std::string("a\0b", 3));
  EXPECT_EQ(withZero->length(), 3u);
  engine::String* a = engine::String::create("same");
  engine::String* b = engine::String::create("same");
  EXPECT_TRUE(a->isEqual(b));
  EXPECT_FALSE(a->isEqual(withZero));
  EXPECT_FALSE(a->isEqual(engine::Integer::create(0)));
  EXPECT_FALSE(a->isEqual(nullptr));
  engine::AutoreleasePool::getInstance()->clear();
}

TEST(Boxes, HoldTheirValuesAndAreAutoreleased) {
  auto* pool = engine::AutoreleasePool::getInstance();
  pool->clear();
  auto* i = engine::Integer::create(-5);
  auto* f = engine::Float::create(2.5f);
  auto* d = engine::Double::create(1e300);
  auto* b = engine::Bool::create(true);
  EXPECT_EQ(i->getValue(), -5);
  EXPECT_EQ(f->getValue(), 2.5f);
  EXPECT_EQ(d->getValue(), 1e300);
  EXPECT_TRUE(b->getValue());
  EXPECT_EQ(pool->size(), 4u);
  EXPECT_TRUE(pool->contains(i) && pool->contains(f) && pool->contains(d) && pool->contains(b));
  pool->clear();
}

}  // namespace

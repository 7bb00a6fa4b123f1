// Text textures through the Java side (Java2D) and the GL on Mesa's rasteriser.
//
// - Textures: new 12-character texts through LabelTTFExt::setString (request, callback, upload)
//   against the Java side drawing the same texts into pictures alone; the ratio of texts per
//   second is reported as "ratio".
// - Rich text: 1 000 characters with 50 "<font>" runs in a 300-pixel box through RichLabelTTF
//   against the same characters plain through LabelTTFExt.
// - Bitmap-font label: an update of 1 000 characters (layout, wrapping, layout again) against
//   setString(text, false) (layout only).
//
//   LIBGL_ALWAYS_SOFTWARE=1 build/bench/text/bench_text
#include <benchmark/benchmark.h>
#include <jni.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Ext/ImageExt.h"
#include "Classes/Ext/LabelTTFExt.h"
#include "Classes/UE/Widget/LabelBMFontMultiline.h"
#include "Classes/UE/Widget/RichLabelTTF.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/image/Image.h"
#include "engine/render/GLContext.h"
#include "platform/JniHelper.h"

namespace {

constexpr int kBatch = 50;

bool setUp() {
  static const bool ready = [] {
    setenv("VELMOR_JAVA_CLASSPATH", BENCH_JAVA_CLASSPATH, 1);
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(960, 640);
    director->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
    return engine::GLContext::getInstance()->ensure();
  }();
  return ready;
}

std::string twelveCharacters(long n) {
  char text[16];
  std::snprintf(text, sizeof text, "Text %07ld", n % 10000000);
  return text;
}

double secondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void javaDrawing(const std::vector<std::string>& texts) {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, "com/kestro/velmor/engine/BenchDrawing",
                                                "drawAll", "([Ljava/lang/String;Ljava/lang/String;I)J")) {
    std::abort();
  }
  jclass stringClass = m.env->FindClass("java/lang/String");
  jobjectArray array = m.env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
  for (size_t i = 0; i < texts.size(); ++i) {
    jstring s = platform::JniHelper::newStringUTF(m.env, texts[i]);
    m.env->SetObjectArrayElement(array, static_cast<jsize>(i), s);
    m.env->DeleteLocalRef(s);
  }
  jstring font = platform::JniHelper::newStringUTF(m.env, "DejaVu Sans");
  benchmark::DoNotOptimize(m.env->CallStaticLongMethod(m.classID, m.methodID, array, font, 20));
  m.env->DeleteLocalRef(font);
  m.env->DeleteLocalRef(array);
  m.env->DeleteLocalRef(stringClass);
  m.env->DeleteLocalRef(m.classID);
}

void TextTexturesAgainstJavaDrawing(benchmark::State& state) {
  if (!setUp()) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  Kestro::Ext::LabelTTFExt* label = Kestro::Ext::LabelTTFExt::create("", "DejaVu Sans", 20);
  label->retain();
  long n = 0;
  // Warm-up (the JIT compiles the drawing code), not counted.
  for (int round = 0; round < 10; ++round) {
    std::vector<std::string> texts;
    for (int i = 0; i < kBatch; ++i) texts.push_back(twelveCharacters(n++));
    for (const std::string& text : texts) label->setString(text.c_str());
    javaDrawing(texts);
  }
  n = 0;
  double ours = 0, java = 0, request = 0;
  for (auto _ : state) {
    std::vector<std::string> texts;
    for (int i = 0; i < kBatch; ++i) texts.push_back(twelveCharacters(n++));
    ours += secondsOf([&] {
      for (const std::string& text : texts) label->setString(text.c_str());
    });
    java += secondsOf([&] { javaDrawing(texts); });
    request += secondsOf([&] {
      for (const std::string& text : texts) {
        Kestro::Ext::ImageExt image;
        image.initWithStringShadowStroke(text.c_str(), 0, 0, 0x13, "DejaVu Sans", 20, 1, 1, 1,
                                         false, 0, 0, 0, 0, false, 0, 0, 0, 0, false, 0, 0, 0, 0,
                                         false, false, "", 1, 1, false);
      }
    });
  }
  state.counters["request_only_per_s"] = n / request;
  label->release();
  engine::AutoreleasePool::getInstance()->clear();
  state.counters["textures_per_s"] = n / ours;
  state.counters["java_only_per_s"] = n / java;
  state.counters["ratio"] = java / ours;
}
BENCHMARK(TextTexturesAgainstJavaDrawing)->Unit(benchmark::kMillisecond)->Iterations(40);

std::string richText(bool markup) {
  std::string text;
  for (int run = 0; run < 50; ++run) {
    const std::string words = "words of run " + std::to_string(run % 10);  // 14 characters
    const std::string piece = words + " more ";  // 20 characters
    if (markup) {
      text += "<font color=#" + std::string(run % 2 ? "FF0000" : "00FF00") + " size=18>" + piece + "</font>";
    } else {
      text += piece;
    }
  }
  return text;
}

void RichAgainstPlain(benchmark::State& state) {
  if (!setUp()) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  const std::string rich = richText(true), plain = richText(false);
  RichLabelTTF* richLabel = RichLabelTTF::create("", "DejaVu Sans", 18, engine::Size(300, 0), 0);
  Kestro::Ext::LabelTTFExt* plainLabel =
      Kestro::Ext::LabelTTFExt::create("", "DejaVu Sans", 18, engine::Size(300, 0), 0);
  richLabel->retain();
  plainLabel->retain();
  for (int warm = 0; warm < 5; ++warm) {
    richLabel->setString((rich + std::to_string(warm % 2)).c_str());
    plainLabel->setString((plain + std::to_string(warm % 2)).c_str());
  }
  double richSeconds = 0, plainSeconds = 0;
  int round = 0;
  for (auto _ : state) {
    const std::string tag = std::to_string(round++ % 2);
    richSeconds += secondsOf([&] { richLabel->setString((rich + tag).c_str()); });
    plainSeconds += secondsOf([&] { plainLabel->setString((plain + tag).c_str()); });
  }
  richLabel->release();
  plainLabel->release();
  engine::AutoreleasePool::getInstance()->clear();
  state.counters["ratio"] = plainSeconds / richSeconds;
  state.counters["rich_ms"] = 1000 * richSeconds / round;
  state.counters["plain_ms"] = 1000 * plainSeconds / round;
}
BENCHMARK(RichAgainstPlain)->Unit(benchmark::kMillisecond)->Iterations(20);

std::string bitmapFont() {
  const std::string folder = "/tmp/velmor_bench_bmfont/";
  std::system(("mkdir -p " + folder).c_str());
  const std::string glyphs = "abcdefghijklmnopqrstuvwxyz ";
  std::vector<unsigned char> pixels(glyphs.size() * 16 * 16 * 4, 255);
  engine::Image atlas;
  atlas.initWithRawData(pixels.data(), pixels.size(), static_cast<int>(glyphs.size() * 16), 16, true);
  atlas.saveToFile(folder + "atlas.png", false);
  std::ofstream fnt(folder + "font.fnt");
  fnt << "common lineHeight=16 base=12 pages=1\npage id=0 file=\"atlas.png\"\n";
  for (size_t i = 0; i < glyphs.size(); ++i) {
    fnt << "char id=" << static_cast<int>(glyphs[i]) << " x=" << i * 16
        << " y=0 width=16 height=16 xoffset=0 yoffset=0 xadvance=16\n";
  }
  return folder + "font.fnt";
}

void BitmapFontUpdateAgainstLayout(benchmark::State& state) {
  if (!setUp()) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  std::string text;
  while (text.size() < 1000) text += "wrap these words ";
  text.resize(1000);
  LabelBMFontMultiline* label = LabelBMFontMultiline::create("", bitmapFont().c_str());
  label->retain();
  label->setString(text.c_str());  // glyphs made once
  double update = 0, layout = 0;
  for (auto _ : state) {
    update += secondsOf([&] { label->setString(text.c_str(), true); });
    layout += secondsOf([&] { label->setString(text.c_str(), false); });
  }
  label->release();
  engine::AutoreleasePool::getInstance()->clear();
  state.counters["ratio"] = layout / update;
  state.counters["update_us"] = 1e6 * update / state.iterations();
  state.counters["layout_us"] = 1e6 * layout / state.iterations();
}
BENCHMARK(BitmapFontUpdateAgainstLayout)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();

// The text path of ImageExt: text bitmaps drawn by the Android side.
#include <string>

#include "Classes/Ext/BitmapDC.h"
#include "Classes/Ext/ImageExt.h"
#include "Classes/Ext/UserSetting.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "platform/JniHelper.h"

namespace Kestro {
namespace Ext {

namespace {

const char* const kSignature =
    "(Ljava/lang/String;Ljava/lang/String;IFFFIIIZFFFZFFFFZIIIFZZLjava/lang/String;FFZ)V";

// The full path of a font; one packed in the application's assets is named relative to them.
std::string fontPathFor(const std::string& font) {
  std::string path = engine::FileUtils::getInstance()->fullPathForFilename(font);
  if (path.compare(0, 7, "assets/") == 0) path.erase(0, 7);
  return path;
}

struct TextRequest {
  const char* text;
  int width, height, alignCode;
  std::string font;
  int size;
  float tintR, tintG, tintB;
  bool shadow;
  float shadowX, shadowY, shadowBlur;
  bool stroke;
  float strokeR, strokeG, strokeB, strokeSize;
  bool glow;
  int glowR, glowG, glowB;
  float glowSize;
  bool gradient, bold;
  std::string gradientColors;
  float scale, lineSpacing;
  bool rich;
};

// Makes the request and waits for its callback. Returns the delivered buffer (A, R, G, B per
// pixel, owned by the caller) or null; every local reference made here is deleted on every path,
// and a Java exception is logged, cleared and fails the request.
unsigned char* requestBitmap(const TextRequest& r, int* width, int* height) {
  registerTextBitmapNatives();
  BitmapDC& dc = BitmapDC::sharedBitmapDC();
  dc.beginRequest();
  platform::JniMethodInfo t;
  if (!platform::JniHelper::getStaticMethodInfo(t, kBitmapHelperClass,
                                                "createTextBitmapShadowStrokeExt", kSignature)) {
    engine::log("%s %d: error to get methodInfo", "ImageExt_android", __LINE__);
    return nullptr;
  }
  JNIEnv* env = t.env;
  jstring text = platform::JniHelper::newStringUTF(env, r.text);
  jstring font = platform::JniHelper::newStringUTF(env, fontPathFor(r.font));
  jstring gradient = platform::JniHelper::newStringUTF(env, r.gradientColors);
  bool ok = text && font && gradient;
  if (ok) {
    env->CallStaticVoidMethod(
        t.classID, t.methodID, text, font, static_cast<jint>(r.size), r.tintR, r.tintG, r.tintB,
        static_cast<jint>(r.alignCode), static_cast<jint>(r.width), static_cast<jint>(r.height),
        static_cast<jboolean>(r.shadow), r.shadowX, r.shadowY, r.shadowBlur,
        static_cast<jboolean>(r.stroke), r.strokeR, r.strokeG, r.strokeB, r.strokeSize,
        static_cast<jboolean>(r.glow), static_cast<jint>(r.glowR), static_cast<jint>(r.glowG),
        static_cast<jint>(r.glowB), r.glowSize, static_cast<jboolean>(r.gradient),
        static_cast<jboolean>(r.bold), gradient, r.scale, r.lineSpacing,
        static_cast<jboolean>(r.rich));
    if (platform::JniHelper::clearPendingException(env)) {
      engine::log("ImageExt: the text bitmap request failed");
      ok = false;
    }
  }
  if (text) env->DeleteLocalRef(text);
  if (font) env->DeleteLocalRef(font);
  if (gradient) env->DeleteLocalRef(gradient);
  env->DeleteLocalRef(t.classID);
  if (!ok) {
    dc.beginRequest();  // a bitmap delivered before the failure is not used
    return nullptr;
  }
  *width = dc.m_nWidth;
  *height = dc.m_nHeight;
  return dc.takeData();
}

}  // namespace

bool ImageExt::initWithString(const char* text, int width, int height, int alignCode,
                              const char* fontName, int size) {
  // White, no shadow, stroke, glow (its red at 255), gradient or bold; unscaled, single spacing.
  return initWithStringShadowStroke(text, width, height, alignCode, fontName, size, 1.0f, 1.0f,
                                    1.0f, false, 0.0f, 0.0f, 0.0f, 0.0f, false, 0.0f, 0.0f, 0.0f,
                                    0.0f, false, 255, 0, 0, 0.0f, false, false, "", 1.0f, 1.0f,
                                    false);
}

bool ImageExt::initWithStringShadowStroke(
    const char* text, int width, int height, int alignCode, const char* fontName, int size,
    float tintR, float tintG, float tintB, bool shadow, float shadowOffsetX, float shadowOffsetY,
    float shadowOpacity, float shadowBlur, bool stroke, float strokeR, float strokeG,
    float strokeB, float strokeSize, bool glow, unsigned char glowR, unsigned char glowG,
    unsigned char glowB, float glowSize, bool gradient, bool bold, std::string gradientColors,
    float contentScaleFactor, float lineSpacing, bool richText) {
  (void)shadowOpacity;  // not passed to the Java side
  clear();
  if (!text) return false;
  TextRequest r{};
  r.text = text;
  r.width = width;
  r.height = height;
  r.alignCode = alignCode;
  r.size = size;
  UserSetting::sharedUserSetting()->setDefaultValue(fontName ? fontName : "", r.size, r.font);
  r.tintR = tintR;
  r.tintG = tintG;
  r.tintB = tintB;
  r.shadow = shadow;
  r.shadowX = shadowOffsetX;
  r.shadowY = -shadowOffsetY;
  r.shadowBlur = shadowBlur;
  r.stroke = stroke;
  r.strokeR = strokeR;
  r.strokeG = strokeG;
  r.strokeB = strokeB;
  r.strokeSize = strokeSize;
  r.glow = glow;
  r.glowR = glowR;
  r.glowG = glowG;
  r.glowB = glowB;
  r.glowSize = glowSize;
  r.gradient = gradient;
  r.bold = bold;
  r.gradientColors = std::move(gradientColors);
  r.scale = contentScaleFactor;
  r.lineSpacing = lineSpacing;
  r.rich = richText;
  int w = 0, h = 0;
  unsigned char* pixels = requestBitmap(r, &w, &h);
  if (!pixels) return false;
  adoptTextBitmap(pixels, w, h);
  // The pixels are declared R, G, B, A: turned back from the holder's order.
  swapAlphaChannelExt(reinterpret_cast<unsigned int*>(m_pData),
                      static_cast<unsigned int>(w) * static_cast<unsigned int>(h));
  return true;
}

}  // namespace Ext
}  // namespace Kestro

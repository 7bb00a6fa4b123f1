#include "Classes/UE/Widget/Image_richlabel.h"

#include <mutex>
#include <string>

#include "Classes/Ext/BitmapDC.h"
#include "Classes/UE/Widget/CLBitmapDC.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "platform/JavaVirtualMachine.h"
#include "platform/JniHelper.h"

namespace {

const char* const kRichLabelClass = "com/kestro/velmor/engine/RichLabelBitmap";
const char* const kSignature = "(Ljava/lang/String;Ljava/lang/String;IFFFIIIZFFIFZFFFFF)V";

}  // namespace

// Stores the delivered pixels as they are.
extern "C" JNIEXPORT void JNICALL Java_com_kestro_velmor_engine_RichLabelBitmap_nativeInitBitmapDC(
    JNIEnv* env, jclass, jint width, jint height, jbyteArray pixels) {
  unsigned char* copy =
      Kestro::Ext::copyBitmapFromJava(env, width, height, pixels, "nativeInitBitmapDC");
  if (copy) CLBitmapDC::sharedCLBitmapDC().deliver(width, height, copy);
}

CLBitmapDC& CLBitmapDC::sharedCLBitmapDC() {
  static CLBitmapDC holder;  // frees the buffer it still holds when the process ends
  return holder;
}

void Image_richlabel::registerNatives() {
  static std::once_flag once;
  std::call_once(once, [] {
    platform::JavaVirtualMachine::addNativeMethod(
        {kRichLabelClass, "nativeInitBitmapDC", "(II[B)V",
         reinterpret_cast<void*>(&Java_com_kestro_velmor_engine_RichLabelBitmap_nativeInitBitmapDC)});
  });
}

bool Image_richlabel::initWithRichStringShadowStroke(
    const char* text, int width, int height, int alignCode, const char* fontName, int fontSize,
    float fillR, float fillG, float fillB, bool shadow, float shadowX, float shadowY,
    int shadowColor, float shadowBlur, bool stroke, float strokeR, float strokeG, float strokeB,
    float strokeSize) {
  clear();
  if (!text) return false;
  if (!shadow) {
    shadowX = shadowY = shadowBlur = 0.0f;
    shadowColor = 0;
  }
  if (!stroke) strokeR = strokeG = strokeB = strokeSize = 0.0f;
  const float shadowYDown = shadow ? -shadowY : 0.0f;
  registerNatives();
  CLBitmapDC& dc = CLBitmapDC::sharedCLBitmapDC();
  dc.beginRequest();
  platform::JniMethodInfo t;
  if (!platform::JniHelper::getStaticMethodInfo(t, kRichLabelClass, "createRichLabelBitmap",
                                                kSignature)) {
    engine::log("%s %d: error to get methodInfo", "Image_richlabel.cpp", __LINE__);
    return false;
  }
  JNIEnv* env = t.env;
  std::string font =
      engine::FileUtils::getInstance()->fullPathForFilename(fontName ? fontName : "");
  if (font.compare(0, 7, "assets/") == 0) font.erase(0, 7);
  jstring jtext = platform::JniHelper::newStringUTF(env, text);
  jstring jfont = platform::JniHelper::newStringUTF(env, font);
  bool ok = jtext && jfont;
  if (ok) {
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    env->CallStaticVoidMethod(t.classID, t.methodID, jtext, jfont, static_cast<jint>(fontSize),
                              fillR, fillG, fillB, static_cast<jint>(alignCode),
                              static_cast<jint>(width), static_cast<jint>(height),
                              static_cast<jboolean>(shadow), shadowX, shadowYDown,
                              static_cast<jint>(shadowColor), shadowBlur,
                              static_cast<jboolean>(stroke), strokeR, strokeG, strokeB,
                              strokeSize, scale);
    if (platform::JniHelper::clearPendingException(env)) {
      engine::log("Image_richlabel: the rich label bitmap request failed");
      ok = false;
    }
  }
  if (jtext) env->DeleteLocalRef(jtext);
  if (jfont) env->DeleteLocalRef(jfont);
  env->DeleteLocalRef(t.classID);
  if (!ok) {
    dc.beginRequest();
    return false;
  }
  const int w = dc.m_nWidth;
  const int h = dc.m_nHeight;
  unsigned char* pixels = dc.takeData();
  if (!pixels) return false;
  adoptTextBitmap(pixels, w, h);
  return true;
}

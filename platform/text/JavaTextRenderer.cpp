#include "platform/text/JavaTextRenderer.h"

#include <dlfcn.h>
#include <jni.h>

#include <cstdint>

#include "engine/log/Log.h"
#include "platform/JavaVirtualMachine.h"
#include "platform/JniHelper.h"

namespace {
constexpr const char* kHelperClass = "com/kestro/velmor/engine/TextBitmapHelper";

// The bitmap the Java side delivers during a request (main thread only).
struct Delivery {
  bool expecting = false;
  bool delivered = false;
  engine::Image::Pixels pixels;
};
Delivery g_delivery;
}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_kestro_velmor_engine_TextBitmapHelper_nativeInitBitmapDC(
    JNIEnv* env, jclass, jint width, jint height, jbyteArray pixels) {
  if (!g_delivery.expecting) {
    engine::log("JavaTextRenderer: a bitmap arrived outside a request; dropped");
    return;
  }
  if (width <= 0 || height <= 0 || !pixels) {
    engine::log("JavaTextRenderer: an empty bitmap of %d x %d arrived", width, height);
    return;
  }
  const jsize length = env->GetArrayLength(pixels);
  const uint64_t want = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
  if (static_cast<uint64_t>(length) != want) {
    engine::log("JavaTextRenderer: a bitmap of %d x %d arrived with %d bytes; dropped", width,
                height, static_cast<int>(length));
    return;
  }
  engine::Image::Pixels picture;
  if (!picture.allocate(static_cast<uint32_t>(width), static_cast<uint32_t>(height), true)) return;
  env->GetByteArrayRegion(pixels, 0, length, reinterpret_cast<jbyte*>(picture.data.data()));
  g_delivery.pixels = std::move(picture);
  g_delivery.delivered = true;
}

namespace platform {

JavaTextRenderer* JavaTextRenderer::install() {
  static JavaTextRenderer* renderer = [] {
    // Java2D opens the font configuration library for each lookup and closes it again; held
    // open here, what it keeps for the process stays attributed to it (leak checks).
    dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_GLOBAL);
    JavaVirtualMachine::addNativeMethod(
        {kHelperClass, "nativeInitBitmapDC", "(II[B)V",
         reinterpret_cast<void*>(&Java_com_kestro_velmor_engine_TextBitmapHelper_nativeInitBitmapDC)});
    return new JavaTextRenderer();
  }();
  engine::TextRenderer::install(renderer);
  return renderer;
}

bool JavaTextRenderer::render(const engine::TextRequest& request, engine::Image::Pixels& out) {
  JniMethodInfo m;
  if (!JniHelper::getStaticMethodInfo(m, kHelperClass, "createTextBitmap",
                                      "(Ljava/lang/String;Ljava/lang/String;IIII)V")) {
    return false;
  }
  jstring text = JniHelper::newStringUTF(m.env, request.text);
  jstring font = JniHelper::newStringUTF(m.env, request.font);
  g_delivery = Delivery();
  g_delivery.expecting = true;
  m.env->CallStaticVoidMethod(m.classID, m.methodID, text, font, request.fontSize,
                              request.alignment, request.width, request.height);
  const bool failed = JniHelper::clearPendingException(m.env);
  g_delivery.expecting = false;
  m.env->DeleteLocalRef(text);
  m.env->DeleteLocalRef(font);
  m.env->DeleteLocalRef(m.classID);
  if (failed || !g_delivery.delivered) {
    g_delivery = Delivery();
    return false;
  }
  out = std::move(g_delivery.pixels);
  g_delivery = Delivery();
  return true;
}

}  // namespace platform

#include "platform/keyboard/JavaKeyboard.h"

#include <jni.h>

#include "engine/editbox/EditBox.h"
#include "engine/log/Log.h"
#include "platform/JavaVirtualMachine.h"
#include "platform/JniHelper.h"

namespace {
constexpr const char* kHelperClass = "com/kestro/velmor/engine/KeyboardHelper";
platform::JavaKeyboard* g_keyboard = nullptr;
}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_kestro_velmor_engine_KeyboardHelper_nativeTextChanged(
    JNIEnv* env, jclass, jstring text) {
  if (g_keyboard) g_keyboard->textChanged(platform::JniHelper::jstring2string(env, text));
}

extern "C" JNIEXPORT void JNICALL Java_com_kestro_velmor_engine_KeyboardHelper_nativeReturnPressed(
    JNIEnv*, jclass) {
  if (g_keyboard) g_keyboard->returnPressed();
}

namespace platform {

JavaKeyboard* JavaKeyboard::install() {
  if (!g_keyboard) {
    JavaVirtualMachine::addNativeMethod(
        {kHelperClass, "nativeTextChanged", "(Ljava/lang/String;)V",
         reinterpret_cast<void*>(&Java_com_kestro_velmor_engine_KeyboardHelper_nativeTextChanged)});
    JavaVirtualMachine::addNativeMethod(
        {kHelperClass, "nativeReturnPressed", "()V",
         reinterpret_cast<void*>(&Java_com_kestro_velmor_engine_KeyboardHelper_nativeReturnPressed)});
    g_keyboard = new JavaKeyboard();
  }
  engine::Keyboard::install(g_keyboard);
  return g_keyboard;
}

void JavaKeyboard::open(engine::EditBox* box, const std::string& text, int maxLength) {
  JniMethodInfo m;
  if (!JniHelper::getStaticMethodInfo(m, kHelperClass, "showKeyboard", "(Ljava/lang/String;I)V")) {
    return;
  }
  m_box = box;
  jstring jtext = JniHelper::newStringUTF(m.env, text);
  m.env->CallStaticVoidMethod(m.classID, m.methodID, jtext, static_cast<jint>(maxLength));
  JniHelper::clearPendingException(m.env);
  m.env->DeleteLocalRef(jtext);
  m.env->DeleteLocalRef(m.classID);
}

void JavaKeyboard::close(engine::EditBox* box) {
  if (!box || box != m_box) return;
  m_box = nullptr;
  JniMethodInfo m;
  if (!JniHelper::getStaticMethodInfo(m, kHelperClass, "hideKeyboard", "()V")) return;
  m.env->CallStaticVoidMethod(m.classID, m.methodID);
  JniHelper::clearPendingException(m.env);
  m.env->DeleteLocalRef(m.classID);
}

void JavaKeyboard::textChanged(const std::string& text) {
  if (!m_box) {
    engine::log("JavaKeyboard: a text arrived with no edit box open; dropped");
    return;
  }
  m_box->keyboardTextChanged(text);
}

void JavaKeyboard::returnPressed() {
  if (!m_box) {
    engine::log("JavaKeyboard: return pressed with no edit box open; dropped");
    return;
  }
  m_box->keyboardReturn();
}

}  // namespace platform

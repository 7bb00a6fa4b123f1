#pragma once

#include <jni.h>

#include <string>

namespace platform {

// A static method found by JniHelper::getStaticMethodInfo: the env of the calling thread, a
// local reference to the class (the caller deletes it with env->DeleteLocalRef when done) and
// the method id.
struct JniMethodInfo {
  JNIEnv* env = nullptr;
  jclass classID = nullptr;
  jmethodID methodID = nullptr;
};

// The library's access to the Android side. Standard JNI: the same calls run on the device.
class JniHelper {
 public:
  // The process' VM, created on first use (see JavaVirtualMachine); null when there is none.
  static JavaVM* getJavaVM();
  // The VM when it already runs; never creates it.
  static JavaVM* getJavaVMIfRunning();

  // The env of the calling thread. A thread that is not attached is attached (as a daemon, and
  // detached again when it ends). Null when there is no VM.
  static JNIEnv* getEnv();
  // The same, but only when the VM already runs: never creates it (signal handlers, shutdown).
  static JNIEnv* getEnvIfRunning();

  // Looks up a static method by class (slash form, "utils/common/AppJniHelper"), name and JNI
  // signature. False when the VM, the class or the method is missing; the Java exception that
  // the failed lookup left pending is cleared and no local reference is left behind, so the next
  // JNI call works.
  static bool getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                  const char* methodName, const char* signature);
  // getStaticMethodInfo on an env that is already known (no VM creation).
  static bool getStaticMethodInfo(JNIEnv* env, JniMethodInfo& info, const char* className,
                                  const char* methodName, const char* signature);

  // Java string to UTF-8 text (characters outside the BMP included); empty for null.
  static std::string jstring2string(jstring text);
  static std::string jstring2string(JNIEnv* env, jstring text);
  // UTF-8 text to a new Java string (a local reference the caller deletes); invalid bytes become
  // U+FFFD. Null when there is no env.
  static jstring newStringUTF(JNIEnv* env, const std::string& text);

  // Clears an exception that a Java call left pending (its text is logged). Returns whether
  // there was one. Call it after every call into Java so that later JNI calls keep working.
  static bool clearPendingException(JNIEnv* env);
};

}  // namespace platform

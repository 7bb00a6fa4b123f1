#include "Classes/App/Reporting/CrashReportJni.h"

#include "Classes/App/Reporting/CrashSignals.h"
#include "platform/JniHelper.h"

namespace {

const char* const kHelperClass = "utils/common/AppJniHelper";

// On the crashing thread: only a VM that already runs is used (none is created here).
void onNativeCrashed() {
  JNIEnv* env = platform::JniHelper::getEnvIfRunning();
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(env, m, kHelperClass, "onNativeCrashed", "()V")) {
    return;
  }
  m.env->CallStaticVoidMethod(m.classID, m.methodID);
  m.env->ExceptionClear();
  m.env->DeleteLocalRef(m.classID);
}

void setLogUploadUrl(const char* url) {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, kHelperClass, "setLogUploadUrl",
                                                "(Ljava/lang/String;)V")) {
    return;
  }
  jstring text = url ? platform::JniHelper::newStringUTF(m.env, url) : nullptr;
  m.env->CallStaticVoidMethod(m.classID, m.methodID, text);
  platform::JniHelper::clearPendingException(m.env);
  if (text) m.env->DeleteLocalRef(text);
  m.env->DeleteLocalRef(m.classID);
}

}  // namespace

void installCrashReportJni() {
  CrashReportBridge bridge;
  bridge.onNativeCrashed = &onNativeCrashed;
  bridge.setLogUploadUrl = &setLogUploadUrl;
  setCrashReportBridge(bridge);
}

#include "Classes/net/XNetwork.h"

#include "platform/JniHelper.h"

namespace zef {
namespace net {
namespace {

const char* const kNetworkClass = "utils/PSNetwork";

bool callBoolMethod(const char* name) {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, kNetworkClass, name, "()Z")) return false;
  jboolean value = m.env->CallStaticBooleanMethod(m.classID, m.methodID);
  if (platform::JniHelper::clearPendingException(m.env)) value = JNI_FALSE;
  m.env->DeleteLocalRef(m.classID);
  return value != JNI_FALSE;
}

}  // namespace

bool XNetwork::isLocalWiFiAvailable() { return callBoolMethod("isLocalWiFiAvailable"); }

bool XNetwork::isInternetConnectionAvailable() {
  return callBoolMethod("isInternetConnectionAvailable");
}

bool XNetwork::isHostNameReachable(const std::string& host) {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, kNetworkClass, "isHostNameReachable",
                                                "(Ljava/lang/String;)Z")) {
    return false;
  }
  jstring text = platform::JniHelper::newStringUTF(m.env, host);
  jboolean value = m.env->CallStaticBooleanMethod(m.classID, m.methodID, text);
  if (platform::JniHelper::clearPendingException(m.env)) value = JNI_FALSE;
  if (text) m.env->DeleteLocalRef(text);
  m.env->DeleteLocalRef(m.classID);
  return value != JNI_FALSE;
}

int XNetwork::getInternetConnectionStatus() {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, kNetworkClass, "getInternetConnectionStatus",
                                                "()I")) {
    return 0;
  }
  jint value = m.env->CallStaticIntMethod(m.classID, m.methodID);
  if (platform::JniHelper::clearPendingException(m.env)) value = 0;
  m.env->DeleteLocalRef(m.classID);
  return value;
}

}  // namespace net
}  // namespace zef

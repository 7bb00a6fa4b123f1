#pragma once

#include <string>
#include <vector>

#include "platform/JniHelper.h"

// The test-only API of the Java stand-in (utils.host.HostSide): what the Android side was asked
// to do, and the host settings it answers with.
namespace android_side {

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  if (text.empty()) return lines;
  while (true) {
    size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The recorded calls, oldest first.
inline std::vector<std::string> calls() {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, "utils/host/HostSide", "calls",
                                                "()Ljava/lang/String;")) {
    return {};
  }
  jstring text = static_cast<jstring>(m.env->CallStaticObjectMethod(m.classID, m.methodID));
  platform::JniHelper::clearPendingException(m.env);
  std::string result = platform::JniHelper::jstring2string(m.env, text);
  if (text) m.env->DeleteLocalRef(text);
  m.env->DeleteLocalRef(m.classID);
  return splitLines(result);
}

// Forgets the calls and the settings set at run time.
inline void reset() {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, "utils/host/HostSide", "reset", "()V")) return;
  m.env->CallStaticVoidMethod(m.classID, m.methodID);
  platform::JniHelper::clearPendingException(m.env);
  m.env->DeleteLocalRef(m.classID);
}

// Sets (or, with null, removes) a host setting of the Java side.
inline void setSetting(const std::string& key, const char* value) {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, "utils/host/HostSide", "setSetting",
                                                "(Ljava/lang/String;Ljava/lang/String;)V")) {
    return;
  }
  jstring k = platform::JniHelper::newStringUTF(m.env, key);
  jstring v = value ? platform::JniHelper::newStringUTF(m.env, value) : nullptr;
  m.env->CallStaticVoidMethod(m.classID, m.methodID, k, v);
  platform::JniHelper::clearPendingException(m.env);
  m.env->DeleteLocalRef(k);
  if (v) m.env->DeleteLocalRef(v);
  m.env->DeleteLocalRef(m.classID);
}

// Calls a static ()V method of the Java side (e.g. a request the app makes of the library).
inline bool callStaticVoid(const char* className, const char* method) {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, className, method, "()V")) return false;
  m.env->CallStaticVoidMethod(m.classID, m.methodID);
  bool ok = !platform::JniHelper::clearPendingException(m.env);
  m.env->DeleteLocalRef(m.classID);
  return ok;
}

}  // namespace android_side

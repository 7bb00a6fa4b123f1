#include "Classes/App/Platform/PackageHelper.h"

#include "Classes/App/Cipher/codec/MD5.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "platform/JniHelper.h"

namespace {

const char* const kHelperClass = "utils/common/AppJniHelper";

// Calls a static ()Ljava/lang/String; method that was found and releases its references.
std::string callStringMethod(platform::JniMethodInfo& m) {
  jstring text = static_cast<jstring>(m.env->CallStaticObjectMethod(m.classID, m.methodID));
  platform::JniHelper::clearPendingException(m.env);
  std::string result = platform::JniHelper::jstring2string(m.env, text);
  if (text) m.env->DeleteLocalRef(text);
  m.env->DeleteLocalRef(m.classID);
  return result;
}

// A static ()Ljava/lang/String; method's answer; empty when the method is missing.
std::string callStringMethod(const char* name) {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, kHelperClass, name, "()Ljava/lang/String;")) {
    return std::string();
  }
  return callStringMethod(m);
}

// A static ()I method's answer; 0 when the method is missing.
int callIntMethod(const char* name) {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, kHelperClass, name, "()I")) return 0;
  jint value = m.env->CallStaticIntMethod(m.classID, m.methodID);
  if (platform::JniHelper::clearPendingException(m.env)) value = 0;
  m.env->DeleteLocalRef(m.classID);
  return value;
}

}  // namespace

PackageHelper* PackageHelper::sharedAppHelper() {
  static PackageHelper* instance = new PackageHelper();
  return instance;
}

std::string PackageHelper::getPackageName() {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, kHelperClass, "getPackageName",
                                                "()Ljava/lang/String;")) {
    return std::string();
  }
  engine::log("java\xB2\xE3getAppId \xBA\xAF\xCA\xFD\xB4\xE6\xD4\xDA;");
  return callStringMethod(m);
}

std::string PackageHelper::getPackageVersionCode() { return callStringMethod("getVersionCode"); }

std::string PackageHelper::getPackageVersionName() { return callStringMethod("getVersionName"); }

std::string PackageHelper::getDeviceID() {
  platform::JniMethodInfo m;
  std::string address;
  if (platform::JniHelper::getStaticMethodInfo(m, kHelperClass, "getMacID",
                                               "()Ljava/lang/String;")) {
    engine::log("call java getMacID function");
    address = callStringMethod(m);
  } else {
    engine::log("java\xB2\xE3getMacID \xBA\xAF\xCA\xFD\xB2\xBB\xB4\xE6\xD4\xDA;");
  }
  return zef::codec::MD5::md5(address);
}

std::string PackageHelper::getPackageResPath() {
  return engine::FileUtils::getInstance()->getApplicationPackagePath();
}

int PackageHelper::getCardFreeSize() { return callIntMethod("getCardFreeSize"); }

int PackageHelper::getSysFreeSize() { return callIntMethod("getSysFreeSize"); }

int PackageHelper::getFreeMemory() { return callIntMethod("getFreeMemory"); }

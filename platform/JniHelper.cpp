#include "platform/JniHelper.h"

#include <vector>

#include "engine/files/FileUtilsAndroid.h"
#include "engine/log/Log.h"
#include "platform/JavaVirtualMachine.h"

namespace platform {
namespace {

JNIEnv* envOf(JavaVM* vm) {
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (rc == JNI_OK) return env;
  if (rc != JNI_EDETACHED) {
    engine::log("JNI: GetEnv failed (%d)", static_cast<int>(rc));
    return nullptr;
  }
  JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("velmor-native"), nullptr};
  if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    engine::log("JNI: the thread could not be attached");
    return nullptr;
  }
  JavaVirtualMachine::detachAtThreadEnd();
  return env;
}

void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at i; an invalid one gives U+FFFD and advances one byte.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int extra;
  uint32_t cp;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c >> 5) == 0x6) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c >> 4) == 0xE) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c >> 3) == 0x1E) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  i += extra + 1;
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// The engine's Android file utilities call the Java side through this entry, installed when the
// program starts.
bool callStaticVoid(const char* className, const char* methodName) {
  JniMethodInfo m;
  if (!JniHelper::getStaticMethodInfo(m, className, methodName, "()V")) return false;
  m.env->CallStaticVoidMethod(m.classID, m.methodID);
  JniHelper::clearPendingException(m.env);
  m.env->DeleteLocalRef(m.classID);
  return true;
}

[[maybe_unused]] const bool g_engineEntryInstalled =
    (engine::FileUtilsAndroid::setStaticVoidCall(&callStaticVoid), true);

}  // namespace

JavaVM* JniHelper::getJavaVM() { return JavaVirtualMachine::get(); }

JNIEnv* JniHelper::getEnv() { return envOf(JavaVirtualMachine::get()); }

JNIEnv* JniHelper::getEnvIfRunning() {
  if (!JavaVirtualMachine::isRunning()) return nullptr;
  return envOf(JavaVirtualMachine::get());
}

JavaVM* JniHelper::getJavaVMIfRunning() {
  return JavaVirtualMachine::isRunning() ? JavaVirtualMachine::get() : nullptr;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature) {
  return getStaticMethodInfo(getEnv(), info, className, methodName, signature);
}

bool JniHelper::getStaticMethodInfo(JNIEnv* env, JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature) {
  info = JniMethodInfo();
  if (!env || !className || !methodName || !signature) return false;
  jclass cls = env->FindClass(className);
  if (!cls) {
    env->ExceptionClear();  // NoClassDefFoundError
    return false;
  }
  jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
  if (!method) {
    env->ExceptionClear();  // NoSuchMethodError
    env->DeleteLocalRef(cls);
    return false;
  }
  info.env = env;
  info.classID = cls;
  info.methodID = method;
  return true;
}

std::string JniHelper::jstring2string(jstring text) {
  if (!text) return std::string();
  return jstring2string(getEnv(), text);
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
  std::string out;
  if (!env || !text) return out;
  const jsize length = env->GetStringLength(text);
  const jchar* chars = env->GetStringChars(text, nullptr);
  if (!chars) {
    env->ExceptionClear();
    return out;
  }
  out.reserve(static_cast<size_t>(length));
  for (jsize i = 0; i < length; ++i) {
    uint32_t cp = chars[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 &&
        chars[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    appendUtf8(out, cp);
  }
  env->ReleaseStringChars(text, chars);
  return out;
}

jstring JniHelper::newStringUTF(JNIEnv* env, const std::string& text) {
  if (!env) return nullptr;
  std::vector<jchar> units;
  units.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = nextCodePoint(text, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<jchar>(cp));
    }
  }
  jstring result = env->NewString(units.data(), static_cast<jsize>(units.size()));
  if (!result) clearPendingException(env);
  return result;
}

bool JniHelper::clearPendingException(JNIEnv* env) {
  if (!env || !env->ExceptionCheck()) return false;
  jthrowable error = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string text = "(unknown)";
  if (error) {
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
      jstring message = static_cast<jstring>(env->CallObjectMethod(error, toString));
      if (env->ExceptionCheck()) {
        env->ExceptionClear();
      } else if (message) {
        text = jstring2string(env, message);
        env->DeleteLocalRef(message);
      }
    } else {
      env->ExceptionClear();
    }
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(error);
  }
  engine::log("JNI: a Java call raised %s", text.c_str());
  return true;
}

}  // namespace platform

#include "platform/JavaVirtualMachine.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"

#ifndef VELMOR_JAVA_CLASS_PATH
#define VELMOR_JAVA_CLASS_PATH ""
#endif

// The VM's own allocations live as long as the process and its threads are never joined; the
// leak checker of the sanitizer build must not report them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\nleak:libzip.so\nleak:libnio.so\n"
         "leak:libnet.so\nleak:JNI_CreateJavaVM\n"
         // Java2D's text drawing (fonts read once per process).
         "leak:libawt.so\nleak:libawt_headless.so\nleak:libfontmanager.so\nleak:libfontconfig.so\n"
         "leak:libfreetype.so\nleak:libharfbuzz.so\n";
}

namespace platform {
namespace {

struct VmState {
  std::mutex mutex;
  JavaVM* vm = nullptr;
  std::atomic<JavaVM*> running{nullptr};  // read without the lock (signal handlers)
  bool tried = false;
  std::map<std::string, std::string> properties;
  std::vector<std::string> options;
  std::vector<JavaVirtualMachine::NativeMethod> natives;
};

VmState& state() {
  static VmState* s = new VmState();  // never destroyed: worker threads may use it at exit
  return *s;
}

// Host settings the Android-side classes answer with, taken from the environment.
const struct {
  const char* env;
  const char* property;
} kSettingsFromEnvironment[] = {
    {"VELMOR_PACKAGE_NAME", "velmor.packageName"},
    {"VELMOR_VERSION_CODE", "velmor.versionCode"},
    {"VELMOR_VERSION_NAME", "velmor.versionName"},
    {"VELMOR_MAC_ADDRESS", "velmor.macAddress"},
};

pthread_key_t g_detachKey;
pthread_once_t g_detachOnce = PTHREAD_ONCE_INIT;

void detachThread(void* value) {
  JavaVM* vm = static_cast<JavaVM*>(value);
  if (vm) vm->DetachCurrentThread();
}

void makeDetachKey() { pthread_key_create(&g_detachKey, detachThread); }

bool registerOne(JNIEnv* env, const JavaVirtualMachine::NativeMethod& method) {
  jclass cls = env->FindClass(method.className);
  if (!cls) {
    env->ExceptionClear();
    engine::log("Java VM: class %s for native %s not found", method.className, method.name);
    return false;
  }
  JNINativeMethod m{const_cast<char*>(method.name), const_cast<char*>(method.signature),
                    method.function};
  bool ok = env->RegisterNatives(cls, &m, 1) == JNI_OK;
  if (!ok) {
    env->ExceptionClear();
    engine::log("Java VM: native %s.%s%s could not be registered", method.className, method.name,
                method.signature);
  }
  env->DeleteLocalRef(cls);
  return ok;
}

JavaVM* create(VmState& s) {
  std::string classPath = JavaVirtualMachine::classPath();
  std::vector<std::string> texts;
  texts.push_back("-Djava.class.path=" + classPath);
  texts.push_back("-Djava.awt.headless=true");
  texts.push_back("-Dfile.encoding=UTF-8");
  // The program keeps its own handling of SIGINT, SIGTERM and SIGHUP.
  texts.push_back("-Xrs");
  texts.push_back("-Xmx256m");
  texts.push_back("-XX:+UseSerialGC");
  texts.push_back("-XX:TieredStopAtLevel=1");
  texts.push_back("-XX:-UsePerfData");
  // A native crash that reaches the VM's handler leaves its report in the temporary folder.
  texts.push_back("-XX:-CreateCoredumpOnCrash");
  texts.push_back("-XX:ErrorFile=/tmp/velmor-java-error-%p.log");
  std::map<std::string, std::string> properties;
  for (const auto& setting : kSettingsFromEnvironment) {
    const char* value = std::getenv(setting.env);
    if (value && *value) properties[setting.property] = value;
  }
  std::string writable = engine::FileUtils::getInstance()->getWritablePath();
  if (!writable.empty()) properties["velmor.storagePath"] = writable;
  for (const auto& p : s.properties) properties[p.first] = p.second;
  for (const auto& p : properties) texts.push_back("-D" + p.first + "=" + p.second);
  for (const auto& option : s.options) texts.push_back(option);

  std::vector<JavaVMOption> options(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    options[i].optionString = const_cast<char*>(texts[i].c_str());
    options[i].extraInfo = nullptr;
  }
  JavaVMInitArgs args;
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  args.ignoreUnrecognized = JNI_FALSE;

  if (!JavaVirtualMachine::isSignalChainingLoaded()) {
    engine::log("Java VM: the signal-chaining library is not loaded; crash hooks may replace the "
                "VM's signal handlers");
  }
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK || !vm) {
    engine::log("Java VM could not be created (%d), class path %s", static_cast<int>(rc),
                classPath.c_str());
    return nullptr;
  }
  for (const auto& method : s.natives) registerOne(env, method);
  return vm;
}

}  // namespace

JavaVM* JavaVirtualMachine::get() {
  VmState& s = state();
  if (JavaVM* vm = s.running.load()) return vm;  // no lock once it runs
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.tried) {
    s.tried = true;
    s.vm = create(s);
    s.running.store(s.vm);
    // The creating thread is attached; should it be a worker, it leaves the VM when it ends.
    if (s.vm) {
      pthread_once(&g_detachOnce, makeDetachKey);
      pthread_setspecific(g_detachKey, s.vm);
    }
  }
  return s.vm;
}

bool JavaVirtualMachine::isRunning() { return state().running.load() != nullptr; }

bool JavaVirtualMachine::setProperty(const std::string& key, const std::string& value) {
  VmState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.tried) return false;
  s.properties[key] = value;
  return true;
}

bool JavaVirtualMachine::addOption(const std::string& option) {
  VmState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.tried) return false;
  s.options.push_back(option);
  return true;
}

std::string JavaVirtualMachine::classPath() {
  const char* fromEnvironment = std::getenv("VELMOR_JAVA_CLASSPATH");
  if (fromEnvironment && *fromEnvironment) return fromEnvironment;
  return VELMOR_JAVA_CLASS_PATH;
}

void JavaVirtualMachine::addNativeMethod(const NativeMethod& method) {
  VmState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.natives.push_back(method);
  if (!s.vm) return;
  JNIEnv* env = nullptr;
  bool attached = false;
  if (s.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED) {
    if (s.vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return;
    attached = true;
  }
  registerOne(env, method);
  if (attached) s.vm->DetachCurrentThread();
}

void JavaVirtualMachine::detachAtThreadEnd() {
  JavaVM* vm = state().running.load();
  if (!vm) return;
  pthread_once(&g_detachOnce, makeDetachKey);
  pthread_setspecific(g_detachKey, vm);
}

bool JavaVirtualMachine::isSignalChainingLoaded() {
  // libjsig exports the entry points through which the VM hands over its own handlers.
  return dlsym(RTLD_DEFAULT, "JVM_begin_signal_setting") != nullptr;
}

}  // namespace platform

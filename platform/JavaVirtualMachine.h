#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace platform {

// The Java VM of the process, embedded with the JNI invocation API. It is created on first use
// (one per process, shared by the host and the tests) and lives until the process ends.
//
// The class path is the folder of the compiled Android-side classes of the build, or the value
// of the environment variable VELMOR_JAVA_CLASSPATH when that is set. Host settings that the
// Java side answers with are handed over as system properties (see setProperty).
//
// The JDK's signal-chaining library (libjsig) is linked into every program that uses this
// class, ahead of the C library, so that signal handlers installed by the program before or
// after the VM chain behind the VM's own handlers instead of replacing them.
class JavaVirtualMachine {
 public:
  // The VM, created on first call; null when it cannot be created (logged once; every later
  // call gives null as well, the invocation API allows one VM per process).
  static JavaVM* get();
  // Whether the VM exists, without creating it.
  static bool isRunning();

  // A system property for the VM ("-Dkey=value"); only properties set before the VM is created
  // take effect. Returns false when the VM already runs.
  static bool setProperty(const std::string& key, const std::string& value);

  // A VM option (such as "-Xcheck:jni") for the VM; only options added before the VM is created
  // take effect. Returns false when the VM already runs.
  static bool addOption(const std::string& option);

  // The class path the VM is (or will be) created with.
  static std::string classPath();

  // Native methods of Java classes that are implemented in this process. On the device the VM
  // finds exported Java_... functions in the loaded library; the embedded VM is told about them
  // explicitly: every entry is registered when the VM is created, or at once when it runs.
  // Entries whose class cannot be found are logged and skipped.
  struct NativeMethod {
    const char* className;
    const char* name;
    const char* signature;
    void* function;
  };
  static void addNativeMethod(const NativeMethod& method);

  // Detaches the calling thread from the VM when the thread ends (for threads that native code
  // attached, the VM's creator included).
  static void detachAtThreadEnd();

  // Whether the signal-chaining library is loaded in the process.
  static bool isSignalChainingLoaded();
};

}  // namespace platform

#pragma once

// Native crash hooks: fatal signals tell the Android side of the crash before the process dies,
// then the action the process had before runs, then the default action ends the process.

// The calls to the Android side (static methods of "utils/common/AppJniHelper"). The JNI layer
// plugs its functions in here; a null function means the method is not available.
struct CrashReportBridge {
  // "onNativeCrashed" "()V": called on the crashing thread from the signal hook.
  void (*onNativeCrashed)() = nullptr;
  // "setLogUploadUrl" "(Ljava/lang/String;)V": url is null when none is given (a null reference).
  void (*setLogUploadUrl)(const char* url) = nullptr;
};

void setCrashReportBridge(const CrashReportBridge& bridge);
CrashReportBridge getCrashReportBridge();

// Installs the signal hooks on the first call (the actions in place before are saved), and on
// every call hands the URL (or null) to the Android side.
void InitCrashReport(const char* url);

// The hooked signals, in installation order (SIGPIPE is not a crash: it is not hooked).
extern const int kCrashSignals[];
extern const int kCrashSignalCount;

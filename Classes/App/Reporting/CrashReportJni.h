#pragma once

// Plugs the Android side's crash-report calls ("onNativeCrashed", "setLogUploadUrl" of
// "utils/common/AppJniHelper") into the crash hooks. Idempotent.
void installCrashReportJni();

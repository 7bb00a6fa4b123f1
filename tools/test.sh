#!/usr/bin/env bash
# Installs what is missing, builds with all cores and runs every test.
# VELMOR_SANITIZE=1 runs the suite on the AddressSanitizer/UBSan build instead, and
# VELMOR_SANITIZE=thread on the ThreadSanitizer build. Arguments go to ctest (for example
# -R http to run a subset).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"
dir=$("$root/tools/build-dir.sh")
case "${VELMOR_SANITIZE:-0}" in
  1)
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:handle_segv=0:allow_user_segv_handler=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    ;;
  thread)
    # A report fails its test; the suppressions name only code we do not build (the Java VM, Mesa).
    export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tools/tsan.supp}
    ;;
esac
cd "$dir"
ctest --output-on-failure -j "$(nproc)" "$@"

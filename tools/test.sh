#!/usr/bin/env bash
# Installs what is missing, builds with all cores and runs every test.
# VELMOR_SANITIZE=1 runs the suite on the AddressSanitizer/UBSan build instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"
dir=$("$root/tools/build-dir.sh")
if [[ "${VELMOR_SANITIZE:-0}" == 1 ]]; then
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:handle_segv=0:allow_user_segv_handler=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi
cd "$dir"
ctest --output-on-failure -j "$(nproc)"

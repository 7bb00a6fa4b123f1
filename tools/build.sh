#!/usr/bin/env bash
# Configures and builds into build/ (or build-sanitize/ with VELMOR_SANITIZE=1) with all cores.
# Usage: tools/build.sh [ninja targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$("$root/tools/build-dir.sh")
if [[ "${VELMOR_SANITIZE:-0}" == 1 ]]; then
  extra=(-DVELMOR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
else
  extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
cmake -S "$root" -B "$dir" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" ${1:+--target "$@"}

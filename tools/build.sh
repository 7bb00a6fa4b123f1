#!/usr/bin/env bash
# Configures and builds into build/ (build-sanitize/ with VELMOR_SANITIZE=1, build-tsan/ with
# VELMOR_SANITIZE=thread) with all cores.
# Usage: tools/build.sh [ninja targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$("$root/tools/build-dir.sh")
case "${VELMOR_SANITIZE:-0}" in
  1) extra=(-DVELMOR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
  thread) extra=(-DVELMOR_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  *) extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
esac
cmake -S "$root" -B "$dir" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" ${1:+--target "$@"}

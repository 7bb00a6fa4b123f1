#!/usr/bin/env bash
# Prints the build folder that tools/build.sh uses: build/, build-sanitize/ with
# VELMOR_SANITIZE=1, build-tsan/ with VELMOR_SANITIZE=thread.
root=$(cd "$(dirname "$0")/.." && pwd)
case "${VELMOR_SANITIZE:-0}" in
  1) echo "$root/build-sanitize" ;;
  thread) echo "$root/build-tsan" ;;
  *) echo "$root/build" ;;
esac

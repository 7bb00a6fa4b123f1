#!/usr/bin/env bash
# Prints the build folder that tools/build.sh uses.
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ "${VELMOR_SANITIZE:-0}" == 1 ]]; then echo "$root/build-sanitize"; else echo "$root/build"; fi

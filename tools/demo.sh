#!/usr/bin/env bash
# Installs what is missing, builds and runs the demo in the host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"
dir=$("$root/tools/build-dir.sh")
# The demo as built: demo/ with its first script enciphered (scripts/start.bin).
exec "$dir/host/velmor-host" --root "$dir/demo" "$@"

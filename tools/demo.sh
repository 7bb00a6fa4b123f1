#!/usr/bin/env bash
# Installs what is missing, builds and runs the demo in the host.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"
dir=$("$root/tools/build-dir.sh")
exec "$dir/host/velmor-host" --root "$root/demo" "$@"

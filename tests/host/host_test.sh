#!/usr/bin/env bash
# The host's options and exit statuses, run on the real binary.
set -u
host=$1
demo=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
check() {  # check NAME EXPECTED_STATUS PATTERN -- command...
  local name=$1 want=$2 pattern=$3
  shift 4
  local out rc
  out=$(timeout 60 "$@" 2>&1)
  rc=$?
  if [[ $rc -ne $want ]]; then
    echo "FAIL $name: exit status $rc, expected $want"; echo "$out" | tail -20; failures=$((failures + 1)); return
  fi
  if [[ -n "$pattern" ]] && ! grep -Eq -- "$pattern" <<<"$out"; then
    echo "FAIL $name: output does not match /$pattern/"; echo "$out" | tail -20; failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}
mkdir -p "$tmp/empty"
check command-line 0 '(^|[^0-9])2$' -- "$host" --root "$tmp/empty" --writable "$tmp/w" --frames 3 --command-line 'print(1+1)'
check demo-ends 0 'velmor demo' -- "$host" --root "$demo" --writable "$tmp/w" --command-line 'demo_turns = 5'
check seconds 0 '' -- "$host" --root "$tmp/empty" --writable "$tmp/w" --seconds 0.5
check bad-frames 1 'frames' -- "$host" --frames many
check unknown 1 'unknown option' -- "$host" --no-such-option
check both-limits 1 'not both' -- "$host" --frames 1 --seconds 1
check seed-global 0 '(^|[^0-9])4294967295$' -- "$host" --root "$tmp/empty" --writable "$tmp/w" --frames 1 --seed 4294967295 --command-line 'print(string.format("%d", demo_seed))'
check no-seed 0 '(^|[^0-9])nil$' -- "$host" --root "$tmp/empty" --writable "$tmp/w" --frames 1 --command-line 'print(demo_seed)'
check seed-too-big 1 'seed' -- "$host" --seed 4294967296
check seed-not-number 1 'seed' -- "$host" --seed seven
check root-missing 1 'is not a folder' -- "$host" --root "$tmp/no-such-folder" --frames 1
check root-relative 0 '(^|[^0-9])2$' -- bash -c 'cd "$1" && "$2" --root empty --writable w --frames 1 --command-line "print(1+1)"' _ "$tmp" "$host"
[[ -d "$tmp/w" ]] || { echo "FAIL writable path not created"; failures=$((failures + 1)); }

# Frame capture on Mesa's rasteriser: three 960 x 640 PNG files that python3 decodes.
export LIBGL_ALWAYS_SOFTWARE=1
check capture 0 '' -- "$host" --root "$tmp/empty" --writable "$tmp/w" --frames 3 --capture "$tmp/frames"
if ! python3 - "$tmp/frames" <<'PY'
import os, struct, sys, zlib
folder = sys.argv[1]
names = sorted(os.listdir(folder))
assert names == ["frame-%06d.png" % i for i in (1, 2, 3)], names
for name in names:
    data = open(os.path.join(folder, name), "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", name
    at, idat, size = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour = size
    assert (width, height, depth) == (960, 640, 8), size
    channels = {2: 3, 6: 4}[colour]
    raw = zlib.decompress(idat)
    assert len(raw) == height * (1 + width * channels), len(raw)
PY
then
  echo "FAIL capture: the frames do not decode"; failures=$((failures + 1))
else
  echo "ok   capture-decodes"
fi
# Frames that a script runs with Director:tick are captured as well as the host's loop's, by
# the director's frame number.
tick='local d = engine.Director:getInstance() d:runWithScene(engine.Scene:create()) d:tick(1 / 60) d:tick(1 / 60)'
check capture-script-ticks 0 '' -- "$host" --root "$tmp/empty" --writable "$tmp/w" --frames 1 \
  --command-line "$tick" --capture "$tmp/ticks"
names=$(cd "$tmp/ticks" 2>/dev/null && echo *)
if [[ "$names" == "frame-000001.png frame-000002.png frame-000003.png" ]]; then
  echo "ok   capture-script-ticks-named"
else
  echo "FAIL capture-script-ticks-named: $names"; failures=$((failures + 1))
fi
# A frame that cannot be written inside a script's tick (the folder has become a file) ends the
# director: that frame finishes, no later one runs, and the host exits with 1.
gone="$tick os.execute('rm -rf \"$tmp/gone\" && touch \"$tmp/gone\"') print('ticked', d:tick(1 / 60), d:tick(1 / 60))"
check capture-unwritable 1 'ticked[[:space:]]+true[[:space:]]+false' -- "$host" --root "$tmp/empty" --writable "$tmp/w" \
  --command-line "$gone" --capture "$tmp/gone"
# Without an EGL driver: one log line, and --capture is refused.
check capture-no-context 1 'needs an OpenGL ES context' -- env __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent \
  "$host" --root "$tmp/empty" --writable "$tmp/w" --frames 3 --capture "$tmp/none"
check no-context-frames 0 'no OpenGL ES context' -- env __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent \
  "$host" --root "$tmp/empty" --writable "$tmp/w" --frames 3
echo "$((19 - failures)) passed, $failures failed"
[[ $failures -eq 0 ]]

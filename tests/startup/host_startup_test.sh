#!/usr/bin/env bash
# Start-up through the real host: the enciphered first script under a key set through
# VELMOR_SCRIPT_KEY, exit status 2 for a start script that does not compile, start.lua without
# start.bin, and the unpack road with the fixture application package.
set -u
host=$1
encipher=$2
fixtures=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
passed=0
fail() { echo "FAIL $1"; echo "$2" | tail -20; failures=$((failures + 1)); }
key='K3y-for-the-start-up-test-0123456789-abcdefghijklmnopqrst'  # 57 printable characters

# 1. start.bin enciphered with the configured key runs; start.lua is not used.
mkdir -p "$tmp/r1/scripts"
printf 'print("start.bin ran")\nengine.Director:getInstance():endDirector()\n' > "$tmp/r1/src.lua"
VELMOR_SCRIPT_KEY=$key "$encipher" "$tmp/r1/src.lua" "$tmp/r1/scripts/start.bin"
echo 'print("start.lua ran")' > "$tmp/r1/scripts/start.lua"
size=$(stat -c %s "$tmp/r1/src.lua")
out=$(VELMOR_SCRIPT_KEY=$key timeout 60 "$host" --root "$tmp/r1" --writable "$tmp/w1" 2>&1); rc=$?
if [[ $rc -ne 0 ]] || ! grep -qx "\[LUA LOG\] start.bin size=$size" <<<"$out" ||
   grep -q "malformed" <<<"$out" ||
   ! grep -q "start.bin ran" <<<"$out" || grep -q "start.lua ran" <<<"$out" ||
   grep -q -- "$key" <<<"$out"; then
  fail "keyed start.bin (rc $rc)" "$out"
else passed=$((passed + 1)); echo "ok   keyed start.bin"; fi
# The same file under another key does not decipher to Lua.
out=$(VELMOR_SCRIPT_KEY=${key/K/Q} timeout 60 "$host" --root "$tmp/r1" --writable "$tmp/w1" --frames 2 2>&1); rc=$?
if [[ $rc -ne 2 ]] || grep -q "start.bin ran" <<<"$out"; then fail "wrong key (rc $rc)" "$out"
else passed=$((passed + 1)); echo "ok   wrong key"; fi

# 2. A start.bin that does not compile: "[LUA ERROR]3" with the compiler's message, then
#    "[LUA ERROR]2", exit status 2, start.lua not run.
mkdir -p "$tmp/r2/scripts"
printf 'this is ( not lua\n' > "$tmp/r2/src.lua"
VELMOR_SCRIPT_KEY=$key "$encipher" "$tmp/r2/src.lua" "$tmp/r2/scripts/start.bin"
echo 'print("start.lua ran")' > "$tmp/r2/scripts/start.lua"
out=$(VELMOR_SCRIPT_KEY=$key timeout 60 "$host" --root "$tmp/r2" --writable "$tmp/w2" --frames 5 2>&1); rc=$?
e3=$(grep -n '^\[LUA ERROR\]3 \[string "this is ( not lua' <<<"$out" | head -1 | cut -d: -f1)
e2=$(grep -n '^\[LUA ERROR\]2 ' <<<"$out" | head -1 | cut -d: -f1)
if [[ $rc -ne 2 || -z "$e3" || -z "$e2" ]] || (( e2 < e3 )) || grep -q "start.lua ran" <<<"$out"; then
  fail "start.bin that does not compile (rc $rc)" "$out"
else passed=$((passed + 1)); echo "ok   start.bin that does not compile"; fi

# 3. Without start.bin, start.lua runs.
mkdir -p "$tmp/r3/scripts"
printf 'print("start.lua ran")\nengine.Director:getInstance():endDirector()\n' > "$tmp/r3/scripts/start.lua"
out=$(timeout 60 "$host" --root "$tmp/r3" --writable "$tmp/w3" 2>&1); rc=$?
if [[ $rc -ne 0 ]] || ! grep -q "start.lua ran" <<<"$out" || grep -q "start.bin size" <<<"$out"; then
  fail "start.lua without start.bin (rc $rc)" "$out"
else passed=$((passed + 1)); echo "ok   start.lua without start.bin"; fi

# 4. Unpack road: the package says 1.10.0, the update folder 1.9.9.
mkdir -p "$tmp/r4/data" "$tmp/r4/scripts" "$tmp/w4/update/data"
printf '1.10.0' > "$tmp/r4/data/version.txt"
echo 'print("packaged start.lua ran")' > "$tmp/r4/scripts/start.lua"
printf '1.9.9' > "$tmp/w4/update/data/version.txt"
out=$(timeout 60 "$host" --root "$tmp/r4" --writable "$tmp/w4" --package "$fixtures/package.apk" --realtime --seconds 3 2>&1); rc=$?
if [[ $rc -ne 0 ]] || ! grep -q "from the unpacked package" <<<"$out" ||
   grep -q "packaged start.lua ran" <<<"$out" || [[ "$(cat "$tmp/w4/update/data/version.txt")" != 1.10.0 ]] ||
   [[ -e "$tmp/w4/update/bgm" ]] || ! grep -q "end uncompressing" <<<"$out"; then
  fail "unpack road (rc $rc)" "$out"
else passed=$((passed + 1)); echo "ok   unpack road"; fi
# Next start: equal versions, no unpack, the updated script still wins.
out=$(timeout 60 "$host" --root "$tmp/r4" --writable "$tmp/w4" --package "$fixtures/package.apk" --frames 3 2>&1); rc=$?
if [[ $rc -ne 0 ]] || grep -q "start uncompressing" <<<"$out" || ! grep -q "from the unpacked package" <<<"$out"; then
  fail "second start (rc $rc)" "$out"
else passed=$((passed + 1)); echo "ok   second start"; fi

# 5. Unpack road whose first script then fails: exit status 2 once it has failed.
mkdir -p "$tmp/w5/update/data" "$tmp/w5/update/scripts"
printf '1.9.9' > "$tmp/w5/update/data/version.txt"
VELMOR_SCRIPT_KEY=$key "$encipher" "$tmp/r2/src.lua" "$tmp/w5/update/scripts/start.bin"
out=$(VELMOR_SCRIPT_KEY=$key timeout 60 "$host" --root "$tmp/r4" --writable "$tmp/w5" --package "$fixtures/package.apk" --realtime --seconds 20 2>&1); rc=$?
if [[ $rc -ne 2 ]] || ! grep -q "end uncompressing" <<<"$out" || ! grep -q '^\[LUA ERROR\]2 ' <<<"$out"; then
  fail "unpack road, failing first script (rc $rc)" "$out"
else passed=$((passed + 1)); echo "ok   unpack road, failing first script"; fi

echo "$passed passed, $failures failed"
[[ $failures -eq 0 ]]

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
check demo-ends 0 'velmor demo' -- "$host" --root "$demo" --writable "$tmp/w"
check seconds 0 '' -- "$host" --root "$tmp/empty" --writable "$tmp/w" --seconds 0.5
check bad-frames 1 'frames' -- "$host" --frames many
check unknown 1 'unknown option' -- "$host" --no-such-option
check both-limits 1 'not both' -- "$host" --frames 1 --seconds 1
[[ -d "$tmp/w" ]] || { echo "FAIL writable path not created"; failures=$((failures + 1)); }
echo "$((6 - failures)) passed, $failures failed"
[[ $failures -eq 0 ]]

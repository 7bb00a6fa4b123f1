#!/usr/bin/env bash
# demo_test.sh CASE HOST DEMO CHECKER: plays the demo's battles in the host and checks them.
#   battles  30-turn battles of both kinds: exit 0, a winner each, the JSON files read back
#   seed     the same --seed twice gives the same log and JSON; another seed another battle
#   full     battles of both kinds that last their 100 turns (fighters that cannot fall, in a
#            copy of the demo) end normally (the sanitized build checks for leaks)
#   failing  a script that fails (an unknown battle kind) makes the host exit with 2
#   capture  short battles of both kinds captured on Mesa's rasteriser: the frames show what the
#            JSON files record (check_frames.py), and the engine log names no picture or file
#            it could not read
#   damaged  game data that cannot be read ends the start script (exit 2) before any battle
#   draw     battles of no turn are draws, in the log and the JSON files
set -u
case=$1 host=$2 demo=$3 checker=$4
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL $case: $*"; exit 1; }

play() {  # play NAME SEED CHUNK: runs the demo into $tmp/NAME (log NAME.log), returns its status
  # The frames run undrawn (no EGL driver), as on a machine without one: what is checked here is
  # the battle, and drawing every frame of long battles would only take time; the capture case
  # draws its battles and checks the frames.
  local name=$1 seed=$2 chunk=$3
  __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent timeout 240 "$host" --root "$demo" --writable "$tmp/$name" \
    --seed "$seed" --command-line "$chunk" >"$tmp/$name.log" 2>"$tmp/$name.err"
}

case $case in
  battles)
    play a 7 'demo_turns = 30' || { tail -20 "$tmp/a.err"; fail "exit status $?"; }
    [[ $(grep -c '^winner: ' "$tmp/a.log") -eq 2 ]] || { cat "$tmp/a.log"; fail "not two winners"; }
    python3 "$checker" 30 "$tmp/a/battles/1-pvp.json" "$tmp/a/battles/2-pve.json" || fail "the JSON files"
    # the scripted players without the solver and the computer players (demo_ai = 0)
    play b 7 'demo_turns = 30 demo_ai = 0' || fail "demo_ai = 0: exit status $?"
    python3 "$checker" 30 "$tmp/b/battles/1-pvp.json" "$tmp/b/battles/2-pve.json" || fail "the demo_ai = 0 JSON files"
    grep -q ': computer, ' "$tmp/b.log" && fail "demo_ai = 0 still has computer players"
    grep -q '(solver)' "$tmp/b.log" && fail "demo_ai = 0 still asks the aim solver"
    ;;
  seed)
    play a 7 '' || fail "first run: exit status $?"
    play b 7 '' || fail "second run: exit status $?"
    cmp "$tmp/a.log" "$tmp/b.log" || fail "the logs of two runs with --seed 7 differ"
    diff -r "$tmp/a/battles" "$tmp/b/battles" >/dev/null || fail "the JSON files of two runs with --seed 7 differ"
    grep -q 'chosen natively' "$tmp/a.log" || fail "no computer player or monster played"
    play c 8 '' || fail "--seed 8: exit status $?"
    cmp -s "$tmp/a.log" "$tmp/c.log" && fail "--seed 8 plays the same battle as --seed 7"
    ;;
  full)
    cp -r "$demo" "$tmp/tough"
    sed -i -E 's/blood = [0-9]+,/blood = 100000000,/' "$tmp/tough/scripts/battle/Fighters.lua"
    demo=$tmp/tough
    play a 7 'demo_turns = 100' || { tail -40 "$tmp/a.err"; fail "exit status $?"; }
    [[ $(grep -c '^winner: .* after 100 turns' "$tmp/a.log") -eq 2 ]] || { grep winner "$tmp/a.log"; fail "not two 100-turn battles"; }
    python3 "$checker" 100 "$tmp/a/battles/1-pvp.json" "$tmp/a/battles/2-pve.json" || fail "the JSON files"
    ;;
  failing)
    play a 7 'demo_battles = "pvp,siege"'
    status=$?
    [[ $status -eq 2 ]] || fail "exit status $status, expected 2"
    grep -q "unknown battle kind 'siege'" "$tmp/a.err" || fail "the error is not logged"
    ;;
  capture)
    export LIBGL_ALWAYS_SOFTWARE=1
    timeout 240 "$host" --root "$demo" --writable "$tmp/a" --seed 7 --command-line 'demo_turns = 3' \
      --capture "$tmp/frames" >"$tmp/a.log" 2>"$tmp/a.err" || { tail -20 "$tmp/a.err"; fail "exit status $?"; }
    python3 "$checker" 3 "$tmp/a/battles/1-pvp.json" "$tmp/a/battles/2-pve.json" || fail "the JSON files"
    python3 "$here/check_frames.py" "$tmp/frames" "$tmp/a/battles/1-pvp.json" "$tmp/a/battles/2-pve.json" ||
      fail "the frames"
    # what the battle layer and the demo load is all there (a first run has no update folder)
    missing=$(grep -Ei 'cannot (read|load)|not found|no "frames"|rootElement==NULL|资源缺少' "$tmp/a.err" |
              grep -v '/update/data/version.txt')
    [[ -z "$missing" ]] || { echo "$missing" | sort | uniq -c | head -20; fail "pictures or files missing"; }
    ;;
  damaged)
    cp -r "$demo" "$tmp/damaged"
    python3 -c 'import sys; open(sys.argv[1], "wb").write(b"damaged game data " * 400)' "$tmp/damaged/data/gamedata.bin"
    demo=$tmp/damaged
    play a 7 'demo_turns = 3'
    status=$?
    [[ $status -eq 2 ]] || { tail -5 "$tmp/a.log"; fail "exit status $status, expected 2"; }
    grep -q 'gamedata.bin cannot be read' "$tmp/a.err" || { tail -5 "$tmp/a.err"; fail "no clear message"; }
    grep -q '^turn ' "$tmp/a.log" && fail "turns were played on damaged game data"
    [[ -e "$tmp/a/battles" ]] && fail "battle files were written"
    ;;
  draw)
    play a 7 'demo_turns = 0' || { tail -20 "$tmp/a.err"; fail "exit status $?"; }
    [[ $(grep -c '^draw: equal shares of blood left after 0 turns$' "$tmp/a.log") -eq 2 ]] ||
      { cat "$tmp/a.log"; fail "not two draws"; }
    grep -q '^winner: ' "$tmp/a.log" && fail "a winner after 0 turns"
    python3 - "$tmp/a/battles/1-pvp.json" "$tmp/a/battles/2-pve.json" <<'PY' || fail "the JSON files"
import json, sys
for path in sys.argv[1:]:
    battle = json.load(open(path))
    assert battle["draw"] is True and battle["winner"] is None and battle["turns"] == [], (path, battle["winner"])
PY
    ;;
  *) fail "unknown case" ;;
esac
echo "ok   demo.$case"

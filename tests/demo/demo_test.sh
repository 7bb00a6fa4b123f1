#!/usr/bin/env bash
# demo_test.sh CASE HOST DEMO CHECKER: plays the demo's battles in the host and checks them.
#   battles  30-turn battles of both kinds: exit 0, a winner each, the JSON files read back
#   seed     the same --seed twice gives the same log and JSON; another seed another battle
#   full     battles of both kinds that last their 100 turns (fighters that cannot fall, in a
#            copy of the demo) end normally (the sanitized build checks for leaks)
#   failing  a script that fails (an unknown battle kind) makes the host exit with 2
set -u
case=$1 host=$2 demo=$3 checker=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL $case: $*"; exit 1; }

play() {  # play NAME SEED CHUNK: runs the demo into $tmp/NAME (log NAME.log), returns its status
  local name=$1 seed=$2 chunk=$3
  timeout 240 "$host" --root "$demo" --writable "$tmp/$name" --seed "$seed" --command-line "$chunk" \
    >"$tmp/$name.log" 2>"$tmp/$name.err"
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
  *) fail "unknown case" ;;
esac
echo "ok   demo.$case"

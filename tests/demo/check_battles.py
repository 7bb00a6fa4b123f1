#!/usr/bin/env python3
"""check_battles.py TURNS FILE...: reads the demo's battle JSON files back and checks them:
they parse; at most TURNS turns; stamps never decrease within a turn; every explosion point is
empty after its dig; a death follows blood 0; the winner's side has a living fighter (no winner
in a draw); a turn
with a timeline was replayed by the battle layer, which passed the token itself (1.5 s after a
shot, 2.0 s after a monster turn at the least, within the demo's bound of frames)."""
import json
import sys

STEP = 1 / 60
MAX_FRAMES = 3600
# the least replay of a delivered line: the token's delay after its end
LEAST_REPLAY = {"TIMELINE": 1.5, "AI_TIMELINE": 1.5, "NPC_TIMELINE": 2.0}


def check(path, turns_at_most):
    problems = []
    with open(path) as f:
        battle = json.load(f)
    fighters = {f["id"]: f for f in battle["fighters"]}
    if not battle["turns"]:
        problems.append("no turns")
    if len(battle["turns"]) > turns_at_most:
        problems.append("%d turns, at most %d asked" % (len(battle["turns"]), turns_at_most))
    deaths = 0
    explosions = 0
    for turn in battle["turns"]:
        if turn["fighter"] not in fighters:
            problems.append("turn %d: unknown fighter %s" % (turn["turn"], turn["fighter"]))
        frames = [e["frame"] for e in turn["events"]]
        if any(b < a for a, b in zip(frames, frames[1:])):
            problems.append("turn %d: stamps decrease: %s" % (turn["turn"], frames))
        blood = {}
        for e in turn["events"]:
            if e["type"] == "explosion":
                explosions += 1
                if not e["empty"]:
                    problems.append("turn %d: (%s, %s) not empty after the dig" % (turn["turn"], e["x"], e["y"]))
            elif e["type"] == "hit":
                blood[e["target"]] = e["blood"]
            elif e["type"] == "blood":
                blood[e["id"]] = e["after"]
            elif e["type"] == "death":
                deaths += 1
                if e["blood"] != 0 or blood.get(e["id"], 0) != 0:
                    problems.append("turn %d: fighter %d dies with blood %s (last seen %s)"
                                    % (turn["turn"], e["id"], e["blood"], blood.get(e["id"])))
        lines = [e["name"] for e in turn["events"] if e["type"] == "message" and e["name"] in LEAST_REPLAY]
        if lines:
            least = max(LEAST_REPLAY[name] for name in lines)
            if not least / STEP - 1 <= turn["frames"] < MAX_FRAMES:
                problems.append("turn %d: %s replayed in %d frames" % (turn["turn"], lines, turn["frames"]))
            if not turn["reports"].get("gamemap.addMessage"):
                problems.append("turn %d: the layer acted nothing out" % turn["turn"])
        if turn["fighter"] in fighters and fighters[turn["fighter"]]["kind"] == "scripted":
            if turn["angle"] is None or turn["power"] is None:
                problems.append("turn %d: a scripted shot without angle and power" % turn["turn"])
    dead = sum(1 for f in fighters.values() if not f["living"])
    if dead != deaths:
        problems.append("%d fighters dead, %d deaths seen" % (dead, deaths))
    if explosions == 0:
        problems.append("no explosion")
    if battle["draw"]:
        if battle["winner"] is not None:
            problems.append("a draw with the winner %s" % battle["winner"])
    else:
        winners = [f for f in fighters.values() if f["team"] == battle["winner"] and f["living"]]
        if not winners:
            problems.append("the winning side %s has no living fighter" % battle["winner"])
    for f in fighters.values():
        if f["living"] != (f["bloodLeft"] > 0):
            problems.append("fighter %d: living %s with blood %d" % (f["id"], f["living"], f["bloodLeft"]))
    return problems


def main():
    turns_at_most = int(sys.argv[1])
    failed = False
    for path in sys.argv[2:]:
        problems = check(path, turns_at_most)
        for p in problems:
            print("%s: %s" % (path, p))
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

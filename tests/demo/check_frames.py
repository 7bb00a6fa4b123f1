#!/usr/bin/env python3
"""check_frames.py FRAMES FILE...: checks the frames the host captured of the demo's battles
against what their JSON files record (views, the shell's flight, explosions and blood numbers).

Each frame is the 960 x 640 screen; a world point (x, y) is drawn at (x - view x, y - view y),
y up, with the view in force at that frame (the turn's "views": from which frame on). Probes
look for a colour within a few pixels of the point they expect it at:
- frames: one PNG per frame the turns ran, numbered from each turn's first frame on;
- the fighter whose turn it is stands at its place on the turn's first frame (its cloth, or the
  monster's body, just above its feet);
- the shell is drawn within a few pixels of each recorded step of its flight that is on screen,
  and the camera keeps most of those steps on screen;
- at an explosion with a crater, the ground under the explosion point is terrain on the frame
  before the explosion is shown and sky on the turn's last frame;
- each blood number is drawn, red, where it was put on the frame it was shown."""
import json
import os
import struct
import sys
import zlib

SCREEN_W, SCREEN_H = 960, 640
SKY = (110, 170, 230)
TERRAIN = [(120, 85, 45), (70, 150, 50)]  # ground, grass
RED_NUMBER = (235, 35, 35)
SHELLS = [(255, 40, 200), (255, 230, 0), (0, 235, 255), (255, 130, 0), (170, 255, 40), (200, 0, 255),
          (255, 255, 255), (255, 0, 90)]
CLOTH = {0: (40, 90, 235), 1: (150, 40, 200)}
MONSTERS = {"Crawler": (60, 210, 60), "Brute": (230, 220, 40), "Spitter": (0, 200, 200)}
# where the body shows above a fighter's point: the avatar's cloth, the monster's middle
BODY_LIFT = {"player": 38, "monster": 38}
TOLERANCE = 40


def decode(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is no PNG file" % path)
    at, idat = 8, []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    if (width, height, depth) != (SCREEN_W, SCREEN_H, 8) or colour not in (2, 6):
        raise ValueError("%s: %dx%d depth %d colour %d" % (path, width, height, depth, colour))
    bpp = {2: 3, 6: 4}[colour]
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        f = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if f == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif f == 2:
            line = bytearray(map(lambda a, b: (a + b) & 255, line, prev))
        elif f == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b, c = prev[i], (prev[i - bpp] if i >= bpp else 0)
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return bpp, rows


class Frames:
    def __init__(self, folder):
        self.folder = folder
        self.cache = {}

    def path(self, n):
        return os.path.join(self.folder, "frame-%06d.png" % n)

    def pixels(self, n):
        if n not in self.cache:
            if len(self.cache) > 8:
                self.cache.clear()
            self.cache[n] = decode(self.path(n))
        return self.cache[n]

    def find(self, n, sx, sy, colours, radius):
        """Whether a pixel within radius of screen point (sx, sy) (y up) has one of the colours."""
        bpp, rows = self.pixels(n)
        cx, cy = int(round(sx)), SCREEN_H - 1 - int(round(sy))
        for row in range(max(0, cy - radius), min(SCREEN_H, cy + radius + 1)):
            line = rows[row]
            for column in range(max(0, cx - radius), min(SCREEN_W, cx + radius + 1)):
                p = line[column * bpp:column * bpp + 3]
                for c in colours:
                    if abs(p[0] - c[0]) <= TOLERANCE and abs(p[1] - c[1]) <= TOLERANCE and abs(p[2] - c[2]) <= TOLERANCE:
                        return True
        return False


def on_screen(sx, sy, margin):
    return margin <= sx < SCREEN_W - margin and margin <= sy < SCREEN_H - margin


def view_at(views, frame):
    current = None
    for v in views:
        if v[0] <= frame:
            current = v
    return current


def check_battle(battle, frames, problems, tally):
    fighters = {f["id"]: f for f in battle["fighters"]}
    views = []  # the views of the whole battle: a turn keeps the last one of the turns before it
    for turn in battle["turns"]:
        name = "battle %d turn %d" % (battle["battle"], turn["turn"])
        views.extend(turn["views"])
        first, count = turn["firstFrame"], turn["frames"]
        if count == 0:
            continue
        last = first + count - 1
        for n in (first, last):
            if not os.path.exists(frames.path(n)):
                problems.append("%s: no frame %d" % (name, n))
                return
        # the fighter whose turn it is, at its place
        f = fighters[turn["fighter"]]
        player = f["kind"] in ("scripted", "computer")
        colour = CLOTH[f["team"]] if player else MONSTERS[f["name"]]
        view = view_at(views, first)
        sx, sy = turn["x"] - view[1], turn["y"] + BODY_LIFT["player" if player else "monster"] - view[2]
        if not on_screen(sx, sy, 0):
            problems.append("%s: %s at (%s, %s) is off the screen (view %s)" % (name, f["name"], turn["x"], turn["y"], view))
        elif not frames.find(first, sx, sy, [colour], 8):
            problems.append("%s: %s is not drawn at (%s, %s) on frame %d" % (name, f["name"], turn["x"], turn["y"], first))
        tally["fighters"] += 1
        # the shell along its flight (the last step recorded for each frame)
        steps = {}
        for frame, x, y in turn["flight"]:
            steps[frame] = (x, y)
        shown = 0
        for frame in sorted(steps)[::3]:
            x, y = steps[frame]
            view = view_at(views, frame)
            sx, sy = x - view[1], y - view[2]
            if not on_screen(sx, sy, 12):
                continue
            shown += 1
            tally["shells"] += 1
            if not frames.find(frame, sx, sy, SHELLS, 5):
                problems.append("%s: no shell near (%s, %s) on frame %d" % (name, x, y, frame))
        if steps and shown < 0.6 * len(sorted(steps)[::3]):
            problems.append("%s: the shell is on screen on %d of %d probed steps" % (name, shown, len(sorted(steps)[::3])))
        # craters and blood numbers
        for blast in turn["blasts"]:
            if blast["shown"] is None:
                continue
            if blast["crater"] is not None:
                x, y = blast["x"], blast["y"] - 8
                before, after = blast["shown"] - 1, last
                vb, va = view_at(views, before), view_at(views, after)
                pb, pa = (x - vb[1], y - vb[2]), (x - va[1], y - va[2])
                if before >= first and on_screen(pb[0], pb[1], 4) and on_screen(pa[0], pa[1], 4) and \
                        frames.find(before, pb[0], pb[1], TERRAIN, 1):
                    tally["craters"] += 1
                    if not frames.find(after, pa[0], pa[1], [SKY], 1):
                        problems.append("%s: no crater at (%s, %s) on frame %d" % (name, blast["x"], blast["y"], after))
            for number in blast["numbers"]:
                frame = number["frame"]
                view = view_at(views, frame)
                sx, sy = number["x"] - view[1], number["y"] - view[2]
                if not on_screen(sx, sy, 14):
                    continue
                tally["numbers"] += 1
                if not frames.find(frame, sx, sy, [RED_NUMBER], 10):
                    problems.append("%s: no blood number %d at (%s, %s) on frame %d"
                                    % (name, number["value"], number["x"], number["y"], frame))


def main():
    folder = sys.argv[1]
    frames = Frames(folder)
    problems = []
    tally = {"fighters": 0, "shells": 0, "craters": 0, "numbers": 0}
    expected = []
    for path in sys.argv[2:]:
        with open(path) as f:
            battle = json.load(f)
        for turn in battle["turns"]:
            expected.extend(range(turn["firstFrame"], turn["firstFrame"] + turn["frames"]))
        check_battle(battle, frames, problems, tally)
    written = sorted(os.listdir(folder))
    wanted = ["frame-%06d.png" % n for n in sorted(expected)]
    if written != wanted:
        problems.append("%d frames written, %d run by the turns (first differences: %s)"
                        % (len(written), len(wanted), sorted(set(written) ^ set(wanted))[:5]))
    for what, n in tally.items():
        if n == 0:
            problems.append("nothing probed for %s" % what)
    for p in problems:
        print(p)
    print("probed: %s" % ", ".join("%d %s" % (n, what) for what, n in tally.items()))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

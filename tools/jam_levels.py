#!/usr/bin/env python3
"""Writes data/levels/parking_jam.json: three hand-made teaching lots, then lots placed at random and
kept only when every car can be taken out by straight exits (a car leaves when its lane to the edge
is clear) with the chain of "this car must leave first" inside the level's depth band.

    tools/jam_levels.py > data/levels/parking_jam.json
"""
import json
import random
import sys

TOTAL, NEXT = 40, 10


def cells(car):
    x, z, n, ax = car["x"], car["z"], car["length"], car["axis"]
    return [(x + i, z) if ax == "x" else (x, z + i) for i in range(n)]


def can_exit(lv, cars, i):
    c = cars[i]
    taken = {p for j, o in enumerate(cars) if j != i for p in cells(o)} | {(h["x"], h["z"]) for h in lv["hurdles"]}
    cs = cells(c)
    ways = []
    if c["axis"] == "x":
        ways.append([(x, c["z"]) for x in range(cs[-1][0] + 1, lv["cols"])])
        ways.append([(x, c["z"]) for x in range(0, cs[0][0])])
    else:
        ways.append([(c["x"], z) for z in range(cs[-1][1] + 1, lv["rows"])])
        ways.append([(c["x"], z) for z in range(0, cs[0][1])])
    return any(all(p not in taken for p in w) for w in ways)


def depth(lv):
    """Rounds of exits needed (every car that can leave leaves each round); None when stuck."""
    cars = list(lv["cars"])
    rounds = 0
    while cars:
        out = [i for i in range(len(cars)) if can_exit(lv, cars, i)]
        if not out:
            return None
        cars = [c for i, c in enumerate(cars) if i not in out]
        rounds += 1
    return rounds


def boxed(lv, c):
    ahead = behind = True
    for h in lv["hurdles"]:
        if c["axis"] == "x" and h["z"] == c["z"]:
            if h["x"] > c["x"]: ahead = False
            else: behind = False
        if c["axis"] == "z" and h["x"] == c["x"]:
            if h["z"] > c["z"]: ahead = False
            else: behind = False
    return not ahead and not behind


def random_level(rng, cols, rows, ncars, nhurdles):
    lv = {"cols": cols, "rows": rows, "speed": 16, "cars": [], "hurdles": []}
    taken = set()
    for _ in range(nhurdles):
        p = (rng.randrange(cols), rng.randrange(rows))
        if p not in taken:
            taken.add(p)
            lv["hurdles"].append({"x": p[0], "z": p[1]})
    tries = 0
    while len(lv["cars"]) < ncars and tries < 400:
        tries += 1
        ax = rng.choice("xz")
        n = rng.choice([2, 2, 2, 3])
        x = rng.randrange(cols - (n - 1 if ax == "x" else 0))
        z = rng.randrange(rows - (n - 1 if ax == "z" else 0))
        car = {"x": x, "z": z, "length": n, "axis": ax}
        cs = cells(car)
        if any(p in taken for p in cs) or boxed(lv, car):
            continue
        taken.update(cs)
        lv["cars"].append(car)
    return lv if len(lv["cars"]) == ncars else None


def teaching():
    car = lambda x, z, n, ax: {"x": x, "z": z, "length": n, "axis": ax}
    return [
        # One car in the way: the red car can only go right, once the blue one has left.
        {"cols": 4, "rows": 5, "speed": 14, "hurdles": [{"x": 0, "z": 2}],
         "cars": [car(1, 2, 2, "x"), car(3, 1, 2, "z"), car(0, 0, 2, "x"), car(1, 4, 2, "x")]},
        # A car that can only leave backwards: a planter closes the way ahead.
        {"cols": 4, "rows": 5, "speed": 14, "hurdles": [{"x": 1, "z": 4}],
         "cars": [car(1, 1, 3, "z"), car(0, 0, 2, "x"), car(2, 2, 2, "z"), car(3, 0, 2, "z"), car(2, 4, 2, "x")]},
        # A chain of three: each car waits for the one before.
        {"cols": 5, "rows": 5, "speed": 14, "hurdles": [{"x": 0, "z": 2}, {"x": 3, "z": 0}],
         "cars": [car(1, 2, 2, "x"), car(3, 1, 2, "z"), car(2, 3, 3, "x"), car(0, 0, 2, "z"), car(1, 0, 2, "x")]},
    ]


def main():
    rng = random.Random(17)
    levels = teaching()
    for lv in levels:
        assert depth(lv) is not None, lv
    while len(levels) < TOTAL:
        k = len(levels)  # 3..39
        t = (k - 3) / (TOTAL - 4)
        cols = 4 + round(2 * t)
        rows = 5 + round(3 * t)
        ncars = 5 + round(13 * t) + rng.choice([0, 1])
        ncars = min(ncars, cols * rows // 2 - 1)
        nh = 0 if k < 7 else rng.choice([1, 2, 2, 3])
        want = 2 + round(3 * t)
        best = None
        for _ in range(3000):
            lv = random_level(rng, cols, rows, ncars, nh)
            if not lv:
                continue
            d = depth(lv)
            if d is not None and d >= want:
                best = lv
                break
        if best is None:
            continue
        best["speed"] = 16 + round(4 * t)
        levels.append(best)
    out = {"totalLevels": TOTAL, "nextLevel": NEXT, "levels": levels}
    sys.stdout.write("{\n")
    sys.stdout.write('  "totalLevels": %d,\n  "nextLevel": %d,\n  "levels": [\n' % (TOTAL, NEXT))
    rows = []
    for lv in levels:
        rows.append("    " + json.dumps(lv, separators=(", ", ": ")))
    sys.stdout.write(",\n".join(rows))
    sys.stdout.write("\n  ]\n}\n")
    for i, lv in enumerate(levels):
        print("level %d: %dx%d, %d cars, %d obstacles, depth %d" % (i + 1, lv["cols"], lv["rows"], len(lv["cars"]), len(lv["hurdles"]), depth(lv)), file=sys.stderr)


if __name__ == "__main__":
    main()

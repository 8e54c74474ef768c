#!/usr/bin/env python3
"""Writes data/levels/offroad.json: the twenty offroad levels.

Levels L and L + 10 share a slot of the countdown's time list (90, 120, 120, 150, 150, 150, 180,
180, 210, 240 s) and a course; L + 10 is the harder version. Each level is a track laid through a
square of heightfield ground with its obstacles; the ground square is fitted around the track.
"""
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "levels", "offroad.json")


def r1(v):
    return round(v, 2)


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


def lerp(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]


def track_height(track, z_or_point):
    """Height of the track's nearest point to (x, z)."""
    x, z = z_or_point
    best, y = 1e9, 0
    for a, b in zip(track, track[1:]):
        abx, abz = b[0] - a[0], b[2] - a[2]
        l2 = abx * abx + abz * abz
        t = max(0, min(1, ((x - a[0]) * abx + (z - a[2]) * abz) / l2)) if l2 else 0
        px, pz = a[0] + abx * t, a[2] + abz * t
        d = math.hypot(px - x, pz - z)
        if d < best:
            best, y = d, a[1] + (b[1] - a[1]) * t
    return y


def point_at(track, dist):
    """The point `dist` metres along the track and the heading there."""
    for a, b in zip(track, track[1:]):
        seg = math.hypot(b[0] - a[0], b[2] - a[2])
        if dist <= seg:
            return lerp(a, b, dist / seg), heading(a, b)
        dist -= seg
    return list(track[-1]), heading(track[-2], track[-1])


def length(track):
    return sum(math.hypot(b[0] - a[0], b[2] - a[2]) for a, b in zip(track, track[1:]))


def side(p, yaw, off):
    """A point `off` metres to the right of `p` facing `yaw`."""
    y = math.radians(yaw)
    return [p[0] + math.cos(y) * off, p[1], p[2] - math.sin(y) * off]


class Level:
    def __init__(self, index, name, track, width=14, roughness=0.8, seed=None, cell=2.0, base=None):
        self.index = index
        self.name = name
        self.track = [[r1(c) for c in p] for p in track]
        self.width = width
        self.roughness = roughness
        self.seed = seed if seed is not None else index * 7 + 3
        self.cell = cell
        self.base = base if base is not None else min(p[1] for p in track)
        self.hills, self.dips = [], []
        self.water, self.mud, self.ravines, self.fords = [], [], [], []
        self.roads, self.props = [], []
        self.route = None
        self.rng = random.Random(self.seed)
        a, b = track[0], track[1]
        self.start = {"pos": [r1(a[0] + (b[0] - a[0]) * 0.1), 0, r1(a[2] + (b[2] - a[2]) * 0.1)], "yaw": r1(heading(a, b))}
        g = track[-2], track[-1]
        self.goal = {"pos": [r1(g[1][0]), 0, r1(g[1][2])], "yaw": r1(heading(*g))}

    def prop(self, kind, p, yaw=0.0, lift=0.0):
        self.props.append({"type": kind, "pos": [r1(p[0]), r1(lift), r1(p[2])], "yaw": r1(yaw)})

    def box(self, where, center, size):
        where.append({"pos": [r1(c) for c in center], "size": [r1(s) for s in size]})

    def arrows(self, every=60, first=30):
        """Guide arrows on the outside of the track, facing back along it."""
        d, total = first, length(self.track) - 25
        while d < total:
            p, yaw = point_at(self.track, d)
            q = side(p, yaw, self.width * 0.5 + 2.5)
            self.prop("arrow", q, yaw + 180 - 90)
            d += every

    def rocks(self, count, off_min=None, off_max=None, kind="rock", start=15, end=None, both=True):
        """Rocks along the sides of the track, outside it."""
        off_min = off_min if off_min is not None else self.width * 0.5 + 2
        off_max = off_max if off_max is not None else self.width * 0.5 + 14
        total = end if end is not None else length(self.track) - 12
        for i in range(count):
            d = start + (total - start) * (i + self.rng.random() * 0.8) / count
            p, yaw = point_at(self.track, d)
            s = 1 if (not both or self.rng.random() < 0.5) else -1
            self.prop(kind, side(p, yaw, s * (off_min + self.rng.random() * (off_max - off_min))), self.rng.random() * 360)

    def creek(self, along, width, where="water", depth=3.0, ford=0.0):
        """A creek across the track `along` metres from the start, `width` metres wide, running
        across the whole ground (a ford of `ford` metres keeps the track's crossing shallow)."""
        p, yaw = point_at(self.track, along)
        y = track_height(self.track, (p[0], p[2]))
        span = 1000
        rad = math.radians(yaw)
        across = abs(math.cos(rad)) > abs(math.sin(rad))  # the track runs along z: the creek along x
        size = [span, depth, width] if across else [width, depth, span]
        target = getattr(self, where)
        top = y - 0.6
        if ford <= 0:
            self.box(target, [p[0], top - depth * 0.5, p[2]], size)
            return p, yaw, y
        # Water either side of the ford, and the ford itself.
        half = ford * 0.5
        for s in (-1, 1):
            if across:
                c = [p[0] + s * (half + span * 0.25), top - depth * 0.5, p[2]]
                self.box(target, c, [span * 0.5, depth, width])
            else:
                c = [p[0], top - depth * 0.5, p[2] + s * (half + span * 0.25)]
                self.box(target, c, [width, depth, span * 0.5])
        fsize = [ford, 0.7, width + 6] if across else [width + 6, 0.7, ford]
        self.box(self.fords, [p[0], y - 0.25, p[2]], fsize)
        return p, yaw, y

    def to_json(self):
        xs = [p[0] for p in self.track]
        zs = [p[2] for p in self.track]
        size = max(max(xs) - min(xs), max(zs) - min(zs)) + 84
        size = math.ceil(size / 8) * 8
        cell = self.cell if size / self.cell <= 240 else size / 240
        out = {
            "index": self.index,
            "name": self.name,
            "ground": {"center": [r1((max(xs) + min(xs)) / 2), r1((max(zs) + min(zs)) / 2)], "size": size,
                       "cell": r1(cell), "roughness": self.roughness, "seed": self.seed, "base": r1(self.base)},
            "track": self.track,
            "trackWidth": self.width,
            "start": self.start,
            "goal": self.goal,
            "hills": [[r1(v) for v in h] for h in self.hills],
            "dips": [[r1(v) for v in h] for h in self.dips],
            "water": self.water,
            "mud": self.mud,
            "ravines": self.ravines,
            "fords": self.fords,
            "roads": self.roads,
            "props": self.props,
        }
        if self.route:
            out["route"] = [[r1(c) for c in p] for p in self.route]
        return out


# ---------------------------------------------------------------- the courses

def gentle_hills(i, hard):
    t = [[0, 0, -10], [0, 0, 30], [16, 1.5, 70], [12, 3, 110], [-8, 2.5, 150], [-14, 1, 190], [0, 0, 225], [6, 0, 245]]
    L = Level(i, "River Ford" if hard else "Green Hills", t, width=14, roughness=1.1 if hard else 0.8)
    L.hills += [[-45, 60, 30, 9], [50, 110, 32, 11], [-50, 170, 28, 8], [45, 210, 25, 7], [-40, 240, 26, 6]]
    L.arrows(70)
    L.rocks(10 if hard else 6, kind="rock")
    if hard:
        L.creek(150, 10, ford=20)
        L.rocks(5, kind="boulder", off_min=12, off_max=20)
    return L


def rocky_climb(i, hard):
    top = 28 if hard else 18
    t = [[0, 0, -10], [0, 0, 30], [10, top * 0.2, 75], [26, top * 0.5, 125], [20, top * 0.8, 175], [0, top, 215],
         [-12, top, 250]]
    L = Level(i, "Rock Field" if hard else "Rocky Climb", t, width=14 if not hard else 12, roughness=1.0)
    L.hills += [[-10, 240, 45, top], [50, 150, 35, top * 0.7], [-30, 130, 30, top * 0.5]]
    L.arrows(65)
    L.rocks(14, kind="rock")
    L.rocks(6, kind="boulder", off_min=L.width * 0.5 + 4, off_max=L.width * 0.5 + 16)
    if hard:
        # A field of rocks on the track's edges: the line runs down the middle.
        for k in range(8):
            p, yaw = point_at(L.track, 60 + k * 20)
            L.prop("rock", side(p, yaw, (1 if k % 2 else -1) * (L.width * 0.5 - 1.2)), k * 40)
    return L


def log_creek(i, hard):
    t = [[0, 2, -10], [0, 2, 40], [-12, 2, 80], [-12, 2, 150], [8, 2, 195], [8, 2, 265], [0, 2, 290]]
    L = Level(i, "Two Creeks" if hard else "Log Creek", t, width=13, roughness=0.9, base=1)
    L.hills += [[40, 60, 30, 8], [-45, 200, 30, 9], [45, 250, 25, 7]]
    crossing = "narrow_log_crossing" if hard else "log_crossing"
    p, yaw, y = L.creek(115, 9)
    L.prop(crossing, p, yaw)
    if hard:
        p, yaw, y = L.creek(230, 9)
        L.prop(crossing, p, yaw)
    L.arrows(70, first=60)
    L.rocks(8)
    return L


def ravine_edge(i, hard):
    # Three legs down a mountainside, hairpins at the ends, ravines between the legs.
    t = [[-60, 24, 0], [35, 19, 0], [56, 17.5, 8], [62, 16, 22], [55, 14.5, 35], [38, 13, 42], [-35, 8, 42],
         [-56, 6.5, 50], [-62, 5, 64], [-55, 3.5, 77], [-38, 2, 84], [40, 0, 84], [55, 0, 84]]
    L = Level(i, "Loose Boulders" if hard else "Ravine Edge", t, width=11 if hard else 12, roughness=0.7)
    L.start["yaw"] = 90
    L.hills += [[0, -60, 130, 26]]
    L.box(L.ravines, [-5, -8, 21], [78, 10, 9])
    L.box(L.ravines, [5, -8, 63], [78, 10, 9])
    L.arrows(55)
    if hard:
        for k, (d, s) in enumerate([(40, 1), (75, -1), (150, 1), (190, -1), (255, 1), (290, -1)]):
            p, yaw = point_at(L.track, d)
            L.prop("loose_boulder", side(p, yaw, s * (L.width * 0.5 - 1.8)), 0)
    return L


def gorge_jump(i, hard):
    steps = 2 if hard else 1
    drop = 16
    t = [[0, drop * steps, -10], [0, drop * steps, 100]]
    z = 100
    L = Level(i, "Double Jump" if hard else "Gorge Jump", [[0, 0, 0], [0, 0, 1]], width=12, roughness=0.5)
    props, ravines, roads = [], [], []
    for s in range(steps):
        h = drop * (steps - s)
        ramp = z - 4
        props.append(("ramp", [0, 0, ramp], 0))
        gorge = ramp + 18
        ravines.append([[0, h - drop - 8, gorge], [1000, 14, 14]])
        land = gorge + 9
        t += [[0, h - drop, land], [0, h - drop, land + 100]]
        roads.append({"points": [[0, h - drop + 0.16, land - 2], [0, h - drop + 0.16, land + 70]], "width": 12,
                      "surface": "dirt"})
        z = land + 100
    t += [[14, 0, z + 30], [20, 0, z + 50]]
    L = Level(i, L.name, t, width=12, roughness=0.5, base=0)
    for kind, p, yaw in props:
        L.prop(kind, p, yaw)
    for c, sz in ravines:
        L.box(L.ravines, c, sz)
    L.roads = roads
    L.rocks(8, off_min=9, off_max=18)
    L.hills += [[-40, 40, 30, 10], [40, 60, 28, 8]]
    return L


def mud_dunes(i, hard):
    dune = 5.5 if hard else 3.5
    t = [[0, 0, -10], [0, 0, 45], [26, 0, 78], [40, 0, 110], [26, 0, 142], [0, 0, 165], [0, dune, 195],
         [0, 0, 220], [4, dune * 1.15, 245], [0, 0, 270], [-4, dune, 295], [0, 0, 320], [0, 0, 335]]
    L = Level(i, "Hidden Dips" if hard else "Mud Bowl", t, width=13, roughness=0.9)
    L.dips += [[0, 110, 34, 8]]
    L.box(L.mud, [0, -6.2, 110], [32, 4, 32])
    L.hills += [[-40, 230, 30, 7], [40, 280, 30, 8], [-45, 40, 25, 6]]
    if hard:
        # Dips behind the crests, with mud where a car that runs wide would land.
        for z in (207, 258):
            L.box(L.mud, [14, -2.6, z], [10, 3, 10])
            L.box(L.mud, [-14, -2.6, z], [10, 3, 10])
    L.arrows(65)
    L.rocks(6)
    return L


def plank_bridges(i, hard):
    t = [[0, 1.5, -10], [0, 1.5, 50], [0, 1.5, 135], [20, 1.5, 175], [20, 1.5, 265], [0, 1.5, 300], [0, 1.5, 320]]
    L = Level(i, "Swaying Bridge" if hard else "Plank Bridges", t, width=12, roughness=1.0 if hard else 0.7, base=0.5)
    first = "sway_bridge" if hard else "plank_bridge"
    second = "gap_bridge" if hard else "plank_bridge"
    p, yaw, y = L.creek(90, 16 if hard else 12, depth=3.5)
    L.prop(first, p, yaw)
    p, yaw, y = L.creek(230, 12, depth=3.5)
    L.prop(second, p, yaw)
    L.hills += [[-40, 30, 28, 7], [45, 150, 30, 9], [-40, 250, 28, 8]]
    L.arrows(80, first=50)
    L.rocks(8, off_min=9, off_max=16)
    return L


def seesaws(i, hard):
    t = [[0, 0, -10], [0, 0, 60], [0, 0, 160], [18, 0, 200], [18, 0, 300], [0, 0, 330], [0, 0, 345]]
    L = Level(i, "Seesaw Pit" if hard else "Seesaws", t, width=12, roughness=0.9 if hard else 0.6)
    for z in (100, 250):
        x = track_height(t, (0, z)) * 0  # the track is level here
        cx = 0 if z < 180 else 18
        L.prop("seesaw", [cx, 0, z], 0)
        if hard:
            L.box(L.ravines, [cx, -7, z], [16, 10, 6])
        else:
            # Logs either side make the plank the way across.
            for s in (-1, 1):
                L.prop("log", [cx + s * 4.2, 0, z], 90)
    # Humps between them.
    L.hills += [[-40, 60, 28, 7], [45, 140, 30, 8], [-35, 280, 26, 6]]
    L.arrows(80, first=40)
    return L


def long_trail(i, hard):
    w = 10 if hard else 13
    if hard:
        t = [[0, 0, -10], [0, 0, 40], [20, 2, 80], [20, 3, 130], [-5, 3, 165], [-30, 3, 200], [-30, 3, 260],
             [0, 3, 295], [30, 3, 330], [30, 5, 380], [0, 7, 410], [-30, 7, 440], [-30, 7, 500], [0, 7, 520]]
    else:
        t = [[0, 0, -10], [0, 0, 40], [20, 2, 80], [20, 3, 130], [-5, 3, 165], [-30, 3, 200], [-30, 3, 260],
             [0, 3, 295], [25, 3, 330], [25, 4, 380], [10, 4, 400]]
    L = Level(i, "Long Trail Pro" if hard else "Long Trail", t, width=w, roughness=0.9)
    p, yaw, y = L.creek(105, 9)
    L.prop("narrow_log_crossing" if hard else "log_crossing", p, yaw)
    p, yaw, y = L.creek(270, 12, depth=3.5)
    L.prop("plank_bridge", p, yaw)
    if hard:
        p, yaw, y = L.creek(548, 12, depth=3.5)
        L.prop("gap_bridge", p, yaw)
    # Checkpoint gates along the route.
    for d in range(60, int(length(t)) - 30, 110):
        p, yaw = point_at(t, d)
        L.prop("gate", p, yaw)
    L.hills += [[60, 60, 30, 9], [-60, 120, 30, 10], [60, 260, 32, 11], [-65, 330, 30, 9]]
    L.rocks(16)
    L.rocks(6, kind="boulder", off_min=w * 0.5 + 5, off_max=w * 0.5 + 18)
    L.arrows(70)
    return L


def summit(i, hard):
    top = 42
    t = [[0, 0, -10], [0, 0, 40], [40, 6, 70], [70, 11, 110], [60, 16, 150], [20, 21, 170], [-30, 25, 175],
         [-60, 29, 200], [-60, 33, 245], [-30, 37, 270], [5, 40, 280], [25, top, 300], [25, top, 315]]
    L = Level(i, "Finale" if hard else "Summit Run", t, width=12, roughness=1.0)
    L.hills += [[0, 230, 90, top - 2], [70, 200, 40, 18], [-70, 120, 40, 14]]
    L.ravines.append({"pos": [100, -2, 90], "size": [14, 10, 120]})
    L.arrows(60)
    L.rocks(12)
    if hard:
        p, yaw, y = L.creek(26, 8)
        L.prop("log_crossing", p, yaw)
        for k, (d, s) in enumerate([(140, 1), (210, -1), (300, 1)]):
            p, yaw = point_at(L.track, d)
            L.prop("loose_boulder", side(p, yaw, s * (L.width * 0.5 - 1.8)), 0)
        for k in range(6):
            p, yaw = point_at(L.track, 330 + k * 14)
            L.prop("rock", side(p, yaw, (1 if k % 2 else -1) * (L.width * 0.5 - 1.2)), k * 30)
    return L


COURSES = [gentle_hills, rocky_climb, log_creek, ravine_edge, gorge_jump, mud_dunes, plank_bridges, seesaws,
           long_trail, summit]


def main():
    levels = [COURSES[i % 10](i, i >= 10).to_json() for i in range(20)]
    with open(OUT, "w") as f:
        json.dump({"levels": levels}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(OUT), len(levels), "levels")


if __name__ == "__main__":
    main()

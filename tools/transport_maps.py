#!/usr/bin/env python3
"""Lays out the maps of the car transport levels in data/levels/transport.json: each level's start,
road network (main route, junctions and side roads, roundabouts, hills, bridges, dirt stretches),
the bounded world around it (its edge: buildings, fences, hills or water), the scenery along the
streets and the time limit. Everything else in an entry (texts, rewards, the on-foot parts'
enemies and arenas, the opening) is kept as it is; the on-foot stretches keep their place on the
map, so a table whose fights changed can be run through it again.

    tools/transport_maps.py            # rewrites data/levels/transport.json in place
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "data", "levels", "transport.json")


def r2(v):
    return round(v, 2)


def pt(x, z, y=0.0):
    return [r2(x), r2(y), r2(z)]


def heading(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


def flat(a, b):
    return math.hypot(b[0] - a[0], b[2] - a[2])


def seg_dist(p, a, b):
    ax, az, bx, bz = a[0], a[2], b[0], b[2]
    dx, dz = bx - ax, bz - az
    L2 = dx * dx + dz * dz
    t = 0 if L2 == 0 else max(0, min(1, ((p[0] - ax) * dx + (p[2] - az) * dz) / L2))
    return math.hypot(p[0] - (ax + dx * t), p[2] - (az + dz * t))


def ring(cx, cz, radius, a0, a1, step=20.0, y=0.0):
    """Points on a circle from angle a0 to a1 (degrees, 0 = +Z, 90 = +X), both included."""
    n = max(1, int(abs(a1 - a0) / step + 0.5))
    out = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        out.append(pt(cx + radius * math.sin(a), cz + radius * math.cos(a), y))
    return out


def hump(a, b, height, step=7.0):
    """A straight stretch from a to b that rises smoothly to `height` in the middle and back; the
    hill under it follows the same profile, so the road lies on the hill all the way."""
    n = max(2, int(flat(a, b) / step))
    out = []
    for i in range(n + 1):
        t = i / n
        r = abs(t - 0.5) * 2  # 1 at the ends, 0 in the middle
        u = max(0.0, 1 - r * r)
        h = height * u * u * (3 - 2 * u)
        out.append(pt(a[0] + (b[0] - a[0]) * t, a[2] + (b[2] - a[2]) * t, h + (0.15 if 0 < i < n else 0)))
    return out


def hump_hill(a, b, height):
    half = flat(a, b) / 2
    return [r2((a[0] + b[0]) / 2), r2((a[2] + b[2]) / 2), r2(half), r2(height)]


def along(route, s):
    """Point and heading at distance s along a route."""
    for i in range(len(route) - 1):
        L = flat(route[i], route[i + 1])
        if s <= L or i == len(route) - 2:
            t = max(0.0, min(1.0, s / L if L else 0))
            a, b = route[i], route[i + 1]
            return [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t], heading(a, b)
        s -= L
    return route[-1], 0.0


def length(route):
    return sum(flat(route[i], route[i + 1]) for i in range(len(route) - 1))


def side_point(route, s, off):
    p, h = along(route, s)
    r = math.radians(h)
    # Right of the heading is +off.
    return pt(p[0] + math.cos(r) * off, p[2] - math.sin(r) * off, p[1]), h


class Map:
    def __init__(self, level, theme_props):
        self.L = level
        self.roads = []
        self.props = []
        self.hills = []
        self.water = []
        self.theme_props = theme_props
        self.keep_clear = []  # (x, z, radius): on-foot areas and gimmicks
        self.rng = random.Random(1000 + level["index"])

    def road(self, points, width=10, surface="asphalt"):
        self.roads.append({"points": points, "width": width, "surface": surface})

    def prop(self, type_, p, yaw=None):
        e = {"type": type_, "pos": pt(p[0], p[2], p[1])}
        if yaw is not None:
            e["yaw"] = r2(yaw)
        self.props.append(e)

    def roundabout(self, cx, cz, radius=16, width=9):
        pts = ring(cx, cz, radius, 0, 360, 30)
        pts[-1] = list(pts[0])
        self.road(pts, width)
        self.prop("island", pt(cx, cz))

    def clear_of_roads(self, p, margin):
        for r in self.roads:
            w = r["width"] / 2 + margin
            pts = r["points"]
            for i in range(len(pts) - 1):
                if seg_dist(p, pts[i], pts[i + 1]) < w:
                    return False
        return True

    # Metres from a prop's middle to its farthest corner.
    REACH = {"building": 7.9, "house": 6.2, "container": 3.4, "parked_car": 2.3, "fence": 5.1, "tyres": 1.6,
             "lamp": 1.0, "tree": 2.3, "rock": 2.4, "plane": 15, "wreck": 15, "hangar": 25}

    def free(self, p, margin, spacing, kind=None):
        margin = max(margin, self.REACH.get(kind, 0) + 0.8)
        b = self.L["bounds"]
        if not (b["min"][0] + 6 < p[0] < b["max"][0] - 6 and b["min"][1] + 6 < p[2] < b["max"][1] - 6):
            return False
        if not self.clear_of_roads(p, margin):
            return False
        for x, z, rad in self.keep_clear:
            if math.hypot(p[0] - x, p[2] - z) < rad:
                return False
        # Props stand on the flat: not half sunk into a hill.
        for hx, hz, hr, _ in self.hills:
            if math.hypot(p[0] - hx, p[2] - hz) < hr * 0.85:
                return False
        for box in self.water + self.L.get("failZones", []):
            c, s = box["pos"], box["size"]
            if abs(p[0] - c[0]) < s[0] / 2 + 4 and abs(p[2] - c[2]) < s[2] / 2 + 4:
                return False
        for q in self.props:
            if math.hypot(p[0] - q["pos"][0], p[2] - q["pos"][2]) < spacing:
                return False
        return True

    def line_streets(self, every=18.0, kinds=None, offset=9.0, margin=5.0, spacing=9.0, roads=None):
        """Scenery along both sides of the roads: `kinds` cycles through prop types."""
        kinds = kinds or self.theme_props
        k = 0
        for r in roads if roads is not None else list(self.roads):
            pts = r["points"]
            if r["surface"] == "bridge":
                continue
            total = length(pts)
            s = every / 2
            while s < total:
                for side in (-1, 1):
                    off = side * (r["width"] / 2 + offset)
                    p, h = side_point(pts, s, off)
                    p[1] = 0.0
                    kind = kinds[k % len(kinds)]
                    k += 1
                    if kind is None:
                        continue
                    if self.free(p, margin, spacing, kind):
                        # Buildings face the street.
                        yaw = None if kind == "tree" else h if kind in ("fence", "parked_car") else h - 90 * side
                        self.prop(kind, p, r2(yaw) if yaw is not None else None)
                s += every

    def parked(self, route_pts, width, every=14.0):
        total = length(route_pts)
        s = 20.0
        side = 1
        while s < total - 20:
            p, h = side_point(route_pts, s, side * (width / 2 + 1.3))
            p[1] = 0.0
            if self.free(p, 0.4, 6):  # at the kerb, along the road
                self.prop("parked_car", p, h)
            side = -side
            s += every

    def scatter(self, kind, count, margin=8.0, spacing=12.0):
        b = self.L["bounds"]
        tries = 0
        placed = 0
        while placed < count and tries < count * 40:
            tries += 1
            p = pt(self.rng.uniform(b["min"][0], b["max"][0]), self.rng.uniform(b["min"][1], b["max"][1]))
            if self.free(p, margin, spacing, kind):
                self.prop(kind, p, r2(self.rng.uniform(-180, 180)) if kind != "tree" else None)
                placed += 1


def coins(route, every=32.0, start=18.0, end_gap=22.0):
    out = []
    s = start
    total = length(route)
    while s < total - end_gap:
        p, _ = along(route, s)
        out.append({"type": "coin", "pos": [r2(p[0]), r2(p[1] + 0.8), r2(p[2])]})
        s += every
    return out


def finish(L, m, route, start_yaw=None, pickups=True, health_at=None):
    L["roads"] = m.roads
    L["route"] = route
    L["start"] = {"pos": list(route[0]), "yaw": r2(start_yaw if start_yaw is not None else heading(route[0], route[1]))}
    truck = L["truck"]
    truck["pos"] = list(route[-1])
    truck["yaw"] = r2(heading(route[-2], route[-1]))
    L["hills"] = m.hills
    # Water stands just above the ground, so its surface shows and a car that drives in is caught.
    for w in m.water:
        w["pos"][1] = -0.25
    L["water"] = m.water
    # Scenery kept from before must not stand on a road the map now runs through.
    on_road = ("crate", "sliding_doors", "garage", "checkpoint", "jump", "barrier", "police_welcome", "island")
    # and the car starts in the open, with room to turn and the ground in view.
    st = route[0]
    L["props"] = [p for p in m.props if p["type"] in on_road or
                  (m.clear_of_roads(p["pos"], 1.5) and math.hypot(p["pos"][0] - st[0], p["pos"][2] - st[2]) > 32)]
    if pickups:
        p = coins(route)
        if health_at is not None:
            q, _ = along(route, health_at)
            p.append({"type": "health", "pos": [r2(q[0]), r2(q[1] + 0.8), r2(q[2])]})
        L["pickups"] = p


def bounds(x0, z0, x1, z1, edge):
    return {"min": [x0, z0], "max": [x1, z1], "edge": edge}


def keep_props(L, types):
    return [dict(p) for p in GIMMICKS.get(L["index"], []) if p["type"] in types]


# The props each level had before its map was laid out that carry its play (doors, ramps, gates,
# the boat...), placed where the play needs them.
GIMMICKS = {
    1: [{"type": "garage", "pos": [45, 0.0, 95], "yaw": 0}],
    2: [{"type": "sliding_doors", "pos": [30, 0.0, 120], "yaw": 0}, {"type": "crate", "pos": [28, 0.0, 100]}, {"type": "crate", "pos": [32, 0.0, 101]}, {"type": "crate", "pos": [30, 0.0, 104]}],
    3: [{"type": "boat", "pos": [-20, 0.0, 150], "yaw": 0}, {"type": "crate", "pos": [38, 0.0, 140]}, {"type": "cell_door", "pos": [50, 0.0, 150], "yaw": 90}],
    4: [{"type": "hangar", "pos": [-80, 0.0, 140], "yaw": 90}, {"type": "police_welcome", "pos": [10, 0.0, 215]}, {"type": "lab_gate", "pos": [-62, 0.0, 150], "yaw": 90}, {"type": "tyres", "pos": [-25, 0.0, 60]}],
    5: [{"type": "tyres", "pos": [12, 0.0, 40]}, {"type": "crate", "pos": [-44, 0.0, 90]}],
    6: [{"type": "lamp", "pos": [8, 0.0, 120]}],
    7: [{"type": "jump", "pos": [0, 0.0, 100], "yaw": 0}],
    8: [{"type": "hangar", "pos": [-40, 0.0, 20], "yaw": 90}, {"type": "pallet", "pos": [-18, 0.0, 8], "yaw": 90}, {"type": "pallet", "pos": [-18, 0.0, 11], "yaw": 90}, {"type": "lamp", "pos": [6, 0.0, 30]}, {"type": "lamp", "pos": [31, 0.0, 100], "yaw": 180}],
    11: [{"type": "broken_truck", "pos": [18, 0.0, 40], "yaw": 0}, {"type": "tyres", "pos": [-12, 0.0, 120]}],
    12: [{"type": "barrier", "pos": [-3.2, 0.0, 50]}, {"type": "barrier", "pos": [3.2, 0.0, 50]}, {"type": "barrier", "pos": [57, 0.0, 170]}, {"type": "barrier", "pos": [63.2, 0.0, 170], "yaw": 0}, {"type": "barrier", "pos": [-23.2, 0.0, 300]}, {"type": "barrier", "pos": [-16.8, 0.0, 300]}],
    14: [{"type": "wreck", "pos": [-30, 0.0, 60], "yaw": 30}, {"type": "wreck", "pos": [75, 0.0, 150], "yaw": -60}, {"type": "crate", "pos": [38, 0.0, 120]}, {"type": "crate", "pos": [42, 0.0, 126]}, {"type": "jump", "pos": [40, 0.0, 170]}],
    15: [{"type": "sliding_doors", "pos": [0, 0.0, 30]}, {"type": "fan", "pos": [-16, 14, 240]}],
    16: [{"type": "boat", "pos": [-70, 0.0, 150]}],
    17: [{"type": "jump", "pos": [50, 0.0, 160]}, {"type": "tyres", "pos": [60, 0.0, 230]}],
    18: [{"type": "crate", "pos": [2, 0.0, 100]}, {"type": "crate", "pos": [48, 0.0, 280]}],
    19: [{"type": "jump", "pos": [50, 10, 232]}],
    20: [{"type": "sliding_doors", "pos": [0, 0.0, 40]}, {"type": "fan", "pos": [-14, 0.0, 70]}, {"type": "checkpoint", "pos": [60, 0.0, 137]}, {"type": "checkpoint", "pos": [-20, 0.0, 330]}, {"type": "crate", "pos": [58, 0.0, 222]}, {"type": "crate", "pos": [62, 0.0, 228]}, {"type": "jump", "pos": [60, 0.0, 170]}, {"type": "boat", "pos": [-55, 0.0, 360]}, {"type": "tyres", "pos": [-10, 0.0, 420]}],
}


TOWN = ["building", "house", "tree", "building", "lamp", "house"]
YARD = ["container", "container", "building", None, "container"]
AIR = ["lamp", None, "tyres", None, "fence", None]
WILD = ["tree", "rock", None, "tree", "rock", "tree"]


def level0(L):
    # Town edge: in from the west along a high street, north at the crossroads, then the bend where
    # the robbers wait, and the truck up the next street.
    L["bounds"] = bounds(-110, -60, 100, 230, "buildings")
    m = Map(L, TOWN)
    route = [pt(-80, 30), pt(0, 30), pt(0, 90), pt(40, 140), pt(40, 190)]
    m.road(route)
    m.road([pt(0, -45, -0.01), pt(0, 30, -0.01)], 9)
    m.road([pt(0, 30, -0.01), pt(70, 30, -0.01)], 9)
    m.road([pt(-40, 30, -0.01), pt(-40, 160, -0.01)], 8)
    m.keep_clear.append((12, 100, 32))
    m.hills = [[-60, 200, 30, 7], [75, -30, 30, 8]]
    m.parked(route[:3], 10)
    m.line_streets()
    finish(L, m, route, health_at=70)


def level1(L):
    # Winding streets: a roundabout at the bottom of town, the garage street, the square where the
    # gang waits and the lanes up to the truck.
    L["bounds"] = bounds(-80, -30, 125, 265, "buildings")
    m = Map(L, TOWN)
    ra = (45, 40, 16)
    into = [pt(100, 10), pt(45, 10), pt(45, 24)]
    around = ring(45, 40, 16, 180, 0, 30)  # south point to north point, through the east side
    around = [p for p in around][1:-1]
    out = [pt(45, 56), pt(45, 130), pt(-10, 130), pt(-10, 200), pt(30, 230)]
    route = into + around + out
    m.road(into)
    m.roundabout(*ra)
    m.road(out)
    m.road([pt(61, 40, -0.01), pt(115, 40, -0.01)], 9)
    m.road([pt(29, 40, -0.01), pt(-60, 40, -0.01)], 9)
    m.road([pt(-10, 165, -0.01), pt(-65, 165, -0.01)], 8)
    m.keep_clear += [(22, 135, 30), (45, 95, 14)]
    m.props += keep_props(L, ["garage"])
    m.parked(out[1:4], 10)
    m.line_streets()
    finish(L, m, route, start_yaw=-90)


def level2(L):
    # Warehouse yard: a lane between container stacks into the yard, the sliding doors of the
    # inner yard and the truck backed up at the far corner.
    L["bounds"] = bounds(-95, -10, 95, 205, "fence")
    m = Map(L, YARD)
    route = [pt(-70, 20), pt(-70, 80), pt(30, 80), pt(30, 140), pt(0, 170)]
    m.road(route, 9)
    m.road([pt(0, 80, -0.01), pt(0, 10, -0.01)], 8)
    m.road([pt(30, 140, -0.01), pt(80, 140, -0.01)], 8)
    m.road([pt(-70, 80, -0.01), pt(-70, 180, -0.01)], 8)
    m.keep_clear += [(22, 104, 30)]
    m.props += keep_props(L, ["sliding_doors", "crate"])
    m.line_streets(every=9, kinds=["container"], offset=5, margin=2.5, spacing=6.5)
    finish(L, m, route)


def level3(L):
    # Harbour: in along the warehouse row, the long quay beside the water with its pier and boat,
    # and the loading corner where the smugglers hold out.
    L["bounds"] = bounds(-60, -15, 115, 262, ["fence", "buildings", "buildings", "water"])
    m = Map(L, ["container", "building", "lamp", "container"])
    route = [pt(95, 40), pt(95, 110), pt(25, 110), pt(25, 200), pt(0, 230)]
    m.road(route)
    m.road([pt(25, 110, -0.01), pt(25, 10, -0.01), pt(-5, 10, -0.01)], 9)
    m.road([pt(25, 160, -0.01), pt(-6, 160, -0.01)], 8, "bridge")
    m.road([pt(95, 110, -0.01), pt(95, 240, -0.01)], 8)
    m.water = L["water"]
    m.keep_clear += [(16, 220, 30), (-20, 150, 12), (50, 150, 8)]
    m.props += keep_props(L, ["boat", "cell_door", "crate"])
    m.line_streets(every=16)
    finish(L, m, route, health_at=120)


def level4(L):
    # Hangar apron: along the terminal road, round the parked plane, past the hangar lane, and the
    # officers' welcome at the truck.
    L["bounds"] = bounds(-115, -15, 95, 270, "fence")
    m = Map(L, AIR)
    route = [pt(70, 20), pt(70, 60), pt(-40, 60), pt(-40, 170), pt(10, 200), pt(10, 240)]
    m.road(route)
    m.road([pt(-40, 60, -0.01), pt(-40, 5, -0.01)], 9)
    m.road([pt(-40, 140, -0.01), pt(-62, 140, -0.01)], 9)
    m.road([pt(10, 60, -0.01), pt(10, 150, -0.01)], 9)
    m.keep_clear += [(-20, 190, 30), (10, 215, 14), (-80, 140, 28), (-62, 150, 6)]
    m.props += keep_props(L, ["hangar", "police_welcome", "lab_gate", "tyres"])
    m.prop("plane", pt(45, 120), 30)
    m.keep_clear.append((45, 120, 22))
    m.line_streets(every=20)
    finish(L, m, route)


def level5(L):
    # The dirt track out of the scrubland, over a crest, onto the edge that gives way, the landing
    # by the raiders' camp and the run to the truck.
    L["bounds"] = bounds(-105, -10, 115, 345, "hills")
    # Dry scrub, so the dirt track reads against it.
    L["ground"] = [0.46, 0.6, 0.3]
    m = Map(L, WILD)
    crest = hump(pt(90, 20), pt(90, 76), 3.0)
    route = crest + [pt(50, 76), pt(-30, 100), pt(-30, 150), pt(-30, 230), pt(0, 270), pt(0, 320)]
    m.road(route, 10, "dirt")
    m.hills.append(hump_hill(crest[0], crest[-1], 3.0))
    m.road([pt(50, 76, -0.01), pt(50, 160, -0.01)], 8, "gravel")
    m.hills += [[30, 130, 25, 7], [-75, 200, 30, 9], [60, 250, 30, 10]]
    m.keep_clear += [(-22, 212, 30), (-30, 120, 10)]
    m.props += keep_props(L, ["tyres", "crate"])
    m.scatter("tree", 26)
    m.scatter("rock", 14)
    finish(L, m, route, health_at=160)


def level6(L):
    # Taxiway run: a grid of taxiways, the checkpoints leading round it.
    L["bounds"] = bounds(-40, -30, 140, 365, "fence")
    m = Map(L, AIR)
    route = [pt(120, 0), pt(0, 0), pt(0, 150), pt(100, 150), pt(100, 290), pt(40, 330)]
    m.road(route, 12)
    m.road([pt(60, 0, -0.01), pt(60, 150, -0.01)], 10)
    m.road([pt(0, 150, -0.01), pt(0, 300, -0.01), pt(40, 330, -0.01)], 10)
    m.road([pt(100, 220, -0.01), pt(20, 220, -0.01)], 10)
    for s in (60, 190, 320, 470):
        p, h = along(route, s)
        m.prop("checkpoint", pt(p[0], p[2]), r2(h))
    m.props += keep_props(L, ["lamp"])
    m.line_streets(every=24)
    finish(L, m, route, start_yaw=-90)


def level7(L):
    # Ditch jump: out of the service yard, the long straight to the ramp over the ditch.
    L["bounds"] = bounds(-95, -45, 95, 315, ["fence", "fence", "hills", "hills"])
    m = Map(L, AIR)
    route = [pt(-70, -15), pt(0, -15), pt(0, 80), pt(0, 200), pt(30, 240), pt(30, 290)]
    m.road(route)
    m.road([pt(0, 40, -0.01), pt(-60, 40, -0.01)], 9)
    m.road([pt(0, 165, -0.01), pt(65, 165, -0.01)], 9)
    m.props += keep_props(L, ["jump"])
    m.keep_clear += [(0, 95, 30)]
    m.hills += [[-60, 150, 28, 8], [60, 80, 25, 6]]
    m.line_streets(every=26)
    finish(L, m, route, start_yaw=90)


def level8(L):
    # Cargo bay: the forklift's yard between stacks.
    L["bounds"] = bounds(-55, -25, 75, 150, "fence")
    m = Map(L, YARD)
    route = [pt(0, -6), pt(0, 40), pt(25, 60), pt(25, 120)]
    m.road(route, 9)
    m.road([pt(0, 40, -0.01), pt(-40, 40, -0.01)], 8)
    m.road([pt(25, 60, -0.01), pt(60, 60, -0.01)], 8)
    m.keep_clear += [(0, 24, 10), (13, 102, 10), (-40, 20, 24), (-18, 10, 6)]
    m.props += keep_props(L, ["hangar", "pallet", "lamp"])
    m.line_streets(every=9, kinds=["container"], offset=5, margin=2.5, spacing=6.5)
    finish(L, m, route)


def level9(L):
    # Service roads: the jeep back to the police post, then the grid of service roads past fans
    # and crates.
    L["bounds"] = bounds(-70, -105, 130, 305, "fence")
    m = Map(L, AIR)
    route = [pt(0, 0), pt(0, 60), pt(70, 60), pt(70, 180), pt(20, 180), pt(20, 250), pt(50, 285)]
    m.road([pt(0, -90)] + route[1:])
    m.road([pt(0, 60, -0.01), pt(-50, 60, -0.01)], 9)
    m.road([pt(70, 120, -0.01), pt(120, 120, -0.01)], 9)
    m.road([pt(70, 180, -0.01), pt(115, 180, -0.01)], 9)
    m.road([pt(0, -40, -0.01), pt(-5, -28, -0.01), pt(-9, -18, -0.01), pt(-9, -8, -0.01)], 7)
    m.keep_clear += [(-9, -8, 8)]
    m.prop("fan", pt(-14, 40))
    m.prop("fan", pt(84, 140))
    m.prop("crate", pt(2, 35))
    m.prop("crate", pt(45, 62))
    m.prop("crate", pt(68, 150))
    m.prop("crate", pt(21, 220))
    m.prop("tyres", pt(-8, 80))
    m.prop("tyres", pt(82, 200))
    m.line_streets(every=22)
    finish(L, m, route)


def level10(L):
    # Perimeter road: the long way round the airfield, through two sliding gates.
    L["bounds"] = bounds(-90, -40, 125, 400, "fence")
    m = Map(L, AIR)
    rise = hump(pt(100, 235), pt(100, 325), 4.0)
    route = [pt(-60, -20), pt(-60, 180), pt(-20, 220), pt(100, 220)] + rise + [pt(100, 340), pt(40, 375)]
    m.road(route)
    # The perimeter road climbs over a rise at the far end of the field.
    m.hills.append(hump_hill(rise[0], rise[-1], 4.0))
    m.road([pt(-60, 90, -0.01), pt(20, 90, -0.01)], 9)
    m.road([pt(40, 220, -0.01), pt(40, 140, -0.01)], 9)
    for s in (80, 320):
        p, h = along(route, s)
        m.prop("sliding_doors", pt(p[0], p[2]), r2(h))
    m.prop("lab_gate", pt(-78, 120), 90)
    m.keep_clear.append((-78, 120, 8))
    m.line_streets(every=24)
    finish(L, m, route)


def level11(L):
    # Broken down: a short run from the breakdown lay-by round a small roundabout.
    L["bounds"] = bounds(-85, -55, 60, 185, "buildings")
    m = Map(L, TOWN)
    into = [pt(0, -30), pt(0, 54)]
    around = ring(0, 70, 16, 180, 270, 30)[1:-1]
    out = [pt(-16, 70), pt(-50, 70), pt(-50, 160)]
    route = into + around + out
    m.road([pt(0, -50)] + into)
    m.roundabout(0, 70, 16)
    m.road(out)
    m.road([pt(0, 86, -0.01), pt(0, 150, -0.01)], 9)
    m.road([pt(16, 70, -0.01), pt(55, 70, -0.01)], 9)
    m.props += keep_props(L, ["broken_truck", "tyres"])
    m.keep_clear += [(18, 20, 40)]
    m.parked(out[1:], 10)
    m.line_streets()
    finish(L, m, route)


def level12(L):
    # Narrow gaps: tight lanes between sheds, barriers pinching the way, drops off the edges.
    L["bounds"] = bounds(-75, -30, 115, 455, "fence")
    m = Map(L, ["building", None, "lamp", "building"])
    route = [pt(40, -10), pt(0, -10), pt(0, 90), pt(60, 120), pt(60, 220), pt(-20, 260), pt(-20, 340), pt(40, 380),
             pt(40, 430)]
    m.road(route, 8)
    m.road([pt(60, 120, -0.01), pt(100, 120, -0.01)], 7)
    m.road([pt(-20, 300, -0.01), pt(-60, 300, -0.01)], 7)
    m.props += keep_props(L, ["barrier"])
    m.line_streets(every=14, offset=10, margin=4)
    finish(L, m, route)


def level13(L):
    # Bridges: over the lake twice on raised bridges, checkpoints on the islands.
    L["bounds"] = bounds(-70, -30, 115, 375, ["fence", "water", "hills", "water"])
    m = Map(L, WILD)
    lane = [pt(-45, 10), pt(0, 10), pt(0, 30)]
    up1 = [pt(0, 30), pt(0, 48, 2.5), pt(0, 92, 2.5), pt(0, 110)]
    mid = [pt(0, 110), pt(0, 120), pt(40, 145)]
    up2 = [pt(40, 145), pt(40, 158), pt(40, 175, 2.5), pt(40, 225, 2.5), pt(40, 242)]
    last = [pt(40, 242), pt(40, 260), pt(0, 300), pt(0, 350)]
    m.road(lane, 9)
    m.road(up1, 9, "bridge")
    m.road(mid, 9)
    m.road(up2, 9, "bridge")
    m.road(last, 9)
    m.road([pt(40, 150, -0.01), pt(95, 150, -0.01)], 8, "gravel")
    m.water = [{"pos": [20, -0.4, 70], "size": [170, 1, 40]}, {"pos": [20, -0.4, 200], "size": [170, 1, 50]}]
    route = lane + up1[1:] + mid[1:] + up2[1:] + last[1:]
    for s in (20, 200, 400):
        p, h = along(route, s)
        m.prop("checkpoint", pt(p[0], p[2], p[1]), r2(h))
    m.scatter("tree", 22)
    finish(L, m, route)


def level14(L):
    # Wreck field: round the burnt planes, over the crates and the jump.
    L["bounds"] = bounds(-75, -30, 110, 345, ["hills", "fence", "hills", "fence"])
    m = Map(L, ["rock", None, "tyres", None])
    route = [pt(60, 0), pt(0, 0), pt(0, 70), pt(40, 100), pt(40, 230), pt(0, 260), pt(0, 320)]
    m.road(route)
    m.road([pt(40, 100, -0.01), pt(95, 100, -0.01)], 9, "dirt")
    m.road([pt(0, 70, -0.01), pt(-55, 70, -0.01)], 9, "gravel")
    m.props += keep_props(L, ["wreck", "crate", "jump"])
    m.prop("wreck", pt(-35, 180), 120)
    m.keep_clear += [(-30, 60, 25), (75, 150, 25), (-35, 180, 25), (40, 165, 25)]
    m.line_streets(every=20)
    finish(L, m, route, start_yaw=-90)


def level15(L):
    # Hairpins: up the hill road in tight turns to the pass where the truck waits.
    L["bounds"] = bounds(-75, -45, 120, 305, "hills")
    m = Map(L, WILD)
    route = [pt(-40, -20), pt(0, -20), pt(0, 60), pt(0, 110, 4), pt(40, 130, 7), pt(40, 180, 11), pt(0, 200, 14),
             pt(0, 250, 14), pt(30, 280, 14)]
    m.road(route)
    m.road([pt(0, 20, -0.01), pt(60, 20, -0.01)], 9, "gravel")
    m.road([pt(-40, -20, -0.01), pt(-40, 40, -0.01)], 8, "dirt")
    m.hills = L["hills"]
    m.props += keep_props(L, ["sliding_doors", "fan"])
    m.keep_clear += [(20, 200, 60)]
    m.scatter("tree", 20)
    finish(L, m, route, start_yaw=90)


def level16(L):
    # Canyon at night: between the canyon walls, along the river with its boat.
    L["bounds"] = bounds(-100, -30, 90, 345, "hills")
    m = Map(L, WILD)
    route = [pt(40, -10), pt(0, 20), pt(0, 90), pt(-35, 130), pt(-35, 230), pt(10, 270), pt(10, 320)]
    m.road(route)
    m.road([pt(0, 60, -0.01), pt(60, 60, -0.01)], 8, "dirt")
    m.hills = L["hills"]
    m.water = L["water"]
    m.props += keep_props(L, ["boat"])
    m.scatter("rock", 24)
    finish(L, m, route)


def level17(L):
    # Town and dirt: out of the town centre, round its roundabout, onto the dirt road and the jump.
    L["bounds"] = bounds(-80, -35, 110, 365, ["buildings", "buildings", "hills", "hills"])
    m = Map(L, TOWN)
    into = [pt(-50, -15), pt(0, -15), pt(0, 74)]
    around = ring(0, 90, 16, 180, 90, 30)[1:-1]
    town = into + around + [pt(16, 90), pt(50, 90), pt(50, 120)]
    dirt = [pt(50, 120), pt(50, 260), pt(10, 290), pt(10, 340)]
    route = town + dirt[1:]
    m.road(into)
    m.roundabout(0, 90, 16)
    m.road(town[len(into) + len(around):])
    m.road(dirt, 10, "dirt")
    m.road([pt(0, 106, -0.01), pt(0, 160, -0.01)], 9)
    m.road([pt(-16, 90, -0.01), pt(-60, 90, -0.01)], 9)
    m.props += keep_props(L, ["jump", "tyres"])
    m.keep_clear += [(50, 160, 30)]
    m.parked(into, 10)
    m.line_streets(roads=m.roads[:2] + m.roads[4:])
    m.scatter("tree", 10)
    finish(L, m, route)


def level18(L):
    # Coastal road: the long drive along the shore with checkpoints.
    L["bounds"] = bounds(-65, -30, 115, 475, ["fence", "hills", "hills", "water"])
    m = Map(L, ["tree", "house", None, "rock"])
    dune = hump(pt(50, 225), pt(50, 275), 3.0)
    route = [pt(0, -15), pt(0, 120), pt(50, 170)] + dune + [pt(50, 300), pt(0, 350), pt(0, 420), pt(40, 450)]
    m.road(route)
    # Over a dune on the way along the shore.
    m.hills.append(hump_hill(dune[0], dune[-1], 3.0))
    m.road([pt(50, 230, -0.01), pt(105, 230, -0.01)], 8, "gravel")
    m.water = L["water"]
    for s in (60, 250, 430):
        p, h = along(route, s)
        m.prop("checkpoint", pt(p[0], p[2]), r2(h))
    m.props += keep_props(L, ["crate"])
    m.line_streets(every=22)
    finish(L, m, route)


def level19(L):
    # Mountain pass: up onto the ledge, the jump over the gap, down to the truck.
    L["bounds"] = bounds(-80, -40, 130, 430, "hills")
    m = Map(L, WILD)
    route = [pt(40, -20), pt(0, -20), pt(0, 80), pt(0, 140, 6), pt(50, 170, 10), pt(50, 230, 10), pt(50, 300, 10),
             pt(10, 340, 10), pt(10, 400, 10)]
    m.road(route[:6])
    # The landing is wide: a car that leaves the ramp a little askew still comes down on the road.
    m.road(route[5:7], 26)
    m.road(route[6:])
    m.road([pt(0, 40, -0.01), pt(-55, 40, -0.01)], 8, "gravel")
    m.hills = L["hills"]
    m.props += keep_props(L, ["jump"])
    m.keep_clear += [(30, 250, 90)]
    m.scatter("rock", 16)
    finish(L, m, route)


def level20(L):
    # The finale: every kind of obstacle on one route, through town, yard and shore.
    L["bounds"] = bounds(-85, -30, 110, 525, ["buildings", "fence", "hills", "water"])
    m = Map(L, ["building", "tree", "lamp", "house"])
    route = [pt(-50, 20), pt(0, 20), pt(0, 90), pt(60, 130), pt(60, 250), pt(-20, 290), pt(-20, 400), pt(30, 440),
             pt(30, 500)]
    m.road(route)
    m.road([pt(0, 90, -0.01), pt(-55, 90, -0.01)], 9)
    m.road([pt(60, 200, -0.01), pt(100, 200, -0.01)], 9)
    m.road([pt(-20, 400, -0.01), pt(-20, 480, -0.01)], 8)
    m.water = L["water"]
    m.props += keep_props(L, ["sliding_doors", "fan", "checkpoint", "crate", "jump", "boat", "tyres"])
    m.keep_clear += [(60, 170, 30), (-55, 360, 25)]
    m.line_streets(every=20)
    finish(L, m, route)


DESIGNS = [level0, level1, level2, level3, level4, level5, level6, level7, level8, level9, level10,
           level11, level12, level13, level14, level15, level16, level17, level18, level19, level20]


# Seconds on the clock: about three times what the scripted driver needs on these maps on the first
# level, down to about 1.6 times on the last (the playthrough tests print the driver's times).
TIME_LIMITS = [140, 195, 155, 165, 185, 190, 175, 125, 160, 170, 150, 75, 150, 115, 105, 105, 95, 105, 110, 100, 115]


def main():
    with open(TABLE) as f:
        table = json.load(f)
    for L in table["levels"]:
        DESIGNS[L["index"]](L)
        L["time"] = TIME_LIMITS[L["index"]]
    with open(TABLE, "w") as f:
        json.dump(table, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    sys.exit(main())

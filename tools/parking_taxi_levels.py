#!/usr/bin/env python3
"""Writes data/levels/parking_taxi.json: the 25 parking and taxi levels.

Levels L, L+10 and L+20 share a kind and a time (the countdown's time list has ten entries) and
grow in challenge by tighter bays, more obstacles, faster opponents and longer routes."""
import json
import math
import os

TIMES = [120, 180, 200, 150, 160, 240, 200, 210, 180, 150]


def pose(x, z, yaw=0):
    return {"pos": [x, z], "yaw": yaw}


def road(points, width=12):
    return {"points": [list(p) for p in points], "width": width}


def prop(kind, x, z, yaw=0):
    return {"type": kind, "pos": [round(x, 2), round(z, 2)], "yaw": yaw}


def lane_cones(a, b, half, step=6.0, skip_start=6.0):
    """Cones on both sides of the straight a -> b, `half` metres off its middle."""
    (ax, az), (bx, bz) = a, b
    length = math.hypot(bx - ax, bz - az)
    dx, dz = (bx - ax) / length, (bz - az) / length
    rx, rz = dz, -dx
    out = []
    d = skip_start
    while d < length - 2:
        cx, cz = ax + dx * d, az + dz * d
        for s in (-1, 1):
            out.append(prop("cone", cx + rx * half * s, cz + rz * half * s))
        d += step
    return out


def scenery(points, offset=14, step=30):
    """Houses and trees along a route, well clear of the road."""
    out = []
    for (ax, az), (bx, bz) in zip(points, points[1:]):
        length = math.hypot(bx - ax, bz - az)
        dx, dz = (bx - ax) / length, (bz - az) / length
        rx, rz = dz, -dx
        d = 5.0
        i = 0
        while d < length:
            cx, cz = ax + dx * d, az + dz * d
            kind = "house" if i % 2 == 0 else "tree"
            out.append(prop(kind, cx - rx * (offset + 4), cz - rz * (offset + 4), 90))
            out.append(prop("tree" if kind == "house" else "lamp", cx + rx * offset, cz + rz * offset))
            d += step
            i += 1
    return out


def base(index, kind, vehicle, reward, start, route, countdown="time", name=""):
    return {
        "index": index, "kind": kind, "name": name, "vehicle": vehicle, "countdown": countdown,
        "time": TIMES[index % 10], "reward": reward, "start": start, "route": [list(p) for p in route],
    }


def levels():
    L = []
    # ---- 0, 10, 20: park
    r = [(0, 0), (0, 70)]
    l0 = base(0, "park", "sedan", 300, pose(0, 0), r, name="First bay")
    l0.update(bay=pose(0, 70), baySize=[4.4, 7.5], roads=[road([(0, -12), (0, 82)], 12)],
              props=lane_cones((0, 0), (0, 62), 4.5) + scenery([(0, -10), (0, 80)]), coins=[[0, 25], [0, 45]])
    L.append(l0)
    r = [(0, 0), (0, 28), (12, 52), (12, 92)]
    l10 = base(10, "park", "sedan", 800, pose(0, 0), r, name="S-bend")
    l10.update(bay=pose(12, 92), baySize=[3.8, 6.5],
               roads=[road([(0, -10), (0, 28), (12, 52), (12, 104)], 12)],
               props=lane_cones((0, 0), (0, 26), 4.2) + lane_cones((0, 30), (12, 52), 4.4, 6, 3)
               + lane_cones((12, 54), (12, 84), 4.2, 6, 2)
               + [prop("parked_car", 8.0, 92), prop("parked_car_green", 16.0, 92)]
               + scenery([(0, -10), (0, 28), (12, 52), (12, 100)], 16),
               coins=[[0, 15], [6, 40], [12, 70]])
    L.append(l10)
    r = [(0, 0), (0, 20), (2.5, 32), (-2.5, 46), (2.5, 60), (0, 74), (0, 88)]
    l20 = base(20, "park", "sedan", 1300, pose(0, 0), r, name="Slalom and a tight bay")
    slalom = []
    for i, z in enumerate([32, 46, 60]):
        x = 2.5 if i % 2 == 0 else -2.5
        # The car passes at x; one cone stands across the lane from it, one at the lane's edge beside it.
        slalom += [prop("cone", -x * 0.6, z), prop("cone", x * 2.3, z)]
    l20.update(bay=pose(0, 88), baySize=[3.2, 6.0], roads=[road([(0, -10), (0, 100)], 14)],
               props=lane_cones((0, 0), (0, 22), 4.5) + slalom
               + [prop("parked_car", -3.6, 88), prop("parked_suv", 3.6, 88), prop("tyres", 0, 94)]
               + scenery([(0, -10), (0, 100)], 16),
               coins=[[0, 12], [2.5, 32], [-2.5, 46], [2.5, 60]])
    L.append(l20)

    # ---- 1, 11, 21: taxi
    r = [(0, 0), (0, 40), (0, 120)]
    l1 = base(1, "taxi", "taxi", 400, pose(0, 0), r, name="One fare")
    l1.update(pick={"pos": [0, 40], "yaw": 0, "passengers": 1}, drop=pose(0, 120),
              roads=[road([(0, -12), (0, 135)], 12)], props=scenery([(0, -10), (0, 130)], 15),
              coins=[[0, 80]])
    L.append(l1)
    r = [(0, 0), (0, 50), (0, 88), (30, 110), (80, 110)]
    l11 = base(11, "taxi", "taxi", 900, pose(0, 0), r, name="Two fares")
    l11.update(pick={"pos": [0, 50], "yaw": 0, "passengers": 2}, drop=pose(80, 110, 90), dropAfterBoarding=True,
               roads=[road([(0, -12), (0, 88), (30, 110), (95, 110)], 12)],
               props=scenery([(0, -10), (0, 88), (30, 110), (95, 110)], 16), coins=[[0, 70], [50, 110]])
    L.append(l11)
    r = [(0, 0), (0, 45), (0, 100), (-50, 130), (-50, 205)]
    l21 = base(21, "taxi", "taxi", 1400, pose(0, 0), r, name="Across town")
    alley = []
    for z in range(150, 196, 10):
        alley += [prop("wall", -54.6, z), prop("wall", -45.4, z)]
    l21.update(pick={"pos": [0, 45], "yaw": 0, "passengers": 3}, drop=pose(-50, 205), dropAfterBoarding=True,
               roads=[road([(0, -12), (0, 100), (-50, 130), (-50, 215)], 10)],
               props=alley + scenery([(0, -10), (0, 100), (-50, 130)], 16), coins=[[0, 75], [-25, 115], [-50, 170]])
    L.append(l21)

    # ---- 2, 12, 22: two cars
    l2 = base(2, "twocars", "sedan", 500, pose(6, 0), [(6, 0), (6, 45)], name="Jeep, then sedan")
    l2.update(bay=pose(6, 45), baySize=[4.0, 7.0],
              first={"vehicle": "jeep", "start": pose(-6, 0), "bay": pose(-6, 45), "route": [[-6, 0], [-6, 45]]},
              roads=[road([(0, -12), (0, 60)], 26)],
              props=lane_cones((-6, 0), (-6, 38), 3.6, 8, 8) + lane_cones((6, 0), (6, 38), 3.6, 8, 8)
              + scenery([(0, -10), (0, 60)], 22), coins=[[-6, 22], [6, 22]])
    L.append(l2)
    l12 = base(12, "twocars", "sedan", 1000, pose(8, 0), [(8, 0), (8, 52), (4, 64), (0, 74)],
               name="Behind the jeep")
    l12.update(bay=pose(0, 74), baySize=[3.8, 6.5],
               first={"vehicle": "jeep", "start": pose(0, 0), "bay": pose(0, 40), "route": [[0, 0], [0, 40]]},
               roads=[road([(3, -12), (3, 90)], 20)],
               props=lane_cones((0, 0), (0, 32), 3.4, 8, 8) + [prop("parked_car", -4.2, 74), prop("tyres", 0, 81)]
               + scenery([(3, -10), (3, 90)], 20), coins=[[8, 25], [0, 20]])
    L.append(l12)
    l22 = base(22, "twocars", "taxi", 1500, pose(10, 0), [(10, 0), (10, 55)], name="Between the gates")
    l22.update(bay=pose(10, 55), baySize=[3.6, 6.5],
               first={"vehicle": "jeep", "start": pose(-6, 0), "bay": pose(-6, 50), "route": [[-6, 0], [-6, 50]]},
               roads=[road([(2, -12), (2, 70)], 30)],
               props=[prop("barrier", -6, 25), prop("barrier", 10, 32)]
               + lane_cones((-6, 34), (-6, 46), 3.4, 4, 2) + lane_cones((10, 38), (10, 51), 3.4, 4, 2)
               + scenery([(2, -10), (2, 70)], 24), coins=[[-6, 12], [10, 14]])
    L.append(l22)

    # ---- 3, 13, 23: park with barrier arms
    l3 = base(3, "park", "sedan", 550, pose(0, 0), [(0, 0), (0, 92)], countdown="controller", name="Barrier arms")
    l3.update(bay=pose(0, 92), baySize=[4.0, 7.0], roads=[road([(0, -12), (0, 105)], 12)],
              props=[prop("barrier", 0, 30), prop("barrier", 0, 62)] + lane_cones((0, 66), (0, 86), 4.4, 5, 2)
              + scenery([(0, -10), (0, 100)]), coins=[[0, 15], [0, 46]])
    L.append(l3)
    r = [(0, 0), (0, 50), (20, 62), (20, 92)]
    l13 = base(13, "park", "jeep", 1050, pose(0, 0), r, countdown="controller", name="Parking garage")
    pillars = [prop("pillar", s * 5.5, z) for z in range(8, 46, 9) for s in (-1, 1)]
    pillars += [prop("pillar", 20 + s * 5.5, z) for z in range(68, 86, 9) for s in (-1, 1)]
    l13.update(bay=pose(20, 92), baySize=[3.8, 6.5], roads=[road([(0, -12), (0, 50), (20, 62), (20, 104)], 12)],
               props=pillars + [prop("barrier", 0, 30), prop("parked_car", 16.2, 92), prop("parked_car_green", 23.8, 92)],
               coins=[[0, 20], [10, 56], [20, 76]])
    L.append(l13)
    r = [(0, 0), (0, 30), (20, 44), (20, 82), (0, 94), (0, 128)]
    l23 = base(23, "park", "sedan", 1450, pose(0, 0), r, countdown="controller", name="Gates in turn")
    l23.update(bay=pose(0, 128), baySize=[3.4, 6.2],
               roads=[road([(0, -12), (0, 30), (20, 44), (20, 82), (0, 94), (0, 140)], 12)],
               props=[prop("barrier", 0, 18), prop("barrier", 20, 68), prop("barrier", 0, 112)]
               + lane_cones((0, 116), (0, 123), 3.8, 3.5, 1) + [prop("parked_suv", -3.5, 128), prop("parked_car", 3.5, 128)]
               + scenery([(0, -10), (0, 30), (20, 44), (20, 82), (0, 94), (0, 138)], 16),
               coins=[[0, 8], [20, 55], [10, 88]])
    L.append(l23)

    # ---- 4, 14, 24: races with a fly-over
    def race(index, reward, flyover, route, speeds, name, width=16):
        lv = base(index, "race", "sedan", reward, pose(route[0][0], route[0][1]), route, name=name)
        end = route[-1]
        before = route[-2]
        dx, dz = end[0] - before[0], end[1] - before[1]
        n = math.hypot(dx, dz)
        dx, dz = dx / n, dz / n
        rx, rz = dz, -dx
        yaw = round(math.degrees(math.atan2(dx, dz)))
        opponents = []
        for k, sp in enumerate(speeds):
            side = (k % 2) * 2 - 1
            off = 5.0 * side
            back = -4.0 - 6.0 * (k // 2)
            pts = [[route[0][0] + off, route[0][1] + back]]
            pts += [[p[0] + rx * off * 0.6, p[1] + rz * off * 0.6] for p in route[1:-1]]
            pts.append([end[0] - dx * 8 + rx * off * 0.5, end[1] - dz * 8 + rz * off * 0.5])
            vehicle = ["sedan", "jeep", "taxi", "sedan"][k % 4]
            opponents.append({"points": [[round(a, 2), round(b, 2)] for a, b in pts], "speed": sp, "vehicle": vehicle})
        lv.update(flyover=flyover, opponents=opponents, bay=pose(end[0], end[1], yaw), baySize=[4.2, 7.0],
                  roads=[road([(route[0][0], route[0][1] - 14)] + [tuple(p) for p in route[1:]]
                              + [(end[0] + dx * 12, end[1] + dz * 12)], width)],
                  props=scenery([(route[0][0], route[0][1] - 10)] + [tuple(p) for p in route[1:]], width + 4),
                  coins=[[round((a[0] + b[0]) / 2, 1), round((a[1] + b[1]) / 2, 1)] for a, b in zip(route, route[1:])])
        return lv

    L.append(race(4, 800, 24, [(0, 0), (0, 150)], [7.0, 7.5], "Open lot race"))
    L.append(race(9, 700, 0, [(0, 0), (0, 100)], [6.5, 7.0], "Sprint"))
    L.append(race(14, 1200, 18, [(0, 0), (0, 80), (50, 110), (50, 180)], [6.5, 7.0, 7.2], "Town streets"))
    r19 = [(0, 0), (0, 100), (60, 110), (60, 210)]
    l19 = race(19, 1250, 0, r19, [6.8, 7.2], "The guarded shortcut")
    l19["failZones"] = [{"pos": [34, 50], "size": [40, 4, 70]}]
    L.append(l19)
    L.append(race(24, 1500, 16, [(0, 0), (0, 70), (40, 100), (40, 170), (0, 200), (0, 260)],
                  [6.6, 6.9, 7.1, 7.3], "The finale"))

    # ---- 5, 15: trucks
    l5 = base(5, "truck", "jeep", 900, pose(0, 0), [(0, 0), (0, 49.5)], name="Up the ramp")
    l5.update(truck={"pose": pose(0, 60), "variant": "loading"}, roads=[road([(0, -12), (0, 90)], 12)],
              props=scenery([(0, -10), (0, 90)]), coins=[[0, 20], [0, 35]])
    L.append(l5)
    l15 = base(15, "truck", "jeep", 1300, pose(0, 0), [(0, 0), (0, 26), (20, 44), (20, 66.4)], name="The tilting truck")
    l15.update(truck={"pose": pose(20, 70), "variant": "loading2"},
               roads=[road([(0, -12), (0, 26), (20, 44), (20, 100)], 12)],
               props=lane_cones((0, 0), (0, 22), 4.4, 7, 6) + scenery([(0, -10), (0, 26), (20, 44), (20, 95)], 16),
               coins=[[0, 14], [10, 35]])
    L.append(l15)

    # ---- 6, 16: more taxi rides
    r = [(0, 0), (0, 35), (0, 70), (30, 90), (70, 90)]
    l6 = base(6, "taxi", "taxi", 650, pose(0, 0), r, name="One after another")
    l6.update(pick={"pos": [0, 35], "yaw": 0, "passengers": 3}, drop=pose(70, 90, 90),
              roads=[road([(0, -12), (0, 70), (30, 90), (85, 90)], 12)],
              props=scenery([(0, -10), (0, 70), (30, 90), (85, 90)], 16), coins=[[0, 55], [50, 90]])
    L.append(l6)
    r = [(0, 0), (0, 60), (0, 100), (-40, 125), (-60, 150)]
    l16 = base(16, "taxi", "taxi", 1150, pose(0, 0), r, name="To the airport")
    l16.update(pick={"pos": [0, 60], "yaw": 0, "passengers": 2}, drop=pose(-60, 150, -39), dropAfterBoarding=True,
               roads=[road([(0, -12), (0, 100), (-40, 125), (-70, 162)], 12)],
               props=scenery([(0, -10), (0, 100), (-40, 125)], 16)
               + [prop("house", -80, 160, 50), prop("house", -72, 175, 50)], coins=[[0, 30], [0, 85], [-20, 112]])
    L.append(l16)

    # ---- 7, 17: big truck over the coin markers
    l7 = base(7, "bigtruck", "long_truck", 1000, pose(0, 0), [(0, 0), (0, 220)], countdown="controller",
              name="Coin road")
    l7.update(bay=pose(0, 220), baySize=[6.5, 18], roads=[road([(0, -16), (0, 240)], 18)],
              markers=[[0, z] for z in range(30, 200, 25)], props=scenery([(0, -10), (0, 235)], 20))
    L.append(l7)
    r = [(0, 0), (0, 70), (7, 110), (7, 150), (0, 190), (0, 250)]
    l17 = base(17, "bigtruck", "long_truck", 1350, pose(0, 0), r, countdown="controller", name="Gate chicane")
    gates = []
    for (x, z) in [(0, 60), (7, 125), (0, 215)]:
        gates += [prop("tyres", x - 5.2, z), prop("tyres", x + 5.2, z)]
    l17.update(bay=pose(0, 250), baySize=[6.5, 18], roads=[road([(0, -16), (0, 70), (7, 110), (7, 150), (0, 190), (0, 268)], 18)],
               markers=[[0, 35], [0, 60], [4, 92], [7, 125], [4, 170], [0, 215]], props=gates
               + scenery([(0, -10), (0, 70), (7, 110), (7, 150), (0, 190), (0, 262)], 22))
    L.append(l17)

    # ---- 8, 18: lots
    l8 = base(8, "park", "sedan", 750, pose(0, 0), [(0, 0), (0, 84)], name="Between the rows")
    rows = []
    for z in range(20, 78, 7):
        rows += [prop("parked_car" if z % 14 else "parked_car_green", -5.2, z, 90),
                 prop("parked_suv" if z % 21 == 0 else "parked_car", 5.2, z, 90)]
    l8.update(bay=pose(0, 84), baySize=[3.8, 6.5], roads=[road([(0, -12), (0, 96)], 20)],
              props=rows + [prop("parked_car", -3.8, 84), prop("parked_car_green", 3.8, 84)]
              + scenery([(0, -10), (0, 95)], 18), coins=[[0, 30], [0, 60]])
    L.append(l8)
    l18 = base(18, "park", "sedan", 1200, pose(0, 0), [(0, 0), (0, 60), (4, 80), (4, 82)], name="Parallel parking")
    l18["route"] = [[0, 0], [0, 60], [4, 80]]
    l18.update(bay=pose(4, 80), baySize=[3.2, 8.0], roads=[road([(1, -12), (1, 105)], 12)],
               props=[prop("parked_car", 4, 67), prop("parked_car_green", 4, 93), prop("parked_suv", 4, 45),
                      prop("kerb", 6.3, 62), prop("kerb", 6.3, 72), prop("kerb", 6.3, 82), prop("kerb", 6.3, 92)]
               + scenery([(1, -10), (1, 100)], 15), coins=[[0, 30]])
    L.append(l18)
    L.sort(key=lambda v: v["index"])
    return L


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "data", "levels", "parking_taxi.json")
    with open(out, "w") as f:
        json.dump({"levels": levels()}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(out))


if __name__ == "__main__":
    main()

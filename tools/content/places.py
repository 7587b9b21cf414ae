"""One recipe per place of the missions: what a place is made of (air and light, ground, what
grows where, the cover animals come out of), and the shared builders that lay a mission's lanes,
hurdles and spawn areas in it. tools/content/missions.py holds the table of the 25 missions and
calls `build_scene` for each row; nothing here knows a mission number.

Geometry. The hunter's stand is at STAND (x, z) on a 6 m platform, looking along +z. A lane is an
arc around the stand at a radius (the hunting distance), between two bearings (degrees, positive
to the right); animals spawn behind a piece of cover at one end and leave behind another at the
other. Everything else is placed by its distance and bearing from the stand, so a place keeps the
view onto its lanes open whatever distance a mission asks for.
"""
import math
import random

STAND = (0.0, -10.0)
STAND_HEIGHT = 6


def r3(v):
    return [round(float(x), 3) for x in v]


def at(radius, bearing):
    """The point `radius` metres from the stand at `bearing` degrees (0 ahead, + right)."""
    b = math.radians(bearing)
    return (STAND[0] + radius * math.sin(b), STAND[1] + radius * math.cos(b))


def polar(x, z):
    dx, dz = x - STAND[0], z - STAND[1]
    return math.hypot(dx, dz), math.degrees(math.atan2(dx, dz))


def place(prefab, name, x, z, scale, yaw, offset=0.0):
    return {"prefab": prefab, "name": name,
            "transform": {"position": r3([x, 0, z]), "rotation": r3([0, yaw, 0]), "scale": r3([scale] * 3)},
            "components": [{"type": "SnapToTerrain", "offset": offset}]}


# ------------------------------------------------------------------------------------------ places
# Each place: air and light (RenderSettings and the sun), the ground (Terrain), and layers of
# props. A layer is (prefabs, count, where, scale range); `where` is one of
#   "backdrop"  beyond the far lane, across the whole view (tree lines, far hills)
#   "sides"     left and right of the hunting ground, near and far
#   "ground"    anywhere in front, between the stand and beyond the lanes, kept off the lanes
#   "near"      the foreground below the stand
#   "scatter"   the whole terrain outside the view's wedge (what turning the view shows)
# `cover` is what the animals step out of and into at the ends of their lanes.
PLACES = {
    "meadow": dict(
        title="Valley meadow",
        settings={"ambientColor": [0.52, 0.55, 0.6], "fogMode": "linear", "fogColor": [0.78, 0.82, 0.84],
                  "fogStart": 90, "fogEnd": 560, "skyTopColor": [0.24, 0.45, 0.8],
                  "skyHorizonColor": [0.8, 0.84, 0.86], "skyGroundColor": [0.5, 0.55, 0.45]},
        sun={"rotation": [42, 150, 0], "color": [1.0, 0.94, 0.82], "intensity": 1.05},
        terrain={"size": [760, 760], "resolution": 170, "heightAmplitude": 22, "noiseScale": 150, "octaves": 5,
                 "seed": 4, "flatRadius": 120, "colors": ["#41602a", "#5b7d30", "#7e913c", "#a39b5c", "#b4a878"],
                 "colorNoise": 0.45},
        layers=[(["Nature/OakTree", "Nature/PineTree", "Nature/PineTree"], 70, "backdrop", (0.9, 1.7)),
                (["Nature/OakTree", "Nature/PineTree"], 24, "sides", (0.9, 1.5)),
                (["Nature/Rock"], 22, "sides", (1.0, 3.0)),
                (["Nature/Rock"], 6, "ground", (0.8, 1.4)),
                (["Nature/GrassTuft"], 120, "near", (1.0, 2.0)),
                (["Nature/GrassTuft"], 40, "ground", (1.0, 1.8))],
        cover=["Nature/OakTree", "Nature/Bush"],
    ),
    "savanna": dict(
        title="Dry savanna",
        settings={"ambientColor": [0.62, 0.56, 0.48], "fogMode": "linear", "fogColor": [0.86, 0.78, 0.62],
                  "fogStart": 70, "fogEnd": 480, "skyTopColor": [0.36, 0.55, 0.78],
                  "skyHorizonColor": [0.93, 0.84, 0.66], "skyGroundColor": [0.66, 0.56, 0.38]},
        sun={"rotation": [62, 200, 0], "color": [1.0, 0.9, 0.72], "intensity": 1.15},
        terrain={"size": [760, 760], "resolution": 150, "heightAmplitude": 9, "noiseScale": 210, "octaves": 4,
                 "seed": 11, "flatRadius": 140, "colors": ["#9c8a4a", "#b9a256", "#cdb66a", "#c2a45c", "#a88e58"],
                 "colorNoise": 0.6},
        layers=[(["Nature/Acacia"], 34, "backdrop", (0.9, 1.5)),
                (["Nature/Acacia"], 10, "sides", (0.9, 1.4)),
                (["Nature/TermiteMound"], 14, "sides", (0.8, 1.5)),
                (["Nature/TermiteMound"], 5, "ground", (0.7, 1.1)),
                (["Nature/Bush"], 10, "backdrop", (0.6, 1.0)),
                (["Nature/DryGrass"], 140, "near", (1.0, 2.1)),
                (["Nature/DryGrass"], 60, "ground", (1.0, 1.8))],
        cover=["Nature/Acacia", "Nature/TermiteMound"],
    ),
    "shore": dict(
        title="Lake shore",
        settings={"ambientColor": [0.5, 0.56, 0.6], "fogMode": "linear", "fogColor": [0.7, 0.78, 0.8],
                  "fogStart": 60, "fogEnd": 420, "skyTopColor": [0.3, 0.48, 0.72],
                  "skyHorizonColor": [0.76, 0.83, 0.86], "skyGroundColor": [0.42, 0.5, 0.46]},
        sun={"rotation": [36, 120, 0], "color": [1.0, 0.95, 0.86], "intensity": 1.0},
        terrain={"size": [700, 700], "resolution": 160, "heightAmplitude": 14, "noiseScale": 140, "octaves": 4,
                 "seed": 21, "flatRadius": 130, "colors": ["#5b4a36", "#6e5a3e", "#5f7a34", "#557430", "#7a8a4a"],
                 "colorNoise": 0.3},
        layers=[(["Nature/OakTree", "Nature/Bush", "Nature/OakTree"], 60, "backdrop", (0.9, 1.6)),
                (["Nature/OakTree", "Nature/Bush"], 18, "sides", (0.9, 1.4)),
                (["Nature/Reeds"], 70, "shoreline", (0.9, 1.5)),
                (["Nature/Rock"], 10, "sides", (0.8, 2.0)),
                (["Nature/GrassTuft"], 60, "near", (1.0, 1.8))],
        cover=["Nature/Reeds", "Nature/Bush"],
        water=True,
    ),
    "forest": dict(
        title="Pine forest",
        settings={"ambientColor": [0.42, 0.47, 0.5], "fogMode": "linear", "fogColor": [0.6, 0.68, 0.68],
                  "fogStart": 40, "fogEnd": 320, "skyTopColor": [0.32, 0.46, 0.64],
                  "skyHorizonColor": [0.7, 0.77, 0.78], "skyGroundColor": [0.3, 0.36, 0.3]},
        sun={"rotation": [30, 100, 0], "color": [0.98, 0.95, 0.86], "intensity": 0.95},
        terrain={"size": [700, 700], "resolution": 160, "heightAmplitude": 26, "noiseScale": 120, "octaves": 5,
                 "seed": 31, "flatRadius": 110, "colors": ["#3a4a26", "#4a5a2c", "#5c6a34", "#6a6240", "#58503a"],
                 "colorNoise": 0.5},
        layers=[(["Nature/FirTree", "Nature/PineTree", "Nature/FirTree"], 80, "backdrop", (1.0, 1.7)),
                (["Nature/FirTree", "Nature/PineTree"], 40, "sides", (0.9, 1.6)),
                (["Nature/Log"], 8, "ground", (0.8, 1.2)),
                (["Nature/Rock"], 8, "sides", (0.8, 1.8)),
                (["Nature/GrassTuft"], 90, "near", (1.0, 1.8)),
                (["Nature/Bush"], 10, "ground", (0.6, 1.0))],
        cover=["Nature/FirTree", "Nature/PineTree"],
    ),
    "farmland": dict(
        title="Fenced farmland",
        settings={"ambientColor": [0.56, 0.55, 0.55], "fogMode": "linear", "fogColor": [0.84, 0.82, 0.76],
                  "fogStart": 90, "fogEnd": 600, "skyTopColor": [0.28, 0.5, 0.82],
                  "skyHorizonColor": [0.86, 0.86, 0.82], "skyGroundColor": [0.56, 0.55, 0.42]},
        sun={"rotation": [48, 215, 0], "color": [1.0, 0.93, 0.8], "intensity": 1.1},
        terrain={"size": [760, 760], "resolution": 150, "heightAmplitude": 10, "noiseScale": 240, "octaves": 3,
                 "seed": 41, "flatRadius": 150, "colors": ["#6f8a36", "#a6a04a", "#cbb765", "#8e9a42", "#b9a85a"],
                 "colorNoise": 0.9},
        layers=[(["Nature/OakTree", "Nature/Bush"], 40, "backdrop", (0.9, 1.5)),
                (["Nature/HayBale"], 14, "sides", (0.9, 1.2)),
                (["Nature/HayBale"], 4, "ground", (0.9, 1.1)),
                (["Nature/OakTree"], 12, "sides", (1.0, 1.5)),
                (["Nature/GrassTuft"], 90, "near", (1.0, 1.8))],
        cover=["Nature/Bush", "Nature/OakTree"],
        fences=True,
    ),
    "evening": dict(
        title="Late-season evening",
        settings={"ambientColor": [0.42, 0.36, 0.4], "fogMode": "linear", "fogColor": [0.74, 0.52, 0.42],
                  "fogStart": 60, "fogEnd": 420, "skyTopColor": [0.2, 0.22, 0.42],
                  "skyHorizonColor": [0.96, 0.6, 0.36], "skyGroundColor": [0.36, 0.28, 0.24]},
        sun={"rotation": [14, 140, 0], "color": [1.0, 0.68, 0.42], "intensity": 1.0},
        terrain={"size": [760, 760], "resolution": 160, "heightAmplitude": 20, "noiseScale": 150, "octaves": 5,
                 "seed": 52, "flatRadius": 140, "colors": ["#5d5a2c", "#7a6a30", "#8e6f36", "#7a5a34", "#6a5a40"],
                 "colorNoise": 0.5},
        layers=[(["Nature/AutumnBirch", "Nature/PineTree", "Nature/AutumnBirch", "Nature/DeadTree"], 70, "backdrop", (0.9, 1.6)),
                (["Nature/AutumnBirch", "Nature/DeadTree"], 22, "sides", (0.9, 1.5)),
                (["Nature/Rock"], 12, "sides", (1.0, 2.4)),
                (["Nature/DryGrass"], 110, "near", (1.0, 2.0)),
                (["Nature/DryGrass"], 30, "ground", (0.9, 1.6))],
        cover=["Nature/AutumnBirch", "Nature/Bush"],
    ),
}


# ------------------------------------------------------------------------------------------ lanes
class Lane:
    def __init__(self, radius, b0, b1, wiggle):
        self.radius, self.b0, self.b1, self.wiggle = radius, b0, b1, wiggle

    def points(self, rnd, n=7):
        pts = []
        for i in range(n):
            b = self.b0 + (self.b1 - self.b0) * i / (n - 1)
            w = 0 if i in (0, n - 1) else rnd.uniform(-self.wiggle, self.wiggle)
            pts.append(at(self.radius + w, b))
        return pts

    def length(self):
        return self.radius * math.radians(abs(self.b1 - self.b0))


def lanes_for(m):
    """The lanes of a mission: `m.lanes` arcs `m.gap` metres apart around `m.distance`, each across
    the bearings `m.bearings`, every other one run the other way. Jump lanes keep to the arc so
    that they meet their hurdles dead on."""
    lanes = []
    for k in range(m.lanes):
        radius = m.distance + (k - (m.lanes - 1) / 2) * m.gap
        b0, b1 = m.bearings
        if k % 2:
            b0, b1 = b1, b0
        lanes.append(Lane(radius, b0, b1, 0.0 if m.hurdles else 1.6))
    return lanes


def fence_lines(m, lanes):
    """Bearings of the fence lines of a jump mission: evenly across the lanes' span, inside it."""
    if not m.hurdles:
        return []
    lo, hi = sorted(m.bearings)
    return [lo + (hi - lo) * (i + 1) / (m.hurdles + 1) for i in range(m.hurdles)]


def fences(m, lanes, bearings):
    """A post-and-rail fence along each bearing, running away from the stand across every lane, a
    hurdle where a lane crosses it: from the stand the line recedes across the field and the deer
    clear it side-on."""
    hurdles, sections = [], []
    radii = [l.radius for l in lanes]
    r0, r1 = min(radii) - 9, max(radii) + 9
    for fi, b in enumerate(bearings):
        yaw = b - 90  # the section's long axis (local x) along the bearing
        for li, rad in enumerate(radii):
            x, z = at(rad, b)
            hurdles.append(place("Hurdle", f"Hurdle{fi + 1}_{li + 1}", x, z, 1, yaw))
        s = r0
        i = 0
        while s <= r1:
            if all(abs(s - rad) > 3.3 for rad in radii):
                x, z = at(s, b)
                sections.append(place("Nature/FenceSection", f"Fence{fi + 1}_{i}", x, z, 1, yaw))
                i += 1
            s += 4.4
    return hurdles, sections


# ------------------------------------------------------------------------------------------ props
def props(p, m, lanes, rnd, water):
    """The place's layers, kept off the lanes and out of the lake."""
    radii = [l.radius for l in lanes]
    near_r, far_r = min(radii), max(radii)
    lo, hi = sorted(m.bearings)
    objs = []

    def on_lane(x, z, margin):
        d, b = polar(x, z)
        return lo - 8 <= b <= hi + 8 and any(abs(d - r) < margin for r in radii)

    def wet(x, z):
        return water and water.covers(x, z)

    for li, (prefabs, count, where, (s0, s1)) in enumerate(p["layers"]):
        count = int(count * m.density)
        made, tries = 0, 0
        while made < count and tries < count * 40:
            tries += 1
            if where == "backdrop":
                d, b = rnd.uniform(far_r + 14, far_r + 150), rnd.uniform(-70, 70)
            elif where == "sides":
                side = rnd.choice([-1, 1])
                d, b = rnd.uniform(15, far_r + 40), side * rnd.uniform(max(abs(lo), abs(hi)) + 6, 85)
            elif where == "ground":
                d, b = rnd.uniform(14, far_r + 10), rnd.uniform(lo - 5, hi + 5)
            elif where == "near":
                d, b = rnd.uniform(6, min(near_r - 10, 34)), rnd.uniform(-55, 55)
            elif where == "shoreline":
                if not water:
                    continue
                x, z = water.shore_point(rnd)
                d, b = polar(x, z)
            else:
                raise ValueError(where)
            x, z = at(d, b)
            margin = 7 if where in ("backdrop", "sides") else 4
            if on_lane(x, z, margin) or wet(x, z):
                continue
            # Nothing tall between the stand and the lanes: the lanes stay in plain view.
            tall = where in ("backdrop", "sides") and not prefabs[0].endswith(("Grass", "GrassTuft"))
            if tall and lo - 6 <= b <= hi + 6 and d < far_r + 10:
                continue
            objs.append(place(rnd.choice(prefabs), f"L{li}_{made}", x, z, rnd.uniform(s0, s1), rnd.uniform(0, 360)))
            made += 1
    # Cover at both ends of every lane, a little further out than the lane.
    for k, lane in enumerate(lanes):
        for end, b in (("Start", lane.b0), ("End", lane.b1)):
            side = 1 if b > 0 else -1
            for j in range(2):
                x, z = at(lane.radius + 2.5 + 3 * j, b + side * (2.5 + 2 * j))
                objs.append(place(p["cover"][j % len(p["cover"])], f"Cover{k + 1}{end}{j}", x, z,
                                  rnd.uniform(0.9, 1.2), rnd.uniform(0, 360)))
    return objs


class Lake:
    """A lake between the stand and the near lane: a chain of basins in the terrain along an arc
    and a water surface over them."""

    def __init__(self, m, lanes):
        near = min(l.radius for l in lanes)
        self.radius = near - 13  # the arc through the lake's middle
        lo, hi = sorted(m.bearings)
        self.bearings = [b for b in range(int(lo) - 30, int(hi) + 31, 8)]
        self.width = 9.0  # basin radius
        self.centres = [at(self.radius, b) for b in self.bearings]

    def covers(self, x, z):
        return any(math.hypot(x - cx, z - cz) < self.width + 2.0 for cx, cz in self.centres)

    def shore_point(self, rnd):
        cx, cz = rnd.choice(self.centres)
        a = rnd.uniform(0, 2 * math.pi)
        rr = self.width + rnd.uniform(2.2, 4.5)
        return cx + rr * math.cos(a), cz + rr * math.sin(a)

    def basins(self, terrain_pos):
        return [[round(cx - terrain_pos[0], 2), round(cz - terrain_pos[2], 2), self.width + 5, 3.2]
                for cx, cz in self.centres]

    def surface(self):
        xs = [c[0] for c in self.centres]
        zs = [c[1] for c in self.centres]
        pad = self.width + 6
        x0, x1, z0, z1 = min(xs) - pad, max(xs) + pad, min(zs) - pad, max(zs) + pad
        # The water sits just below the flat ground at the near shore's edge.
        probe = at(self.radius - self.width - 8, 0)
        return {"name": "Lake", "transform": {"position": r3([probe[0], 0, probe[1]])}, "components": [
            {"type": "SnapToTerrain", "offset": -0.45},
            {"type": "Water", "size": r3([x1 - x0, z1 - z0]),
             "center": r3([(x0 + x1) / 2 - probe[0], (z0 + z1) / 2 - probe[1]]), "cells": 48,
             "shallowColor": [0.36, 0.46, 0.36, 0.5], "deepColor": [0.07, 0.2, 0.27, 0.9], "depthRange": 2.2}]}


# ------------------------------------------------------------------------------------------ areas
def area(m, lanes, rnd, prefab, root):
    paths = []
    for k, lane in enumerate(lanes):
        pts = lane.points(rnd)
        paths.append({"name": f"{m.species}Path{k + 1}", "components": [{"type": "TweenPath"}],
                      "children": [{"name": f"P{i}", "transform": {"position": r3([x, 0, z])},
                                    "components": [{"type": "SnapToTerrain", "offset": 0}]}
                                   for i, (x, z) in enumerate(pts)]})
    mean_len = sum(l.length() for l in lanes) / len(lanes)
    speed = round(m.speed / mean_len, 5)
    start = lanes[0].points(random.Random(0))[0]
    name = m.species + "Area"
    return {"name": name, "tag": "Area", "components": [
        {"type": "Area", "enemy_template": f"Areas/{name}/{root}", "maxEnemyCount": m.count,
         "maxEnemy_at_a_Time": m.wave, "timerValueMin": m.waves[0], "timerValueMax": m.waves[1]}],
        "children": [{"name": "Paths", "children": paths},
                     {"prefab": prefab, "name": root, "active": False,
                      "transform": {"position": r3([start[0], 0, start[1]])},
                      "overrides": {"": {"components": {"Enemy": {"speed": speed}}}}}]}


def build_scene(m, species_prefab, species_root):
    """The scene of one mission row."""
    p = PLACES[m.place]
    rnd = random.Random(1000 + m.n)
    lanes = lanes_for(m)
    water = Lake(m, lanes) if p.get("water") else None
    objs = [{"name": "Settings", "components": [dict({"type": "RenderSettings"}, **p["settings"])]},
            {"name": "Sun", "transform": {"rotation": p["sun"]["rotation"]},
             "components": [{"type": "Light", "color": p["sun"]["color"], "intensity": p["sun"]["intensity"]}]}]
    tpos = [0, 0, 60]
    terrain = dict({"type": "Terrain"}, **p["terrain"])
    if water:
        terrain["basins"] = water.basins(tpos)
    objs.append({"name": "Terrain", "transform": {"position": tpos},
                 "components": [{"type": "MeshRenderer", "mesh": "terrain", "color": "#ffffff"}, terrain]})
    if water:
        objs.append(water.surface())
    objs.append({"name": "Props", "children": props(p, m, lanes, rnd, water)})
    bearings = fence_lines(m, lanes)
    hurdles, sections = fences(m, lanes, bearings)
    if sections:
        objs.append({"name": "Fences", "children": sections})
    a = area(m, lanes, rnd, species_prefab, species_root)
    a["children"] += hurdles
    objs.append({"name": "Areas", "components": [{"type": "AreaManager"}], "children": [a]})
    objs.append({"prefab": "Hunt/Hunt", "name": "Hunt", "transform": {"position": [STAND[0], 0, STAND[1]]},
                 "overrides": {"": {"add": [{"type": "SnapToTerrain", "offset": STAND_HEIGHT}]}}})
    return {"objects": objs}

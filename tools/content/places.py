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


def place(prefab, name, x, z, scale, yaw, snap=False):
    """A prefab at x, z. Nature prefabs stand on the ground by themselves; others ask to."""
    o = {"prefab": prefab, "name": name,
         "transform": {"position": [round(x, 2), 0, round(z, 2)], "rotation": [0, round(yaw) % 360, 0]}}
    if scale != 1:
        o["transform"]["scale"] = [round(scale, 2)] * 3
    if snap:
        o["components"] = [{"type": "SnapToTerrain", "offset": 0}]
    return o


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
                (["Nature/Rock"], 14, "sides", (1.0, 2.6)),
                (["Nature/Rock"], 3, "ground", (0.8, 1.2)),
                (["Nature/GrassTuft"], 70, "near", (1.0, 2.0)),
                (["Nature/GrassTuft"], 25, "ground", (1.0, 1.8))],
        cover=["Nature/OakTree", "Nature/Bush"],
    ),
    "savanna": dict(
        title="Dry savanna",
        settings={"ambientColor": [0.5, 0.46, 0.4], "fogMode": "linear", "fogColor": [0.86, 0.78, 0.62],
                  "fogStart": 70, "fogEnd": 480, "skyTopColor": [0.36, 0.55, 0.78],
                  "skyHorizonColor": [0.93, 0.84, 0.66], "skyGroundColor": [0.66, 0.56, 0.38]},
        sun={"rotation": [58, 25, 0], "color": [1.0, 0.9, 0.72], "intensity": 1.0},
        terrain={"size": [760, 760], "resolution": 150, "heightAmplitude": 9, "noiseScale": 210, "octaves": 4,
                 "seed": 11, "flatRadius": 140, "colors": ["#86764a", "#948250", "#9c8a56", "#907c50", "#84704c"],
                 "colorNoise": 0.6},
        layers=[(["Nature/Acacia"], 34, "backdrop", (0.9, 1.5)),
                (["Nature/Acacia"], 10, "sides", (0.9, 1.4)),
                (["Nature/TermiteMound"], 14, "sides", (0.8, 1.5)),
                (["Nature/TermiteMound"], 5, "ground", (0.7, 1.1)),
                (["Nature/Bush"], 10, "backdrop", (0.6, 1.0)),
                (["Nature/DryGrass"], 80, "near", (1.0, 2.1)),
                (["Nature/DryGrass"], 30, "ground", (1.0, 1.8))],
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
                (["Nature/Reeds"], 45, "shoreline", (0.9, 1.5)),
                (["Nature/Rock"], 10, "sides", (0.8, 2.0)),
                (["Nature/GrassTuft"], 60, "near", (1.0, 1.8))],
        cover=["Nature/Reeds", "Nature/Bush"],
        water=True,
    ),
    "forest": dict(
        title="Pine forest",
        settings={"ambientColor": [0.42, 0.47, 0.5], "fogMode": "linear", "fogColor": [0.6, 0.68, 0.68],
                  "fogStart": 30, "fogEnd": 260, "skyTopColor": [0.42, 0.52, 0.6],
                  "skyHorizonColor": [0.7, 0.77, 0.78], "skyGroundColor": [0.3, 0.36, 0.3]},
        sun={"rotation": [30, 100, 0], "color": [0.98, 0.95, 0.86], "intensity": 0.95},
        terrain={"size": [700, 700], "resolution": 160, "heightAmplitude": 26, "noiseScale": 120, "octaves": 5,
                 "seed": 31, "flatRadius": 110, "colors": ["#3a4a26", "#4a5a2c", "#5c6a34", "#6a6240", "#58503a"],
                 "colorNoise": 0.5},
        # Close ranks of trees around the clearing the lanes cross.
        backdrop=(7, 55),
        layers=[(["Nature/FirTree", "Nature/PineTree", "Nature/FirTree"], 100, "backdrop", (1.0, 1.7)),
                (["Nature/FirTree", "Nature/PineTree"], 50, "sides", (0.9, 1.6)),
                (["Nature/Log"], 4, "ground", (0.8, 1.2)),
                (["Nature/Rock"], 8, "sides", (0.8, 1.8)),
                (["Nature/GrassTuft"], 60, "near", (1.0, 1.8)),
                (["Nature/Bush"], 10, "ground", (0.6, 1.0))],
        cover=["Nature/FirTree", "Nature/PineTree"],
    ),
    "farmland": dict(
        title="Fenced farmland",
        settings={"ambientColor": [0.5, 0.5, 0.5], "fogMode": "linear", "fogColor": [0.84, 0.82, 0.76],
                  "fogStart": 90, "fogEnd": 600, "skyTopColor": [0.28, 0.5, 0.82],
                  "skyHorizonColor": [0.86, 0.86, 0.82], "skyGroundColor": [0.56, 0.55, 0.42]},
        sun={"rotation": [46, 35, 0], "color": [1.0, 0.93, 0.8], "intensity": 1.0},
        terrain={"size": [760, 760], "resolution": 150, "heightAmplitude": 5, "noiseScale": 240, "octaves": 3,
                 "seed": 41, "flatRadius": 200, "colors": ["#5a7430", "#86843c", "#9c8e48", "#6e7e38", "#8e8244"],
                 "colorNoise": 0.9},
        layers=[(["Nature/OakTree"], 18, "backdrop", (1.0, 1.5)),
                (["Nature/HayBale"], 8, "sides", (0.9, 1.2)),
                (["Nature/HayBale"], 4, "ground", (0.9, 1.1)),
                (["Nature/GrassTuft"], 60, "near", (1.0, 1.8)),
                (["Nature/GrassTuft"], 20, "ground", (1.0, 1.6))],
        cover=["Nature/Bush", "Nature/OakTree"],
        fields=["Nature/FieldPloughed", "Nature/FieldCrop", "Nature/FieldStubble"],
    ),
    "evening": dict(
        title="Late-season evening",
        settings={"ambientColor": [0.46, 0.4, 0.42], "fogMode": "linear", "fogColor": [0.74, 0.52, 0.42],
                  "fogStart": 60, "fogEnd": 420, "skyTopColor": [0.2, 0.22, 0.42],
                  "skyHorizonColor": [0.96, 0.6, 0.36], "skyGroundColor": [0.36, 0.28, 0.24]},
        sun={"rotation": [14, 70, 0], "color": [1.0, 0.68, 0.42], "intensity": 1.05},
        terrain={"size": [760, 760], "resolution": 160, "heightAmplitude": 20, "noiseScale": 150, "octaves": 5,
                 "seed": 52, "flatRadius": 140, "colors": ["#5d5a2c", "#7a6a30", "#8e6f36", "#7a5a34", "#6a5a40"],
                 "colorNoise": 0.5},
        layers=[(["Nature/AutumnBirch", "Nature/PineTree", "Nature/AutumnBirch", "Nature/DeadTree"], 70, "backdrop", (0.9, 1.6)),
                (["Nature/AutumnBirch", "Nature/DeadTree"], 22, "sides", (0.9, 1.5)),
                (["Nature/Rock"], 12, "sides", (1.0, 2.4)),
                (["Nature/DryGrass"], 70, "near", (1.0, 2.0)),
                (["Nature/DryGrass"], 20, "ground", (0.9, 1.6))],
        cover=["Nature/AutumnBirch", "Nature/Bush"],
    ),
}


# ------------------------------------------------------------------------------------------ lanes
def catmull_rom(points, f):
    """The point at fraction f of the path through `points`, as the game's path movement has it:
    a uniform Catmull-Rom spline, one equal share of f per segment, the ends extended."""
    p = [tuple(2 * a - b for a, b in zip(points[0], points[1]))] + list(points) + \
        [tuple(2 * a - b for a, b in zip(points[-1], points[-2]))]
    n = len(points) - 1
    i = min(int(f * n), n - 1)
    t = f * n - i
    p0, p1, p2, p3 = p[i], p[i + 1], p[i + 2], p[i + 3]
    return tuple(0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t * t + (-a + 3 * b - 3 * c + d) * t ** 3)
                 for a, b, c, d in zip(p0, p1, p2, p3))


class Lane:
    """An arc around the stand at `radius` between two bearings; with `swing` it zig-zags between
    radius - swing and radius + swing in legs at about 45 degrees to the line of sight, so that it
    crosses fences laid across the line of sight (see fences)."""

    def __init__(self, radius, b0, b1, wiggle, swing=0.0, shift=0.0):
        self.radius, self.b0, self.b1, self.wiggle, self.swing, self.shift = radius, b0, b1, wiggle, swing, shift

    def points(self, rnd):
        if self.swing:
            step = math.degrees(2 * self.swing / self.radius)
            legs = max(2, round(abs(self.b1 - self.b0) / step))
            out = []
            for i in range(legs + 1):
                b = self.b0 + (self.b1 - self.b0) * i / legs + (self.shift if 0 < i < legs else 0)
                out.append(at(self.radius + self.swing * (1 if i % 2 else -1), b))
            return out
        pts, n = [], 7
        for i in range(n):
            b = self.b0 + (self.b1 - self.b0) * i / (n - 1)
            w = 0 if i in (0, n - 1) else rnd.uniform(-self.wiggle, self.wiggle)
            pts.append(at(self.radius + w, b))
        return pts

    def length(self, pts):
        samples = [catmull_rom(pts, k / 400) for k in range(401)]
        return sum(math.dist(a, b) for a, b in zip(samples, samples[1:]))


def lanes_for(m):
    """The lanes of a mission: `m.lanes` of them `m.gap` metres apart around `m.distance`, each
    across the bearings `m.bearings`, every other one run the other way. With fences the lanes
    zig-zag across them."""
    lanes = []
    for k in range(m.lanes):
        b0, b1 = m.bearings
        if k % 2:
            b0, b1 = b1, b0
        if m.hurdles:
            # The lanes' corners a share of a leg apart, so that no two cross a fence together.
            step = math.degrees(2 * m.gap / m.distance)
            lanes.append(Lane(m.distance, b0, b1, 0.0, swing=m.gap, shift=step * k / m.lanes))
        else:
            radius = m.distance + (k - (m.lanes - 1) / 2) * m.gap
            lanes.append(Lane(radius, b0, b1, 1.6))
    return lanes


def fences(m, lane_points):
    """`m.hurdles` post-and-rail fences along arcs around the stand, across the line of sight, at
    radii spread over the band the lanes zig-zag in, with a hurdle wherever a lane's path crosses
    one: from the stand every fence shows its rails, and the deer leap it at an angle."""
    if not m.hurdles:
        return [], []
    hurdles, sections = [], []
    lo, hi = sorted(m.bearings)
    radii = [m.distance - m.gap * 0.6 + 1.2 * m.gap * (i + 0.5) / m.hurdles for i in range(m.hurdles)]
    for fi, rf in enumerate(radii):
        cut = []  # bearings of this fence's hurdles
        for li, pts in enumerate(lane_points):
            prev = None
            for k in range(2001):
                q = catmull_rom(pts, k / 2000)
                d, b = polar(*q)
                if prev and (prev[0] - rf) * (d - rf) < 0:
                    w = (rf - prev[0]) / (d - prev[0])
                    x, z = prev[2][0] + w * (q[0] - prev[2][0]), prev[2][1] + w * (q[1] - prev[2][1])
                    _, hb = polar(x, z)
                    if all(abs(hb - c) * math.radians(1) * rf > 5.2 for c in cut):
                        cut.append(hb)
                        hurdles.append(place("Hurdle", f"Hurdle{fi + 1}_{len(cut)}", x, z, 1, hb, snap=True))
                prev = (d, b, q)
        step = math.degrees(4.4 / rf)
        b, i = lo - 12, 0
        while b <= hi + 12:
            if all(abs(b - c) * math.radians(1) * rf > 4.0 for c in cut):
                x, z = at(rf, b)
                sections.append(place("Nature/FenceSection", f"Fence{fi + 1}_{i}", x, z, 1, b))
                i += 1
            b += step
    return hurdles, sections


# ------------------------------------------------------------------------------------------ props
def props(p, m, lanes, rnd, water):
    """The place's layers, each a Scatter that the game lays out when the scene loads (so the
    scene file says where a layer goes, not where each tuft stands), kept off the lanes and out of
    the lake; then the cover at the lanes' ends."""
    near_r, far_r = min(l.radius - l.swing for l in lanes), max(l.radius + l.swing for l in lanes)
    lo, hi = sorted(m.bearings)
    span = max(abs(lo), abs(hi))
    objs = []
    circles = [[round(cx, 2), round(cz, 2), round(water.width + 2.0, 2)] for cx, cz in water.centres] if water else []
    for li, (prefabs, count, where, (s0, s1)) in enumerate(p["layers"]):
        margin = 7 if where in ("backdrop", "sides") else 4
        keep = [[lo - 8, hi + 8, round(l.radius - margin - l.swing, 2), round(l.radius + margin + l.swing, 2)] for l in lanes]
        tall = where in ("backdrop", "sides") and not prefabs[0].endswith(("Grass", "GrassTuft"))
        if tall:
            # Nothing tall between the stand and the lanes: the lanes stay in plain view.
            keep.append([lo - 6, hi + 6, 0, round(far_r + 10, 2)])
        region = {}
        if where == "backdrop":
            gap, depth = p.get("backdrop", (14, 150))
            region = {"distance": [round(far_r + gap, 2), round(far_r + gap + depth, 2)], "bearing": [-70, 70]}
        elif where == "sides":
            # Both sides: the sector across the front, less the hunting ground itself.
            region = {"distance": [24, round(far_r + 40, 2)], "bearing": [-85, 85]}
            keep.append([-span - 6, span + 6, 0, 1000])
        elif where == "ground":
            region = {"distance": [14, round(far_r + 10, 2)], "bearing": [lo - 5, hi + 5]}
        elif where == "near":
            region = {"distance": [6, round(min(near_r - 10, 34), 2)], "bearing": [-55, 55]}
        elif where == "shoreline":
            if not water:
                continue
            region = {"rings": [[round(cx, 2), round(cz, 2), round(water.width + 2.2, 2), round(water.width + 4.5, 2)]
                                for cx, cz in water.centres]}
        else:
            raise ValueError(where)
        scatter = {"type": "Scatter", "prefabs": prefabs, "count": int(count * m.density), "seed": 100 * m.n + li,
                   "origin": list(STAND), "scale": [s0, s1], "keepOut": keep}
        scatter.update(region)
        if circles:
            scatter["keepOutCircles"] = circles
        objs.append({"name": f"{where.capitalize()}{li}", "components": [scatter]})
    # Cover at both ends of every lane, a little further out than the lane.
    for k, lane in enumerate(lanes):
        for end, b in (("Start", lane.b0), ("End", lane.b1)):
            side = 1 if b > 0 else -1
            for j in range(2):
                x, z = at(lane.radius + 2.5 + 3 * j, b + side * (2.5 + 2 * j))
                objs.append(place(p["cover"][j % len(p["cover"])], f"Cover{k + 1}{end}{j}", x, z,
                                  rnd.uniform(0.9, 1.2), rnd.uniform(0, 360)))
    return objs


def farm(p, m, lanes, rnd):
    """Fields on both sides of the pasture the deer cross and beyond it, each a patch of soil
    with its rows, and hedges of bushes along the pasture's edges."""
    far = max(l.radius + l.swing for l in lanes)
    lo, hi = sorted(m.bearings)
    objs = []
    # A ring of fields behind the pasture and two columns of them at its sides.
    spots = [(far + 22 + 34 * j, b) for j in range(3) for b in range(-60, 61, 24)]
    spots += [(30 + 30 * j, side * (max(abs(lo), abs(hi)) + 22)) for j in range(3) for side in (-1, 1)]
    for i, (d, b) in enumerate(spots):
        x, z = at(d, b)
        w, l = rnd.uniform(18, 26), rnd.uniform(22, 30)
        o = place(rnd.choice(p["fields"]), f"Field{i}", x, z, 1, b + rnd.uniform(-6, 6))
        o["transform"]["scale"] = [round(w, 1), 1, round(l, 1)]
        objs.append(o)
    # Hedges: behind the pasture, and down its two sides.
    for i, b in enumerate(range(int(lo) - 14, int(hi) + 15, 3)):
        x, z = at(far + 9 + rnd.uniform(-0.6, 0.6), b)
        objs.append(place("Nature/Bush", f"Hedge{i}", x, z, rnd.uniform(0.8, 1.1), rnd.uniform(0, 360)))
    for side in (-1, 1):
        for j, d in enumerate(range(14, int(far) + 9, 4)):
            x, z = at(d, side * (max(abs(lo), abs(hi)) + 16))
            objs.append(place("Nature/Bush", f"Hedge{side}_{j}", x, z, rnd.uniform(0.8, 1.1), rnd.uniform(0, 360)))
    return objs


class Lake:
    """A lake between the stand and the near lane: a chain of basins in the terrain along an arc
    and a water surface over them."""

    def __init__(self, m, lanes):
        near = min(l.radius for l in lanes)
        self.radius = near - 13  # the arc through the lake's middle
        lo, hi = sorted(m.bearings)
        self.bearings = [b for b in range(int(lo) - 20, int(hi) + 21, 8)]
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
        return [[round(cx - terrain_pos[0], 2), round(cz - terrain_pos[2], 2), self.width + 8, 2.8]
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
def area(m, lanes, lane_points, prefab, root):
    paths = []
    for k, (lane, pts) in enumerate(zip(lanes, lane_points)):
        paths.append({"name": f"{m.species}Path{k + 1}", "components": [{"type": "TweenPath"}],
                      "children": [{"name": f"P{i}", "transform": {"position": [round(x, 2), 0, round(z, 2)]},
                                    "components": [{"type": "SnapToTerrain", "offset": 0}]}
                                   for i, (x, z) in enumerate(pts)]})
    mean_len = sum(l.length(p) for l, p in zip(lanes, lane_points)) / len(lanes)
    speed = round(m.speed / mean_len, 5)
    start = lane_points[0][0]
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
    lane_points = [lane.points(rnd) for lane in lanes]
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
    # The group is named after the place, so a scene tells where it is (benchmarks read it).
    objs.append({"name": p["title"], "children": props(p, m, lanes, rnd, water) +
                 (farm(p, m, lanes, rnd) if p.get("fields") else [])})
    hurdles, sections = fences(m, lane_points)
    if sections:
        objs.append({"name": "Fences", "children": sections})
    a = area(m, lanes, lane_points, species_prefab, species_root)
    a["children"] += hurdles
    objs.append({"name": "Areas", "components": [{"type": "AreaManager"}], "children": [a]})
    objs.append({"prefab": "Hunt/Hunt", "name": "Hunt", "transform": {"position": [STAND[0], 0, STAND[1]]},
                 "overrides": {"": {"add": [{"type": "SnapToTerrain", "offset": STAND_HEIGHT}]}}})
    return {"objects": objs}

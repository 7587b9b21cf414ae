#!/usr/bin/env python3
"""The animal test scene: five lanes, one spawn area per species (run without a hunt controller),
hurdles, a scripted herd and a spline follower. With --shot SPECIES (and --out elsewhere) it
writes a close-up variant of one lane for screenshots instead.

The terrain is lowered by --terrain-y so that its flattened middle lies at height 0, where the
paths run."""
import argparse
import json
import pathlib
import re

ap = argparse.ArgumentParser()
ap.add_argument("--out", default=str(pathlib.Path(__file__).resolve().parents[2] / "assets" / "scenes" / "AnimalTest.json"))
ap.add_argument("--shot", default=None, help="species for a close-up")
ap.add_argument("--cam", default="-16,3.4,-3,6,22", help="x,y,z,pitch,yaw")
ap.add_argument("--kill", type=float, default=None, help="seconds before ClearArea")
ap.add_argument("--terrain-y", type=float, default=-3.55)
ap.add_argument("--fov", type=float, default=50)
ap.add_argument("--lane-z", type=float, default=None)
args = ap.parse_args()

LANES = [  # species, prefab, root name, lane z, speed along the path, direction
    ("Crocodile", "Animals/Crocodile", "CrocodileDeer", 16, 0.05, 1),
    ("Cheetah", "Animals/Cheetah", "CheetahDeer", 22, 0.12, -1),
    ("Deer", "Animals/Deer", "Deer", 28, 0.1, 1),
    ("Buffalo", "Animals/Buffalo", "BuffaloDeer", 35, 0.08, -1),
    ("Hippo", "Animals/Hippo", "HippoDeer", 43, 0.06, 1),
]


def r(v):
    return [round(x, 3) for x in v]


def o(name, pos=None, rot=None, scale=None, comps=None, children=None, **extra):
    d = {"name": name}
    d.update(extra)
    t = {}
    if pos:
        t["position"] = r(pos)
    if rot:
        t["rotation"] = r(rot)
    if scale:
        t["scale"] = r(scale)
    if t:
        d["transform"] = t
    if comps:
        d["components"] = comps
    if children:
        d["children"] = children
    return d


objects = [
    o("Settings", comps=[{"type": "RenderSettings", "ambientColor": [0.52, 0.55, 0.6], "fogMode": "linear",
                          "fogColor": [0.78, 0.84, 0.88], "fogStart": 60, "fogEnd": 320,
                          "skyTopColor": [0.28, 0.5, 0.82], "skyHorizonColor": [0.8, 0.86, 0.9],
                          "skyGroundColor": [0.55, 0.6, 0.5]}]),
    o("Sun", rot=[42, 35, 0], comps=[{"type": "Light", "color": [1.0, 0.95, 0.85], "intensity": 1.0}]),
]

cam = [float(x) for x in args.cam.split(",")]
objects.append(o("Main Camera", pos=cam[:3], rot=[cam[3], cam[4], 0], tag="MainCamera",
                 comps=[{"type": "Camera", "fieldOfView": args.fov, "nearClipPlane": 0.3, "farClipPlane": 600}]))
objects.append(o("Terrain", pos=[0, args.terrain_y, 30], comps=[
    {"type": "MeshRenderer", "mesh": "terrain", "color": "#ffffff"},
    {"type": "Terrain", "size": [460, 460], "resolution": 140, "heightAmplitude": 7, "noiseScale": 90, "octaves": 4,
     "seed": 5, "flatRadius": 95, "colors": ["#4a6a2c", "#5f8233", "#7f933e", "#a39b5c", "#b4a878"], "colorNoise": 0.4}]))

# What the animals look for in a hunting scene: the shot sounds and the timer template.
objects.append(o("Sounds", children=[
    o("HeadshotSound", comps=[{"type": "AudioSource", "clip": "Sound/HeadshotStinger", "volume": 0.6}]),
    o("BodyshotSound", comps=[{"type": "AudioSource", "clip": "Sound/BodyshotStinger", "volume": 0.6}]),
]))
objects.append(o("Timer", tag="Timer", active=False, comps=[{"type": "Timer"}]))

lanes = LANES
if args.shot:
    lanes = [l for l in LANES if l[0] == args.shot]
areas = []
for species, prefab, root, z, speed, direction in lanes:
    if args.lane_z is not None:
        z = args.lane_z
    x0, x1 = -34 * direction, 34 * direction
    nodes = [[x0, 0, z], [x0 * 0.4, 0, z + 1.5], [x1 * 0.3, 0, z - 1.0], [x1, 0, z + 0.5]]
    nodes2 = [[x0, 0, z + 2.5], [x0 * 0.3, 0, z + 1.0], [x1 * 0.4, 0, z + 2.0], [x1, 0, z + 3]]
    area = o(species + "Area", tag="Area", comps=[
        {"type": "Area", "enemy_template": "Areas/" + species + "Area/" + root, "maxEnemyCount": 2, "maxEnemy_at_a_Time": 1,
         "timerValueMin": 4, "timerValueMax": 6, "spawnWithoutPlayer": True},
    ] + ([] if args.kill is None and args.shot else [
        # Every animal of the lane falls now and then, to show the deaths.
        {"type": "TweenPlayer", "kind": "value",
         "args": {"from": 0, "to": 1, "time": args.kill if args.kill else 13, "easetype": "linear",
                  "looptype": "loop" if not args.shot else "none", "oncomplete": "ClearArea"}}]),
        children=[
            o("Paths", children=[
                o(species + "Path1", comps=[{"type": "TweenPath", "nodes": nodes}]),
                o(species + "Path2", comps=[{"type": "TweenPath", "nodes": nodes2}]),
            ]),
            {"prefab": prefab, "name": root, "active": False, "transform": {"position": r([x0, 0, z])},
             "overrides": {"": {"components": {"Enemy": {"speed": speed}}}}},
            {"prefab": "Hurdle", "name": species + "Hurdle", "transform": {"position": r([0, 0, z + 0.8]), "rotation": [0, 90, 0]}},
        ])
    areas.append(area)
objects.append(o("Areas", comps=[{"type": "AreaManager"}], children=areas))

if not args.shot:
    # A scripted herd: three grazing deer walk up to the ridge, then bolt to the far side.
    herd = []
    spots = [(-40, 60), (-46, 64), (-36, 66)]
    for i, (x, z) in enumerate(spots):
        herd.append({"prefab": "Animals/Deer", "name": f"HerdDeer{i + 1}", "tag": "Deer",
                     "transform": {"position": [x, 0, z], "rotation": [0, 60, 0]},
                     "overrides": {"": {"components": {"Enemy": {"currentAnimation_": "Eating", "tag": i % 2}}}}})
    objects.append(o("Herd", pos=[-30, 0, 55], comps=[
        {"type": "DeerMovementScript", "deers": [f"Herd/HerdDeer{i + 1}" for i in range(3)],
         "movePos": [[-24, 0, 58], [-28, 0, 62], [-20, 0, 63]],
         "fleePoint": ["Herd/FleeNorth", "Herd/FleeEast"], "doAlert": True},
        {"type": "TweenPlayer", "kind": "value",
         "args": {"from": 0, "to": 1, "time": 9, "easetype": "linear", "oncomplete": "startDeerRunning"}},
    ], children=herd + [o("FleeNorth", pos=[-60, 0, 110]), o("FleeEast", pos=[40, 0, 90])]))

    # A cheetah on a smooth curve through markers (the spline follower).
    markers = [o(f"Marker{i}", pos=p) for i, p in enumerate([[60, 0, 70], [30, 0, 66], [0, 0, 68], [-30, 0, 72], [-70, 0, 74]])]
    objects.append(o("SplineMarkers", children=markers))
    objects.append({"prefab": "Animals/Cheetah", "name": "SplineCheetah",
                    "transform": {"position": [60, 0, 70], "rotation": [0, -90, 0]},
                    "components": [{"type": "CustomPath", "pathObject": "SplineMarkers"}],
                    "overrides": {"": {"components": {"Enemy": {"speed": 0}}}}})

text = json.dumps({"objects": objects}, indent=1)
text = re.sub(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]",
              lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
with open(args.out, "w") as f:
    f.write(text + "\n")
print("wrote", args.out)

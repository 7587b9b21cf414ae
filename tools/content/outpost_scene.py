#!/usr/bin/env python3
"""The poachers' camp (assets/scenes/Outpost.json): a hunt from the stand above a clearing where
riflemen and rocket men run from their tents to their posts and shoot back, among oil tanks, a
pickup and a helicopter circling overhead. Deer graze beyond the camp.

The hunt prefab is used as it is, with these additions of this scene: the player's collider
(the rockets' target, a trigger that follows the view so the rifle's own shots pass through it),
the health bars the hunt controller hides one by one as the player is wounded, the shake
of the view when a rocket lands (the rocket template's hunt controller is the Rifle's), the
cue that points to where fire comes from, and the objective of the camp: only poachers count.

    python3 tools/content/outpost_scene.py            # assets/scenes/Outpost.json
    python3 tools/content/outpost_scene.py --begin --cam=x,y,z,pitch,yaw --out F   # for stills
"""
import argparse
import json
import pathlib
import random

from prefab_kit import obj, write

ap = argparse.ArgumentParser()
ap.add_argument("--out", default=str(pathlib.Path(__file__).resolve().parents[2] / "assets" / "scenes" / "Outpost.json"))
ap.add_argument("--cam", default=None, help="x,y,z,pitch,yaw of a still camera drawn over the player's view")
ap.add_argument("--begin", action="store_true", help="the hunt begins by itself (for stills without a player)")
ap.add_argument("--chase", action="store_true", help="each rocket's camera follows it from behind, over everything")
ap.add_argument("--blow-up", type=float, default=None, help="seconds after which OilTank1 takes three shots")
ap.add_argument("--fall", type=float, default=None, help="seconds after which each rifleman falls by his own death")
args = ap.parse_args()

rnd = random.Random(11)
RIFLES = ["Rifle", "Dragonov", "Hawk", "MK11", "Mini"]


def snap(offset=0):
    return {"type": "SnapToTerrain", "offset": offset}


def place(prefab, name, x, z, rot=0, scale=1.0, offset=0, **extra):
    d = {"prefab": prefab, "name": name, "transform": {"position": [x, 0, z], "rotation": [0, rot, 0], "scale": [scale] * 3},
         "components": [snap(offset)]}
    d.update(extra)
    return d


def path(name, points):
    return obj(name, comps=[{"type": "TweenPath"}],
               children=[obj(f"P{i}", (x, 0, z), comps=[snap()]) for i, (x, z) in enumerate(points)])


def area(name, area_type, prefab, template, start, paths, count, per_wave, tmin, tmax, overrides=None):
    t = {"prefab": prefab, "name": template, "active": False, "transform": {"position": [start[0], 0, start[1]]},
         "components": [snap()]}
    if overrides:
        t["overrides"] = overrides
    return obj(name, tag="Area", comps=[
        {"type": "Area", "areaType": area_type, "enemy_template": f"Areas/{name}/{template}", "maxEnemyCount": count,
         "maxEnemy_at_a_Time": per_wave, "timerValueMin": tmin, "timerValueMax": tmax}],
        children=[obj("Paths", children=[path(f"{name}Path{i + 1}", pts) for i, pts in enumerate(paths)]), t])


objects = [
    obj("Settings", comps=[{"type": "RenderSettings", "ambientColor": [0.55, 0.53, 0.5], "fogMode": "linear",
                            "fogColor": [0.84, 0.78, 0.68], "fogStart": 80, "fogEnd": 520, "skyTopColor": [0.3, 0.45, 0.72],
                            "skyHorizonColor": [0.9, 0.8, 0.66], "skyGroundColor": [0.5, 0.45, 0.35]}]),
    obj("Sun", rot=(35, 160, 0), comps=[{"type": "Light", "color": [1.0, 0.9, 0.75], "intensity": 1.1}]),
    obj("Terrain", (0, 0, 60), comps=[
        {"type": "MeshRenderer", "mesh": "terrain", "color": "#ffffff"},
        {"type": "Terrain", "size": [760, 760], "resolution": 170, "heightAmplitude": 20, "noiseScale": 140, "octaves": 5,
         "seed": 9, "flatRadius": 120, "colors": ["#6b6a34", "#857d42", "#9e8f52", "#b3a06a", "#c2b283"], "colorNoise": 0.5}]),
]

# Bush and trees around the clearing, none between the stand and the camp.
trees = []
for i in range(70):
    x, z = rnd.uniform(-330, 330), rnd.uniform(30, 460)
    if abs(x) < 120 and z < 150:
        continue
    trees.append(place(rnd.choice(["Nature/OakTree", "Nature/OakTree", "Nature/PineTree"]), f"Tree{i}", x, z,
                       rnd.uniform(0, 360), rnd.uniform(0.9, 1.6)))
objects.append(obj("Bush", children=trees))
grass = [place("Nature/GrassTuft", f"Grass{i}", rnd.uniform(-60, 60), rnd.uniform(0, 130), rnd.uniform(0, 360), rnd.uniform(1, 2))
         for i in range(120)]
objects.append(obj("Grass", children=grass))

# The camp: tents in a half circle, crates, a fire, fuel by the pickup.
CAMP_Z = 78


def tent(name, x, z, rot):
    canvas = "#7d7352"
    return obj(name, (x, 0, z), (0, rot, 0), comps=[snap()], children=[
        obj("Roof", (0, 1.3, 0), (0, 45, 0), scale=(4.2, 2.6, 4.2),
            comps=[{"type": "MeshRenderer", "mesh": "cone", "color": canvas}]),
        obj("Door", (0, 0.8, 1.45), (-30, 0, 0), scale=(0.9, 1.5, 0.05),
            comps=[{"type": "MeshRenderer", "mesh": "cube", "color": "#2a2418"}]),
    ])


def crate(name, x, z, rot, s=1.0):
    return obj(name, (x, 0, z), (0, rot, 0), comps=[snap(0.5 * s)], children=[
        obj("Box", scale=(s, s, s), comps=[{"type": "MeshRenderer", "mesh": "cube", "color": "#7a5c34"},
                                          {"type": "BoxCollider", "size": [1, 1, 1]}])])


camp = [
    tent("TentWest", -16, CAMP_Z + 6, 20), tent("TentNorth", 0, CAMP_Z + 12, 0), tent("TentEast", 17, CAMP_Z + 5, -25),
    crate("Crate1", -6, CAMP_Z - 2, 10), crate("Crate2", -5, CAMP_Z - 3.3, 35, 0.8), crate("Crate3", 9, CAMP_Z + 1, 0, 1.2),
    obj("Campfire", (1, 0, CAMP_Z + 2), comps=[snap()], children=[
        obj("Logs", (0, 0.15, 0), (0, 0, 90), scale=(0.3, 0.8, 0.3), comps=[{"type": "MeshRenderer", "mesh": "cylinder", "color": "#3a2818"}]),
        obj("Fire", (0, 0.3, 0), rot=(-90, 0, 0), comps=[
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1, "emissionRate": 40,
             "startLifetime": 0.8, "startSpeed": 1.2, "spread": 15, "startSize": 0.8, "additive": True,
             "startColor": [1, 0.6, 0.2, 1], "colorOverLife": [[1, 0.8, 0.4, 1], [0.8, 0.2, 0.05, 0]], "texture": "Images/Nature/Flash"}]),
        obj("FireSmoke", (0, 1.2, 0), rot=(-90, 0, 0), comps=[
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1, "emissionRate": 8,
             "startLifetime": 5, "startSpeed": 1.0, "spread": 12, "startSize": 1.5, "sizeOverLife": [0.6, 3],
             "startColor": [0.4, 0.4, 0.4, 0.45], "colorOverLife": [[1, 1, 1, 0.5], [1, 1, 1, 0]], "texture": "Images/Nature/Smoke"}]),
    ]),
    place("Props/Vehicle", "Pickup", 24, CAMP_Z - 6, -30),
    place("Props/OilTank", "OilTank1", 31, CAMP_Z - 1, 0, **({"overrides": {"": {"add": [
        {"type": "Animation", "clip": "Shots", "playAutomatically": True, "clips": [
            {"name": "Shots", "length": args.blow_up + 1, "wrapMode": "Once",
             "events": [{"time": args.blow_up + 0.1 * i, "function": "TakeShot"} for i in range(3)]}]}]}}}
                                                             if args.blow_up else {})),
    place("Props/OilTank", "OilTank2", 33.5, CAMP_Z + 2.2, 40),
    place("Props/OilTank", "OilTank3", -27, CAMP_Z - 4, 10),
]
# The ground the fallen poachers land on: the clearing is flat, a slab does.
camp.append(obj("Ground", (0, 0, CAMP_Z - 10), comps=[snap(-0.5), {"type": "BoxCollider", "size": [140, 1, 100]}]))
objects.append(obj("Camp", children=camp))

# A loop over the camp; the helicopter drifts along it very slowly and always faces ahead.
loop = [(-60, 32, 120), (0, 36, 150), (60, 32, 120), (40, 30, 60), (-40, 30, 60), (-60, 32, 120)]
objects.append(obj("helipath", comps=[{"type": "TweenPath"}],
                   children=[obj(f"P{i}", p) for i, p in enumerate(loop)]))
objects.append({"prefab": "Props/Helicopter", "name": "Helicopter", "transform": {"position": list(loop[0])}})

# From the tents out to the posts: about 20 m, run in 200 frames.
rifle_paths = [
    [(-14, CAMP_Z + 3), (-20, CAMP_Z - 6), (-24, CAMP_Z - 16)],
    [(-4, CAMP_Z + 8), (-8, CAMP_Z - 2), (-10, CAMP_Z - 14)],
    [(3, CAMP_Z + 8), (5, CAMP_Z - 2), (3, CAMP_Z - 15)],
    [(14, CAMP_Z + 3), (16, CAMP_Z - 6), (14, CAMP_Z - 17)],
    [(-16, CAMP_Z + 5), (-30, CAMP_Z + 2), (-38, CAMP_Z - 8)],
]
rocket_paths = [
    [(0, CAMP_Z + 10), (-4, CAMP_Z + 2), (-3, CAMP_Z - 9)],
    [(-15, CAMP_Z + 7), (-19, CAMP_Z), (-18, CAMP_Z - 11)],
    [(17, CAMP_Z + 4), (24, CAMP_Z + 1), (28, CAMP_Z - 12)],
]
shake = {"Model/Torso/Weapon/Rocket": {"components": {"Missile": {"player": "Hunt/PlayerRig/View/Rifle"}}}}
if args.chase:
    shake["Model/Torso/Weapon/Rocket/RocketCamera"] = {
        "active": True, "transform": {"position": [1.4, 0.9, -4.5], "rotation": [8, -14, 0]},
        "components": {"Camera": {"depth": 30, "fieldOfView": 55}}}
fall = {"": {"add": [{"type": "Animation", "clip": "Fall", "playAutomatically": True, "clips": [
    {"name": "Fall", "length": args.fall + 1, "wrapMode": "Once",
     "events": [{"time": args.fall, "function": "decreaseHealth"}]}]}]}} if args.fall else None
areas = [
    area("Riflemen", 0, "Poachers/Rifleman", "Rifleman", (0, CAMP_Z + 6), rifle_paths,
         4, 2, 4, 8, overrides=fall),
    area("RocketMen", 1, "Poachers/RocketMan", "RocketMan", (0, CAMP_Z + 8), rocket_paths,
         2, 1, 8, 14, overrides=shake),
    area("Deer", 0, "Animals/Deer", "Deer", (-90, 130), [
        [(-90, 130), (-45, 138), (0, 132), (45, 140), (90, 134)],
        [(95, 150), (50, 146), (0, 153), (-50, 147), (-95, 155)]], 2, 2, 5, 9),
]
objects.append(obj("Areas", comps=[{"type": "AreaManager"}], children=areas))

# The player's collider: the rockets home on the view and go off in this.
objects.append(obj("PlayerCollider", tag="PlayerCollider", comps=[
    {"type": "SphereCollider", "radius": 1.6, "isTrigger": True},
    {"type": "FollowTransform", "targetTransform": "Hunt/PlayerRig/View", "thisTransform": "PlayerCollider"}]))

# Health: one bar a point, hidden from the last as wounds cost health.
bars = [obj(f"Bar{i}", comps=[{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                "sizeDelta": [22, 14], "anchoredPosition": [110 + 27 * i, -92]},
                               {"type": "Image", "color": "#d23a2a"}]) for i in range(10)]
objects.append(obj("HealthHUD", comps=[{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortOrder": 1}],
                   children=[obj("Label", comps=[{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                                   "sizeDelta": [80, 20], "anchoredPosition": [22, -89]},
                                                  {"type": "Text", "text": "HEALTH", "fontSize": 16, "bold": True, "alignment": "MiddleLeft",
                                                   "shadow": True}])] + bars))

# Where the shots and rockets come from: a mark at the screen's edge on the shooter's side.
objects.append(obj("IncomingFireCue", comps=[{"type": "IncomingFireCue"}]))

health = [f"HealthHUD/Bar{i}" for i in range(10)]
hunt = {"prefab": "Hunt/Hunt", "name": "Hunt", "transform": {"position": [0, 0, -10]},
        "overrides": {"": {"add": [snap(6)]},
                      **{f"PlayerRig/View/{r}": {"components": {"FPS": {"healthBars": health, "poachersOnly": True}}} for r in RIFLES}}}
if args.begin:  # a clip on the rifle presses begin
    go = {"name": "Begin", "length": 1, "wrapMode": "Once", "events": [{"time": 0.5, "function": "BeginButton_OnClick"}]}
    hunt["overrides"]["PlayerRig/View/Rifle"]["add"] = [{"type": "Animation", "clip": "Begin", "playAutomatically": True, "clips": [go]}]
objects.append(hunt)

if args.cam:
    x, y, z, pitch, yaw = (float(v) for v in args.cam.split(","))
    objects.append(obj("ShotCamera", (x, y, z), (pitch, yaw, 0), comps=[
        {"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.2, "farClipPlane": 1500, "depth": 20}]))
write(args.out, {"objects": objects})
print("wrote", args.out)

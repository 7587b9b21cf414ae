#!/usr/bin/env python3
"""Builds the armed poachers (assets/prefabs/Poachers: Rifleman, RocketMan) and the camp's props
(assets/prefabs/Props: OilTank, Vehicle, Helicopter) from the renderer's procedural shapes. The
oil tank and the pickup count the rifle's hits and blow up when they give way (ShootableProp).

A poacher is a ragdoll: every body part is a kinematic rigid body of its own with a physical
collider, hung directly under the model so that the clips move each part and, once the parts
turn dynamic, each falls by itself. The hit zones are sphere colliders tagged "DeerCollider"
(head and body); the armed enemy destroys them when it dies, so that a corpse takes no shots.
  Poacher          EnemyWithGun or EnemyWithBazzuka, the gunshot's audio source, a rigid body
    Model          Animation ("Running", "Idle" with its "Fire" event), PoacherAnimationScript
      Torso, Head  the ragdoll's parts
      ArmL, ArmR, LegL, LegR     joints the clips turn, each with its part (ArmLBody ...)
      Torso/Weapon the enemy's weapon; the spark is its child "Spark", and the rocket man's
                   launcher holds the rocket template as child 0
      Sign         the warning sign over the head, shown from Fire until the shooting starts
    EnemyCamera    inactive
"""
import math
import os
import pathlib
import sys

from prefab_kit import Clip, collider, obj, part, sampled, write

OUT = sys.argv[1] if len(sys.argv) > 1 else str(pathlib.Path(__file__).resolve().parents[2] / "assets" / "prefabs")

SKIN, SHIRT, TROUSERS, BOOTS, HAT = "#8a5a3c", "#6f6a3a", "#4a4232", "#2a2118", "#5a4a2a"
METAL, WOOD = "#2b2d30", "#5b3b22"


def body(name, pos, shape, mass, children, rot=None):
    """A ragdoll part: kinematic until the poacher dies."""
    return obj(name, pos, rot, comps=[{"type": "Rigidbody", "isKinematic": True, "mass": mass, "angularDrag": 0.4}, shape],
               children=children)


def capsule(center, radius, height, direction=1):
    return {"type": "CapsuleCollider", "center": list(center), "radius": radius, "height": height, "direction": direction}


def box(center, size):
    return {"type": "BoxCollider", "center": list(center), "size": list(size)}


def spark():
    """Muzzle flashes while a burst lasts: shown by the enemy, it flickers on its own."""
    return obj("Spark", (0, 0, 0.62), active=False, comps=[
        {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 0.1, "emissionRate": 90,
         "startLifetime": 0.06, "startSpeed": 2.5, "spread": 30, "startSize": 0.35, "additive": True,
         "startColor": [1, 0.85, 0.45, 1], "colorOverLife": [[1, 1, 0.8, 1], [1, 0.5, 0.1, 0]],
         "texture": "Images/Nature/Flash"}],
        children=[part("Flash", "sphere", (0, 0, 0), (0.12, 0.12, 0.2), "#ffd27a")])


def rifle():
    return obj("Weapon", (0.08, 0.08, 0.3), children=[
        part("Stock", "cube", (0, -0.02, -0.1), (0.05, 0.1, 0.3), WOOD),
        part("Receiver", "cube", (0, 0.01, 0.12), (0.06, 0.07, 0.22), METAL),
        part("Barrel", "cylinder", (0, 0.02, 0.42), (0.025, 0.2, 0.025), METAL, rot=(90, 0, 0)),
        part("Magazine", "cube", (0, -0.08, 0.14), (0.04, 0.12, 0.06), METAL, rot=(-15, 0, 0)),
        spark(),
    ])


def smoke_trail():
    return obj("Smoke", (0, 0, -0.45), active=False, comps=[
        {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1, "emissionRate": 70,
         "maxParticles": 400, "startLifetime": 1.8, "startSpeed": 0.4, "spread": 12, "startSize": 0.45,
         "sizeOverLife": [0.6, 2.6], "startColor": [0.86, 0.86, 0.84, 0.75], "colorOverLife": [[1, 1, 1, 0.8], [1, 1, 1, 0]],
         "texture": "Images/Nature/Smoke"}],
        children=[obj("Flame", comps=[
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1, "emissionRate": 80,
             "startLifetime": 0.12, "startSpeed": 1.5, "spread": 8, "startSize": 0.3, "additive": True,
             "startColor": [1, 0.7, 0.3, 1], "colorOverLife": [[1, 0.9, 0.6, 1], [1, 0.3, 0.05, 0]],
             "texture": "Images/Nature/Flash"}])])


def explosion(name="Explosion"):
    """The blast at the impact: fireball, smoke and debris, with its own bang (the rocket that
    plays the same sound is gone the same frame). The shot props use it too."""
    def ps(name, **f):
        c = {"type": "ParticleSystem", "looping": False, "playOnAwake": True, "duration": 0.3, "emissionRate": 0}
        c.update(f)
        return obj(name, comps=[c])
    return obj(name, active=False, comps=[
        {"type": "Explosion", "power": 10, "radius": 10},
        {"type": "AudioSource", "clip": "Sound/NearExplosionA", "volume": 1, "playOnAwake": True}], children=[
        ps("Fireball", bursts=[{"time": 0, "count": 45}], startLifetime=0.7, startSpeed=4, spread=180, startSize=1.6,
           sizeOverLife=[0.8, 2.2], additive=True, startColor=[1, 0.72, 0.3, 1], colorOverLife=[[1, 0.9, 0.5, 1], [0.9, 0.2, 0.02, 0]],
           texture="Images/Nature/Flash"),
        ps("Smoke", bursts=[{"time": 0.05, "count": 30}], startLifetime=2.8, startSpeed=1.6, spread=180, startSize=2.2,
           sizeOverLife=[0.7, 2.4], gravityModifier=-0.05, startColor=[0.22, 0.2, 0.18, 0.85],
           colorOverLife=[[1, 1, 1, 0.9], [1, 1, 1, 0]], texture="Images/Nature/Smoke"),
        ps("Debris", bursts=[{"time": 0, "count": 24}], startLifetime=1.2, startSpeed=7, spread=70, startSize=0.15,
           gravityModifier=1, startColor=[0.25, 0.2, 0.15, 1], colorOverLife=[[1, 1, 1, 1], [1, 1, 1, 0]],
           texture="Images/Nature/Dust"),
    ])


def rocket():
    """The rocket template: loaded in the launcher, copied at each launch."""
    path = "RocketMan/Model/Torso/Weapon/Rocket"
    return obj("Rocket", (0, 0, 0.55), comps=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 3},
        capsule((0, 0, 0), 0.09, 0.8, direction=2),
        {"type": "Missile", "speed": 25, "explosion_template": path + "/Explosion", "smoke_trail": path + "/Smoke"},
    ], children=[
        obj("Body", children=[
            part("Tube", "cylinder", (0, 0, 0), (0.09, 0.3, 0.09), "#5d6b3a", rot=(90, 0, 0)),
            part("Warhead", "cone", (0, 0, 0.42), (0.14, 0.24, 0.14), "#8f2a1e", rot=(90, 0, 0)),
            *[part(f"Fin{i}", "cube", (0.09 * math.cos(a), 0.09 * math.sin(a), -0.26), (0.02, 0.14, 0.14), "#3c4426",
                   rot=(0, 0, math.degrees(a))) for i, a in enumerate((0, math.pi / 2, math.pi, 1.5 * math.pi))],
        ]),
        obj("RocketCamera", active=False, comps=[{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 800, "depth": 4}]),
        smoke_trail(),
        explosion(),
    ])


def launcher():
    return obj("Weapon", (0.2, 0.3, 0.05), children=[
        rocket(),
        part("Launcher", "cylinder", (0, 0, 0.05), (0.13, 0.55, 0.13), "#3e4a2a", rot=(90, 0, 0)),
        part("Sight", "cube", (-0.12, 0.08, 0.1), (0.04, 0.08, 0.06), METAL),
        part("Grip", "cube", (0, -0.14, 0.12), (0.04, 0.14, 0.05), METAL),
        spark(),
    ])


def warning_sign():
    return obj("Sign", (0, 2.35, 0), active=False, children=[
        obj("Mark", comps=[{"type": "TextMesh", "text": "!", "characterSize": 0.9, "color": [1, 0.12, 0.08, 1],
                            "outline": True, "outlineColor": [1, 0.9, 0.2, 1], "bold": True, "faceCamera": True}]),
    ])


# ---------------------------------------------------------------- clips

PARTS = ["Torso", "Head", "ArmL", "ArmR", "LegL", "LegR"]
REST = {"Torso": (0, 1.15, 0), "Head": (0, 1.66, 0), "ArmL": (-0.33, 1.42, 0), "ArmR": (0.33, 1.42, 0),
        "LegL": (-0.12, 0.88, 0), "LegR": (0.12, 0.88, 0)}


def running():
    """Authored slow: the enemy plays it at speed 4, a stride every 0.7 s."""
    L, n = 2.8, 12
    c = Clip("Running", L, "Loop")
    bob = lambda u: abs(math.sin(2 * math.pi * u)) * 0.06
    for p in PARTS:
        base = REST[p]
        c.pos(p, sampled(L, n, lambda u, b=base: (b[0], b[1] + bob(u), b[2])))
    c.rot("Torso", [(0, (12, 0, 0))])
    c.rot("Head", [(0, (-6, 0, 0))])
    swing = lambda s: (lambda u: (40 * s * math.sin(2 * math.pi * u), 0, 0))
    c.rot("LegL", sampled(L, n, swing(1)))
    c.rot("LegR", sampled(L, n, swing(-1)))
    c.rot("ArmL", sampled(L, n, lambda u: (-35 * math.sin(2 * math.pi * u) - 20, 0, -6)))
    c.rot("ArmR", sampled(L, n, lambda u: (35 * math.sin(2 * math.pi * u) - 20, 0, 6)))
    return c


def idle(length, rocket_man):
    """At the post: aiming, breathing; "Fire" half a second in starts each fire cycle. A cycle
    ends before the clip comes round again."""
    c = Clip("Idle", length, "Loop")
    n = 8
    for p in PARTS:
        base = REST[p]
        breathe = 0.012 if p in ("Torso", "Head", "ArmL", "ArmR") else 0
        c.pos(p, sampled(length, n, lambda u, b=base, k=breathe: (b[0], b[1] + k * math.sin(2 * math.pi * u * length / 3), b[2])))
    c.rot("Torso", [(0, (4, 0, 0))])
    c.rot("Head", [(0, (0, 0, 0))])
    c.rot("LegL", [(0, (0, 0, -7))])
    c.rot("LegR", [(0, (-14, 0, 7))])
    if rocket_man:  # the launcher on the right shoulder, the left hand on its grip
        c.rot("ArmR", [(0, (-150, 0, -10))])
        c.rot("ArmL", [(0, (-75, 0, 30))])
    else:  # the rifle at the shoulder
        c.rot("ArmR", [(0, (-80, 0, 8))])
        c.rot("ArmL", [(0, (-85, 0, 28))])
    c.event(0.5, "Fire")
    return c


# ---------------------------------------------------------------- poachers


def poacher(name, enemy_type, weapon, idle_length, rocket_man):
    # A limb swings about its joint, but its body's centre of mass (the rigid body's origin) is
    # at the limb's middle, so that a fallen limb lies down instead of standing on its joint.
    def limb(name, length, radius, mass, meshes):
        mid = -length / 2
        return obj(name, REST[name], children=[body(name + "Body", (0, mid, 0), capsule((0, 0, 0), radius, length - 2 * radius), mass, [
            part(n, kind, (x, y - mid, z), scale, color) for n, kind, (x, y, z), scale, color in meshes])])
    arm = lambda side: limb("Arm" + side, 0.62, 0.065, 4, [
        ("Sleeve", "capsule", (0, -0.2, 0), (0.13, 0.2, 0.13), SHIRT),
        ("Hand", "sphere", (0, -0.56, 0), (0.1, 0.1, 0.1), SKIN),
        ("Forearm", "capsule", (0, -0.42, 0), (0.1, 0.15, 0.1), SKIN),
    ])
    leg = lambda side: limb("Leg" + side, 0.82, 0.085, 9, [
        ("Trouser", "capsule", (0, -0.38, 0), (0.17, 0.4, 0.17), TROUSERS),
        ("Boot", "cube", (0, -0.84, 0.05), (0.14, 0.1, 0.26), BOOTS),
    ])
    torso = body("Torso", REST["Torso"], box((0, 0, 0), (0.4, 0.52, 0.22)), 30, [
        part("Shirt", "cube", (0, 0, 0), (0.46, 0.6, 0.26), SHIRT),
        part("Belt", "cube", (0, -0.27, 0), (0.48, 0.07, 0.28), "#2e2418"),
        part("Bandolier", "cube", (0, 0.05, 0.135), (0.08, 0.66, 0.02), "#3a2a16", rot=(0, 0, 35)),
        collider("DeerBodyCollider", "SphereCollider", (0, 0, 0), radius=0.3),
        weapon,
    ])
    head = body("Head", REST["Head"], box((0, 0, 0), (0.2, 0.24, 0.22)), 5, [
        part("Face", "sphere", (0, 0, 0), (0.24, 0.28, 0.25), SKIN),
        part("Brim", "cylinder", (0, 0.12, 0), (0.42, 0.015, 0.42), HAT),
        part("Crown", "cylinder", (0, 0.19, 0), (0.24, 0.07, 0.24), HAT),
        part("Scarf", "cube", (0, -0.1, 0.08), (0.25, 0.1, 0.12), "#7a2a1c"),
        collider("DeerHeadCollider", "SphereCollider", (0, 0.02, 0), radius=0.16),
    ])
    model = obj("Model", comps=[
        {"type": "Animation", "clip": "Running", "playAutomatically": True,
         "clips": [running().json(), idle(idle_length, rocket_man).json()]},
        {"type": "PoacherAnimationScript"},
    ], children=[torso, head, arm("L"), arm("R"), leg("L"), leg("R"), warning_sign()])
    root = obj(name, comps=[
        {"type": enemy_type, "enemyWeapon": f"{name}/Model/Torso/Weapon", "enemyWeaponSpark": f"{name}/Model/Torso/Weapon/Spark",
         "skinMeshName": "Shirt", "textureName": "Nature/Blood"},
        {"type": "AudioSource", "clip": "Sound/RifleShot", "volume": 0.5, "spatialBlend": 1, "minDistance": 10, "maxDistance": 400},
        # No shape of its own (the parts carry theirs) and no gravity: it holds the poacher's
        # place while the parts fall.
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 1},
    ], children=[model, obj("EnemyCamera", (0, 1.8, -3), active=False, comps=[{"type": "Camera", "fieldOfView": 50, "depth": 4}])])
    return {"objects": [root]}


# ---------------------------------------------------------------- props


def shootable(name, counter, collider, intact, wreck):
    """A prop that counts the rifle's hits and, when it gives way, shows its wreck and blows up."""
    return {"objects": [obj(name, comps=[
        {"type": counter}, collider,
        {"type": "ShootableProp", "intact": f"{name}/Intact", "wreck": f"{name}/Wreck", "blast": f"{name}/Blast"},
    ], children=[obj("Intact", children=intact), obj("Wreck", active=False, children=wreck), explosion("Blast")])]}


def oil_tank():
    rust, band, burnt = "#8a4b22", "#3b3b36", "#241a14"
    return shootable("OilTank", "OilTank", capsule((0, 1.1, 0), 0.9, 2.2), [
        part("Drum", "cylinder", (0, 1.1, 0), (1.8, 1.1, 1.8), rust),
        part("BandTop", "cylinder", (0, 1.7, 0), (1.84, 0.06, 1.84), band),
        part("BandLow", "cylinder", (0, 0.5, 0), (1.84, 0.06, 1.84), band),
        part("Lid", "cylinder", (0, 2.22, 0), (1.5, 0.03, 1.5), "#6e3a1a"),
        part("Warning", "cube", (0, 1.1, 0.91), (0.6, 0.6, 0.02), "#e2b21c", rot=(0, 0, 45)),
    ], [
        part("Burst", "cylinder", (0, 0.6, 0), (1.9, 0.6, 1.9), burnt, rot=(6, 0, 4)),
        part("Petal1", "cube", (0.7, 1.3, 0.2), (0.1, 0.9, 0.9), burnt, rot=(0, 20, -35)),
        part("Petal2", "cube", (-0.6, 1.2, -0.3), (0.1, 0.8, 0.9), burnt, rot=(0, -30, 40)),
        obj("Fire", (0, 1.3, 0), rot=(-90, 0, 0), comps=[
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1, "emissionRate": 30,
             "startLifetime": 0.9, "startSpeed": 1.5, "spread": 20, "startSize": 1.1, "additive": True,
             "startColor": [1, 0.55, 0.2, 1], "colorOverLife": [[1, 0.8, 0.4, 1], [0.8, 0.2, 0.05, 0]], "texture": "Images/Nature/Flash"}]),
    ])


def vehicle():
    paint, dark, burnt = "#6d7a4a", "#1c1c1c", "#2a2622"
    wheels = lambda color: [part(f"Wheel{i}", "cylinder", (1.0 * sx, 0.45, 1.4 * sz), (0.9, 0.2, 0.9), color, rot=(0, 0, 90))
                            for i, (sx, sz) in enumerate(((-1, 1), (1, 1), (-1, -1), (1, -1)))]
    return shootable("Vehicle", "Vehicle", box((0, 1.1, 0), (2.1, 1.6, 4.6)), [
        part("Chassis", "cube", (0, 0.85, 0), (2.1, 0.5, 4.6), paint),
        part("Cab", "cube", (0, 1.55, 0.75), (1.9, 0.95, 1.6), paint),
        part("Windscreen", "cube", (0, 1.65, 1.56), (1.7, 0.6, 0.04), "#7fa3b5"),
        part("Bed", "cube", (0, 1.2, -1.2), (2.0, 0.3, 2.1), "#5a6340"),
        part("Bar", "cylinder", (0, 1.75, -0.2), (0.08, 0.95, 0.08), dark, rot=(0, 0, 90)),
        part("Spare", "cylinder", (0, 1.5, -2.35), (0.8, 0.15, 0.8), dark, rot=(90, 0, 0)),
    ] + wheels(dark), [
        part("Chassis", "cube", (0, 0.6, 0), (2.1, 0.5, 4.6), burnt, rot=(0, 0, 3)),
        part("Cab", "cube", (0, 1.25, 0.75), (1.9, 0.8, 1.6), burnt, rot=(4, 0, 3)),
        part("Bed", "cube", (0, 0.95, -1.2), (2.0, 0.3, 2.1), burnt),
        obj("Smoke", (0, 1.8, 0.6), rot=(-90, 0, 0), comps=[
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1, "emissionRate": 10,
             "startLifetime": 5, "startSpeed": 1.2, "spread": 12, "startSize": 1.8, "sizeOverLife": [0.6, 3],
             "startColor": [0.15, 0.14, 0.13, 0.6], "colorOverLife": [[1, 1, 1, 0.6], [1, 1, 1, 0]], "texture": "Images/Nature/Smoke"}]),
    ] + wheels("#111111"))


def helicopter():
    paint, dark = "#39462e", "#1a1d1a"
    spin = Clip("Spin", 0.3, "Loop")
    turn = [0, 120, 240, 360]  # thirds, so that each key-to-key turn goes the same way round
    spin.rot("Rotor", [(0.1 * i, (0, a, 0)) for i, a in enumerate(turn)])
    spin.rot("Boom/TailRotor", [(0.1 * i, (a, 0, 0)) for i, a in enumerate(turn)])
    blades = [part(f"Blade{i}", "cube", (0, 0, 0), (0.3, 0.04, 11), dark, rot=(0, a, 0)) for i, a in enumerate((0, 90))]
    return {"objects": [obj("Helicopter", comps=[
        {"type": "PathMoveTest"},
        {"type": "Animation", "clip": "Spin", "playAutomatically": True, "clips": [spin.json()]},
        {"type": "AudioSource", "clip": "Sound/NearExplosionA", "volume": 1, "spatialBlend": 1, "minDistance": 20, "maxDistance": 600},
    ], children=[
        part("Fuselage", "capsule", (0, 0, 0), (2.2, 2.0, 4.6), paint, rot=(90, 0, 0)),
        part("Canopy", "sphere", (0, 0.25, 1.6), (1.8, 1.4, 1.8), "#86a7b8"),
        part("SkidL", "cylinder", (-0.9, -1.25, 0), (0.1, 1.8, 0.1), dark, rot=(90, 0, 0)),
        part("SkidR", "cylinder", (0.9, -1.25, 0), (0.1, 1.8, 0.1), dark, rot=(90, 0, 0)),
        obj("Boom", (0, 0.3, -3.2), children=[
            part("BoomMesh", "cylinder", (0, 0, -1.2), (0.45, 1.8, 0.45), paint, rot=(90, 0, 0)),
            part("Fin", "cube", (0, 0.6, -2.9), (0.1, 1.3, 0.7), paint),
            obj("TailRotor", (0.3, 0.5, -2.9), children=[part("TailBlade", "cube", (0, 0, 0), (0.05, 1.8, 0.18), dark)]),
        ]),
        obj("Rotor", (0, 1.3, 0), children=[part("Hub", "cylinder", (0, 0, 0), (0.4, 0.15, 0.4), dark)] + blades),
    ])]}


os.makedirs(os.path.join(OUT, "Poachers"), exist_ok=True)
os.makedirs(os.path.join(OUT, "Props"), exist_ok=True)
write(os.path.join(OUT, "Poachers", "Rifleman.json"), poacher("Rifleman", "EnemyWithGun", rifle(), 6, False))
write(os.path.join(OUT, "Poachers", "RocketMan.json"), poacher("RocketMan", "EnemyWithBazzuka", launcher(), 16, True))
write(os.path.join(OUT, "Props", "OilTank.json"), oil_tank())
write(os.path.join(OUT, "Props", "Vehicle.json"), vehicle())
write(os.path.join(OUT, "Props", "Helicopter.json"), helicopter())
print("wrote the rifleman, the rocket man, the oil tank, the vehicle and the helicopter")

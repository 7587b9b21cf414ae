#!/usr/bin/env python3
"""Builds the five animal prefabs (assets/prefabs/Animals) and the hurdle from the renderer's
procedural shapes, with their clips and clip events.

Every model has the same rig, so that one set of clips drives all five:
  Model            Animation, kinematic Rigidbody, DeerAnimationScript, PlayAnim
    Fall           pivot at the right flank on the ground; only "Death" turns it (a topple
                   that can follow "run_death" from wherever that left the body)
      Frame        puts the body back over the centre
        Rig        gait bob and pitch, the jump, the running collapse
          LegFL/FR/HL/HR > Knee    hip and knee pivots
          Neck > Head              the head turns in the idle clips
          Tail
The hit colliders (DeerHeadCollider, DeerNeckCollider, DeerBodyCollider, joint18) hang from the
parts they belong to, so they follow the clips.
"""
import math
import os
import pathlib
import sys

from prefab_kit import Clip, add, collider, obj, part, r, sampled, write

OUT = sys.argv[1] if len(sys.argv) > 1 else str(pathlib.Path(__file__).resolve().parents[2] / "assets" / "prefabs")


# ---------------------------------------------------------------- species


class Species:
    """Proportions and gait of one animal; parts are built by build_parts."""

    def __init__(self, **kw):
        self.__dict__.update(kw)


RIG = "Fall/Frame/Rig"
LEGS = ["LegFL", "LegFR", "LegHL", "LegHR"]


def leg_path(leg):
    return f"{RIG}/{leg}"


def gait_clip(sp, name, cycle, phases, hip_amp, knee_amp, bob, pitch_amp, extra=None, playback=1.0):
    """A looping gait. `playback` is the speed the clip is played at (the walk plays at 0.2)."""
    length = cycle * playback
    c = Clip(name, length, "Loop")
    n = 12
    for leg, ph in zip(LEGS, phases):
        hind = leg.startswith("LegH")
        splay = sp.leg_splay if leg.endswith("L") else -sp.leg_splay

        def hip(u, ph=ph, splay=splay):
            a = 2 * math.pi * (u + ph)
            return (-hip_amp * math.sin(a), 0, splay)

        def knee(u, ph=ph, hind=hind):
            a = 2 * math.pi * (u + ph)
            # The joint folds while the leg swings forward (hip moving forward: cos > 0).
            flex = knee_amp * max(0.0, math.cos(a)) ** 1.5
            return ((-flex if hind else flex), 0, 0)

        c.rot(leg_path(leg), sampled(length, n, hip))
        c.rot(leg_path(leg) + "/Knee", sampled(length, n, knee))
    c.pos(RIG, sampled(length, n, lambda u: (0, bob * abs(math.sin(2 * math.pi * u)), 0)))
    c.rot(RIG, sampled(length, n, lambda u: (pitch_amp * math.sin(2 * math.pi * u + 0.6), 0, 0)))
    # The neck nods with the stride; a species that holds its head steady on the run (the cheetah
    # keeps its eyes on the prey) turns the neck against the body's pitch instead.
    steady = getattr(sp, "steady_head", 0.0)
    c.rot(f"{RIG}/Neck", sampled(length, n, lambda u: (
        sp.neck_pitch + (1 - steady) * 0.6 * pitch_amp * math.sin(2 * math.pi * u + 1.8)
        - steady * pitch_amp * math.sin(2 * math.pi * u + 0.6), 0, 0)))
    c.rot(f"{RIG}/Neck/Head", sampled(length, n, lambda u: (0, 0, 0)))
    c.rot(f"{RIG}/Tail", sampled(length, n, lambda u: (sp.tail_pitch + 6 * math.sin(2 * math.pi * u), sp.tail_sway * math.sin(2 * math.pi * u), 0)))
    if extra:
        extra(c, length, n)
    return c


def idle_clip(sp, name, length, head_keys, neck_keys, tail_amp=10, breathe=0.01):
    c = Clip(name, length, "Loop")
    for leg in LEGS:
        splay = sp.leg_splay if leg.endswith("L") else -sp.leg_splay
        c.rot(leg_path(leg), [(0, (0, 0, splay))])
        c.rot(leg_path(leg) + "/Knee", [(0, (0, 0, 0))])
    c.pos(RIG, sampled(length, 8, lambda u: (0, breathe * math.sin(4 * math.pi * u), 0)))
    c.rot(RIG, [(0, (0, 0, 0))])
    c.rot(f"{RIG}/Neck", [(t, (sp.neck_pitch + p, y, 0)) for t, (p, y) in neck_keys])
    c.rot(f"{RIG}/Neck/Head", [(t, (p, y, rl)) for t, (p, y, rl) in head_keys])
    c.rot(f"{RIG}/Tail", sampled(length, 8, lambda u: (sp.tail_pitch, tail_amp * math.sin(6 * math.pi * u), 0)))
    return c


def jump_clip(sp):
    L = sp.jump_time
    c = Clip("Jump", L, "Once")
    H = sp.jump_height
    c.pos(RIG, [(0, (0, 0, 0)), (0.12 * L, (0, -0.08 * H, 0)), (0.3 * L, (0, 0.7 * H, 0)), (0.5 * L, (0, H, 0)),
                (0.7 * L, (0, 0.7 * H, 0)), (0.88 * L, (0, -0.06 * H, 0)), (L, (0, 0, 0))])
    c.rot(RIG, [(0, (0, 0, 0)), (0.15 * L, (-sp.jump_pitch, 0, 0)), (0.5 * L, (0, 0, 0)),
                (0.8 * L, (0.8 * sp.jump_pitch, 0, 0)), (L, (0, 0, 0))])
    tuck = sp.jump_tuck
    for leg in LEGS:
        hind = leg.startswith("LegH")
        splay = sp.leg_splay if leg.endswith("L") else -sp.leg_splay
        if hind:  # push off, then fold under
            hip = [(0, (0, 0, splay)), (0.2 * L, (tuck * 0.9, 0, splay)), (0.5 * L, (-tuck * 0.4, 0, splay)),
                   (0.85 * L, (-tuck * 0.2, 0, splay)), (L, (0, 0, splay))]
            knee = [(0, (0, 0, 0)), (0.2 * L, (-10, 0, 0)), (0.5 * L, (-tuck * 1.2, 0, 0)), (0.85 * L, (-20, 0, 0)), (L, (0, 0, 0))]
        else:  # reach forward and tuck, then stretch for the landing
            hip = [(0, (0, 0, splay)), (0.2 * L, (-tuck, 0, splay)), (0.5 * L, (-tuck * 0.8, 0, splay)),
                   (0.75 * L, (-tuck * 0.4, 0, splay)), (L, (0, 0, splay))]
            knee = [(0, (0, 0, 0)), (0.2 * L, (tuck * 1.5, 0, 0)), (0.5 * L, (tuck * 1.2, 0, 0)), (0.75 * L, (10, 0, 0)), (L, (0, 0, 0))]
        c.rot(leg_path(leg), hip)
        c.rot(leg_path(leg) + "/Knee", knee)
    c.rot(f"{RIG}/Neck", [(0, (sp.neck_pitch, 0, 0)), (0.2 * L, (sp.neck_pitch - 15, 0, 0)), (0.8 * L, (sp.neck_pitch + 10, 0, 0)), (L, (sp.neck_pitch, 0, 0))])
    c.rot(f"{RIG}/Neck/Head", [(0, (0, 0, 0))])
    c.rot(f"{RIG}/Tail", [(0, (sp.tail_pitch, 0, 0)), (0.4 * L, (sp.tail_pitch - 25, 0, 0)), (L, (sp.tail_pitch, 0, 0))])
    c.event(L, "PlayRunAnim")
    return c


def run_death_clip(sp):
    """Shot at full tilt: the forelegs give, the chest ploughs in and the body slides on."""
    L = 1.0
    c = Clip("run_death", L, "Once")
    d = sp.collapse
    c.pos(RIG, [(0, (0, 0, 0)), (0.15 * L, (0, 0.05, 0.25)), (0.45 * L, (0, -0.6 * d, 0.7)), (0.7 * L, (0, -d, 1.0)), (L, (0, -d, 1.1))])
    c.rot(RIG, [(0, (0, 0, 0)), (0.2 * L, (10, 0, 0)), (0.45 * L, (sp.plough, 0, 4)), (0.7 * L, (sp.plough * 0.5, 0, 6)), (L, (sp.plough * 0.3, 0, 6))])
    for leg in LEGS:
        hind = leg.startswith("LegH")
        splay = sp.leg_splay if leg.endswith("L") else -sp.leg_splay
        if hind:
            hip = [(0, (0, 0, splay)), (0.3 * L, (30, 0, splay)), (0.7 * L, (-55, 0, splay)), (L, (-60, 0, splay))]
            knee = [(0, (0, 0, 0)), (0.3 * L, (-10, 0, 0)), (0.7 * L, (-110, 0, 0)), (L, (-120, 0, 0))]
        else:
            hip = [(0, (0, 0, splay)), (0.25 * L, (-30, 0, splay)), (0.5 * L, (40, 0, splay)), (L, (70, 0, splay))]
            knee = [(0, (0, 0, 0)), (0.25 * L, (20, 0, 0)), (0.5 * L, (90, 0, 0)), (L, (120, 0, 0))]
        c.rot(leg_path(leg), hip)
        c.rot(leg_path(leg) + "/Knee", knee)
    c.rot(f"{RIG}/Neck", [(0, (sp.neck_pitch, 0, 0)), (0.4 * L, (sp.neck_pitch + 25, 0, 0)), (L, (sp.neck_pitch + 45, 10, 0))])
    c.rot(f"{RIG}/Neck/Head", [(0, (0, 0, 0)), (L, (10, 15, 10))])
    c.rot(f"{RIG}/Tail", [(0, (sp.tail_pitch, 0, 0)), (L, (sp.tail_pitch + sp.tail_death, 0, 0))])
    c.event(L, "DeerAnimationEvent", 1)
    return c


def death_clip(sp):
    """Topples over sideways, with a small bounce; the clip only turns the pivot at the flank,
    so it can follow the running death from wherever that left the body."""
    L = 1.3
    c = Clip("Death", L, "Once")
    # Negative roll tips the body over the pivot at +x, onto its flank.
    c.rot("Fall", [(0, (0, 0, 0)), (0.2, (0, 0, -6)), (0.45, (0, 0, -30)), (0.7, (0, 0, -93)), (0.82, (0, 0, -84)),
                   (0.95, (0, 0, -90)), (L, (0, 0, -90))])
    return c


def build_clips(sp):
    clips = []
    clips.append(gait_clip(sp, "RunLoop", sp.run_cycle, sp.run_phases, sp.run_hip, sp.run_knee, sp.run_bob,
                           sp.run_pitch, sp.run_extra))
    clips.append(gait_clip(sp, "Walk", sp.walk_cycle, (0.25, 0.75, 0.0, 0.5), sp.walk_hip, sp.walk_knee,
                           sp.run_bob * 0.3, sp.run_pitch * 0.3, sp.walk_extra, playback=0.2))
    clips.append(jump_clip(sp))
    clips.append(run_death_clip(sp))
    clips.append(death_clip(sp))
    look = sp.look
    clips.append(idle_clip(sp, "Idle", 4.0,
                           [(0, (0, 0, 0)), (1.0, (0, look * 0.5, 0)), (2.2, (0, look * 0.5, 0)), (3.0, (0, -look * 0.3, 0)), (4.0, (0, 0, 0))],
                           [(0, (0, 0)), (2.0, (-4, 0)), (4.0, (0, 0))]))
    clips.append(idle_clip(sp, "IdleAnimation1", 5.0,
                           [(0, (0, 0, 0)), (0.8, (0, look, 0)), (2.0, (0, look, 5)), (2.8, (0, -look, 0)), (4.0, (0, -look, -5)), (5.0, (0, 0, 0))],
                           [(0, (0, 0)), (0.8, (0, look * 0.3)), (2.8, (0, -look * 0.3)), (5.0, (0, 0))]))
    clips.append(idle_clip(sp, "IdleAnimation2", 4.0,
                           [(0, (0, 0, 0)), (0.6, (-15, 0, 0)), (1.4, (-15, look * 0.6, 0)), (2.4, (-15, -look * 0.4, 0)), (3.2, (0, 0, 0)), (4.0, (0, 0, 0))],
                           [(0, (0, 0)), (0.6, (-sp.alert, 0)), (3.2, (-sp.alert, 0)), (4.0, (0, 0))], tail_amp=25))
    graze = sp.graze
    clips.append(idle_clip(sp, "Eating", 4.0,
                           [(0, (15, 0, 0)), (0.5, (25, 0, 0)), (1.0, (15, 10, 0)), (1.5, (25, -10, 0)), (2.0, (15, 0, 0)),
                            (2.6, (0, look * 0.4, 0)), (3.3, (0, look * 0.4, 0)), (4.0, (15, 0, 0))],
                           [(0, (graze, 0)), (2.0, (graze, 0)), (2.5, (0, 0)), (3.4, (0, 0)), (4.0, (graze, 0))]))
    return [c.json() for c in clips]


# ---------------------------------------------------------------- models


def leg(name, hip, thigh, shin, thick, color, tex, hoof_color, splay=0, foot="sphere"):
    """A leg hanging from `hip`: thigh to the knee pivot, shin to the foot."""
    t = thick
    thigh_part = part("Thigh", "capsule", (0, -thigh / 2, 0), (t, thigh / 2 + t * 0.2, t * 1.05), color, texture=tex)
    shin_part = part("Shin", "capsule", (0, -shin / 2, 0), (t * 0.7, shin / 2 + t * 0.1, t * 0.75), color, texture=tex)
    hoof = part("Hoof", foot, (0, -shin, 0.02), (t * 0.85, t * 0.6, t * 1.1), hoof_color)
    knee = obj("Knee", (0, -thigh, 0), children=[shin_part, hoof])
    return obj(name, hip, rot=(0, 0, splay), children=[thigh_part, knee])


def animal_prefab(sp):
    rig_children = sp.parts()
    rig = obj("Rig", children=rig_children)
    frame = obj("Frame", (-sp.half_width, 0, 0), children=[rig])
    fall = obj("Fall", (sp.half_width, 0, 0), children=[frame])
    model = obj("Model", comps=[
        {"type": "Animation", "clips": build_clips(sp), "clip": "RunLoop", "playAutomatically": False},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": sp.mass},
        {"type": "DeerAnimationScript"},
        {"type": "PlayAnim"},
    ], children=[fall])
    camera = obj("EnemyCamera", sp.camera_pos, rot=(12, 180, 0), active=False,
                 comps=[{"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.2, "farClipPlane": 400}])
    # Untagged: the herd mover's flight takes every object tagged "Deer", and a spawned runner
    # must not be pulled off its path by it. Scripted herds tag their own animals.
    root = obj(sp.root, comps=[
        {"type": "Enemy", "skinMeshName": sp.skin, "textureName": sp.wounded, "speed": sp.speed,
         "currentAnimation_": sp.state, "tag": 0},
        {"type": "AudioSource", "clip": sp.hit_sound, "volume": 0.6, "spatialBlend": 1, "minDistance": 5, "maxDistance": 300},
    ], children=[model, camera])
    return {"objects": [root]}


# Deer: slender, long legs, antlers.
def deer_parts():
    tex = "Images/deerskin"
    fur, dark, pale, bone, hoof = "#ffffff", "#d8d0c8", "#efe6d6", "#d9c9a3", "#2a2118"
    parts = [
        part("RedDeer", "capsule", (0, 1.05, 0), (0.42, 0.72, 0.5), fur, rot=(90, 0, 0), texture=tex),
        part("Chest", "sphere", (0, 1.02, 0.42), (0.46, 0.56, 0.5), fur, texture=tex),
        part("Haunch", "sphere", (0, 1.06, -0.45), (0.44, 0.52, 0.46), fur, texture=tex),
        part("Belly", "capsule", (0, 0.92, 0.0), (0.32, 0.5, 0.26), "#cdb592", rot=(90, 0, 0)),
        part("Rump", "sphere", (0, 1.12, -0.72), (0.26, 0.28, 0.1), pale),
        collider("DeerBodyCollider", "CapsuleCollider", (0, 1.05, 0), radius=0.3, height=1.6, direction=2),
        collider("joint18", "SphereCollider", (0, 1.05, -0.5), radius=0.28),
    ]
    for name, x, z in (("LegFL", -0.13, 0.5), ("LegFR", 0.13, 0.5), ("LegHL", -0.13, -0.5), ("LegHR", 0.13, -0.5)):
        parts.append(leg(name, (x, 0.95, z), 0.45, 0.5, 0.1, dark, tex, hoof))
    antler = []
    for side in (-1, 1):
        s = side
        antler += [
            part("Beam" + ("L" if s < 0 else "R"), "cylinder", (0.07 * s, 0.2, -0.02), (0.035, 0.16, 0.035), bone, rot=(-20, 0, -25 * s)),
            part("Upper" + ("L" if s < 0 else "R"), "cylinder", (0.17 * s, 0.42, -0.1), (0.03, 0.12, 0.03), bone, rot=(-35, 0, -10 * s)),
            part("Brow" + ("L" if s < 0 else "R"), "cylinder", (0.1 * s, 0.25, 0.07), (0.022, 0.07, 0.022), bone, rot=(50, 0, -20 * s)),
            part("Tine" + ("L" if s < 0 else "R"), "cylinder", (0.22 * s, 0.4, 0.0), (0.02, 0.08, 0.02), bone, rot=(20, 0, -45 * s)),
            part("Top" + ("L" if s < 0 else "R"), "cone", (0.2 * s, 0.56, -0.17), (0.04, 0.1, 0.04), bone, rot=(-30, 0, 10 * s)),
            part("Ear" + ("L" if s < 0 else "R"), "sphere", (0.12 * s, 0.1, -0.05), (0.06, 0.16, 0.04), fur, rot=(0, 0, -50 * s), texture=tex),
            part("Eye" + ("L" if s < 0 else "R"), "sphere", (0.085 * s, 0.04, 0.1), (0.035, 0.035, 0.035), "#111111"),
        ]
    head = obj("Head", (0, 0.62, 0.2), children=[
        part("Skull", "capsule", (0, 0, 0.08), (0.17, 0.16, 0.19), fur, rot=(80, 0, 0), texture=tex),
        part("Muzzle", "capsule", (0, -0.05, 0.26), (0.11, 0.1, 0.12), fur, rot=(95, 0, 0), texture=tex),
        part("Nose", "sphere", (0, -0.06, 0.36), (0.07, 0.06, 0.05), "#1c1612"),
        collider("DeerHeadCollider", "SphereCollider", (0, 0, 0.12), radius=0.17),
    ] + antler)
    neck = obj("Neck", (0, 1.18, 0.6), children=[
        part("NeckMesh", "capsule", (0, 0.3, 0.1), (0.17, 0.3, 0.2), fur, rot=(18, 0, 0), texture=tex),
        part("Throat", "sphere", (0, 0.2, 0.12), (0.16, 0.3, 0.14), pale, rot=(18, 0, 0)),
        collider("DeerNeckCollider", "SphereCollider", (0, 0.3, 0.1), radius=0.17),
        head,
    ])
    tail = obj("Tail", (0, 1.2, -0.74), children=[part("TailMesh", "sphere", (0, -0.05, -0.02), (0.1, 0.18, 0.07), pale)])
    return parts + [neck, tail]


# Cheetah: lean, deep chest, small head, long ringed tail, spotted coat.
def cheetah_parts():
    tex = "Images/cheetahskin"
    fur, pale, dark = "#ffffff", "#efe2c0", "#1a1510"
    parts = [
        part("CheetahBody", "capsule", (0, 0.72, -0.05), (0.3, 0.64, 0.32), fur, rot=(88, 0, 0), texture=tex, tiling=[2, 2]),
        part("Chest", "sphere", (0, 0.72, 0.38), (0.34, 0.44, 0.42), fur, texture=tex),
        part("Hips", "sphere", (0, 0.76, -0.5), (0.3, 0.34, 0.36), fur, texture=tex),
        part("Belly", "capsule", (0, 0.62, 0.05), (0.2, 0.4, 0.18), "#d8c08a", rot=(92, 0, 0)),
        collider("DeerBodyCollider", "CapsuleCollider", (0, 0.72, 0), radius=0.22, height=1.4, direction=2),
        collider("joint18", "SphereCollider", (0, 0.75, -0.45), radius=0.2),
    ]
    for name, x, z in (("LegFL", -0.1, 0.42), ("LegFR", 0.1, 0.42), ("LegHL", -0.11, -0.5), ("LegHR", 0.11, -0.5)):
        parts.append(leg(name, (x, 0.68, z), 0.34, 0.36, 0.085, fur, tex, "#3b2f22"))
    ears = []
    for s in (-1, 1):
        side = "L" if s < 0 else "R"
        ears += [
            part("Ear" + side, "sphere", (0.08 * s, 0.1, -0.02), (0.06, 0.06, 0.025), fur, texture=tex),
            part("Eye" + side, "sphere", (0.055 * s, 0.035, 0.1), (0.03, 0.028, 0.03), "#2b1d08"),
            part("TearLine" + side, "capsule", (0.05 * s, -0.02, 0.13), (0.012, 0.045, 0.012), dark, rot=(30, 0, 8 * s)),
        ]
    head = obj("Head", (0, 0.06, 0.28), children=[
        part("Skull", "sphere", (0, 0, 0.05), (0.2, 0.17, 0.21), fur, texture=tex),
        part("Muzzle", "sphere", (0, -0.035, 0.14), (0.12, 0.09, 0.1), pale),
        part("Nose", "sphere", (0, -0.02, 0.19), (0.04, 0.03, 0.03), dark),
        collider("DeerHeadCollider", "SphereCollider", (0, 0, 0.06), radius=0.13),
    ] + ears)
    # Head carried low, in line with the back: the neck runs forward more than up.
    neck = obj("Neck", (0, 0.8, 0.5), children=[
        part("NeckMesh", "capsule", (0, 0.04, 0.13), (0.15, 0.17, 0.16), fur, rot=(72, 0, 0), texture=tex),
        collider("DeerNeckCollider", "SphereCollider", (0, 0.04, 0.12), radius=0.12),
        head,
    ])
    # A long tail that droops and curls up at the end, with dark rings near the tip.
    tail_tip = obj("TailTip", (0, 0, -0.38), rot=(-35, 0, 0), children=[
        part("TailEnd", "capsule", (0, 0, -0.16), (0.045, 0.17, 0.045), fur, rot=(90, 0, 0), texture=tex),
        part("Ring1", "sphere", (0, 0, -0.1), (0.055, 0.055, 0.05), dark),
        part("Ring2", "sphere", (0, 0, -0.2), (0.052, 0.052, 0.05), dark),
        part("Tuft", "sphere", (0, 0, -0.32), (0.05, 0.05, 0.06), "#f4eee0"),
    ])
    tail = obj("Tail", (0, 0.8, -0.72), children=[
        part("TailBase", "capsule", (0, 0, -0.2), (0.055, 0.22, 0.055), fur, rot=(90, 0, 0), texture=tex),
        tail_tip,
    ])
    return parts + [neck, tail]


# Crocodile: long and low, short splayed legs, long flat snout and a heavy tapering tail.
def crocodile_parts():
    tex = "Images/crocodileskin"
    hide, belly, dark = "#ffffff", "#b8b48a", "#1f2412"
    parts = [
        part("CrocodileBody", "capsule", (0, 0.32, 0), (0.62, 0.95, 0.3), hide, rot=(90, 0, 0), texture=tex, tiling=[2, 3]),
        part("Belly", "capsule", (0, 0.24, 0), (0.52, 0.9, 0.18), belly, rot=(90, 0, 0)),
        part("Ridge", "cylinder", (0, 0.46, -0.1), (0.12, 0.8, 0.04), dark, rot=(90, 0, 0)),
        collider("DeerBodyCollider", "CapsuleCollider", (0, 0.32, 0), radius=0.3, height=2.0, direction=2),
        collider("joint18", "SphereCollider", (0, 0.32, -0.7), radius=0.28),
    ]
    for name, x, z in (("LegFL", -0.3, 0.6), ("LegFR", 0.3, 0.6), ("LegHL", -0.3, -0.6), ("LegHR", 0.3, -0.6)):
        parts.append(leg(name, (x, 0.2, z), 0.2, 0.2, 0.1, hide, tex, dark))
    eyes = []
    for s in (-1, 1):
        side = "L" if s < 0 else "R"
        eyes += [
            part("EyeBump" + side, "sphere", (0.1 * s, 0.1, 0.0), (0.09, 0.08, 0.11), hide, texture=tex),
            part("Eye" + side, "sphere", (0.11 * s, 0.13, 0.03), (0.04, 0.04, 0.04), "#c9b22a"),
        ]
    teeth = [part(f"Tooth{i}", "cone", (0.085 * s, -0.05, 0.2 + 0.12 * i), (0.025, 0.04, 0.025), "#f0ecd8", rot=(180, 0, 0))
             for i in range(5) for s in (-1, 1)]
    head = obj("Head", (0, 0.02, 0.18), children=[
        part("Skull", "capsule", (0, 0.02, 0.08), (0.3, 0.2, 0.14), hide, rot=(90, 0, 0), texture=tex),
        part("Snout", "capsule", (0, -0.0, 0.5), (0.19, 0.38, 0.09), hide, rot=(90, 0, 0), texture=tex),
        part("Jaw", "capsule", (0, -0.07, 0.45), (0.18, 0.38, 0.06), belly, rot=(90, 0, 0)),
        part("Nostrils", "sphere", (0, 0.04, 0.85), (0.09, 0.05, 0.07), dark),
        collider("DeerHeadCollider", "SphereCollider", (0, 0.0, 0.3), radius=0.2),
    ] + eyes + teeth)
    neck = obj("Neck", (0, 0.3, 0.85), children=[
        part("NeckMesh", "capsule", (0, 0.0, 0.08), (0.42, 0.2, 0.24), hide, rot=(90, 0, 0), texture=tex),
        collider("DeerNeckCollider", "SphereCollider", (0, 0, 0.05), radius=0.22),
        head,
    ])
    tail_mid = obj("TailMid", (0, 0, -0.8), children=[
        part("TailMidMesh", "capsule", (0, 0, -0.4), (0.2, 0.5, 0.14), hide, rot=(90, 0, 0), texture=tex),
        part("Ridge2", "cylinder", (0, 0.08, -0.35), (0.08, 0.4, 0.05), dark, rot=(90, 0, 0)),
        obj("TailTip", (0, 0, -0.8), children=[part("TailTipMesh", "cone", (0, 0, -0.35), (0.13, 0.75, 0.08), hide, rot=(-90, 0, 0), texture=tex)]),
    ])
    tail = obj("Tail", (0, 0.3, -0.9), children=[
        part("TailBase", "capsule", (0, 0, -0.4), (0.4, 0.52, 0.22), hide, rot=(90, 0, 0), texture=tex),
        tail_mid,
    ])
    return parts + [neck, tail]


# Hippo: a barrel on short thick legs with a huge blunt head.
def hippo_parts():
    tex = "Images/hipposkin"
    hide, pink, dark = "#ffffff", "#c98f92", "#2a2024"
    parts = [
        part("HippoBody", "capsule", (0, 1.0, 0), (1.25, 1.2, 1.15), hide, rot=(90, 0, 0), texture=tex, tiling=[2, 2]),
        part("Belly", "capsule", (0, 0.78, 0), (1.0, 1.0, 0.8), hide, rot=(90, 0, 0), texture=tex),
        collider("DeerBodyCollider", "CapsuleCollider", (0, 1.0, 0), radius=0.62, height=2.6, direction=2),
        collider("joint18", "SphereCollider", (0, 1.0, -0.8), radius=0.55),
    ]
    for name, x, z in (("LegFL", -0.38, 0.75), ("LegFR", 0.38, 0.75), ("LegHL", -0.38, -0.75), ("LegHR", 0.38, -0.75)):
        parts.append(leg(name, (x, 0.55, z), 0.28, 0.27, 0.3, hide, tex, "#5a4850", foot="cylinder"))
    bits = []
    for s in (-1, 1):
        side = "L" if s < 0 else "R"
        bits += [
            part("Ear" + side, "sphere", (0.27 * s, 0.44, -0.14), (0.11, 0.13, 0.07), hide, texture=tex),
            part("Eye" + side, "sphere", (0.28 * s, 0.34, 0.1), (0.12, 0.12, 0.12), hide, texture=tex),
            part("Pupil" + side, "sphere", (0.32 * s, 0.37, 0.14), (0.045, 0.045, 0.045), "#120d0d"),
            part("Nostril" + side, "sphere", (0.18 * s, 0.22, 0.86), (0.08, 0.07, 0.08), hide, texture=tex),
            part("Tusk" + side, "cone", (0.25 * s, -0.1, 0.8), (0.05, 0.12, 0.05), "#efe8d4"),
        ]
    head = obj("Head", (0, 0.15, 0.3), children=[
        part("Skull", "sphere", (0, 0.12, 0.05), (0.85, 0.66, 0.85), hide, texture=tex),
        part("Muzzle", "sphere", (0, -0.02, 0.6), (0.9, 0.6, 0.62), hide, texture=tex),
        part("Mouth", "capsule", (0, -0.2, 0.62), (0.05, 0.4, 0.5), pink, rot=(0, 0, 90)),
        collider("DeerHeadCollider", "SphereCollider", (0, 0.05, 0.35), radius=0.42),
    ] + bits)
    neck = obj("Neck", (0, 1.05, 1.15), children=[
        part("NeckMesh", "sphere", (0, 0.0, 0.1), (0.9, 0.85, 0.7), hide, texture=tex),
        collider("DeerNeckCollider", "SphereCollider", (0, 0, 0.1), radius=0.42),
        head,
    ])
    tail = obj("Tail", (0, 1.25, -1.15), children=[part("TailMesh", "capsule", (0, -0.12, -0.05), (0.07, 0.16, 0.06), hide, texture=tex)])
    return parts + [neck, tail]


# Buffalo: heavy shoulders, low head, thick horns curving out, down and up.
def buffalo_parts():
    tex = "Images/buffaloskin"
    hide, horn, dark = "#ffffff", "#3a3530", "#120e0b"
    parts = [
        part("BuffaloBody", "capsule", (0, 1.15, -0.1), (0.9, 0.95, 0.95), hide, rot=(85, 0, 0), texture=tex, tiling=[2, 2]),
        part("Shoulders", "sphere", (0, 1.38, 0.45), (1.0, 1.1, 1.0), hide, texture=tex),
        part("Hump", "sphere", (0, 1.62, 0.35), (0.7, 0.5, 0.8), hide, texture=tex),
        part("Haunch", "sphere", (0, 1.12, -0.75), (0.82, 0.85, 0.75), hide, texture=tex),
        collider("DeerBodyCollider", "CapsuleCollider", (0, 1.2, 0), radius=0.55, height=2.2, direction=2),
        collider("joint18", "SphereCollider", (0, 1.15, -0.7), radius=0.45),
    ]
    for name, x, z in (("LegFL", -0.28, 0.55), ("LegFR", 0.28, 0.55), ("LegHL", -0.27, -0.75), ("LegHR", 0.27, -0.75)):
        parts.append(leg(name, (x, 0.85, z), 0.42, 0.42, 0.2, hide, tex, dark))
    horns = []
    for s in (-1, 1):
        side = "L" if s < 0 else "R"
        horns += [
            part("Boss" + side, "sphere", (0.12 * s, 0.2, -0.02), (0.26, 0.14, 0.2), horn),
            obj("Horn" + side, (0.2 * s, 0.18, -0.02), rot=(0, 0, -75 * s), children=[
                part("HornBase", "cylinder", (0, 0.14, 0), (0.1, 0.14, 0.1), horn),
                obj("Bend", (0, 0.28, 0), rot=(0, 0, -70 * s), children=[
                    part("HornMid", "cylinder", (0, 0.12, 0), (0.075, 0.12, 0.075), horn),
                    obj("Curl", (0, 0.24, 0), rot=(0, 0, -60 * s), children=[
                        part("HornTip", "cone", (0, 0.1, 0), (0.06, 0.22, 0.06), horn)]),
                ]),
            ]),
            part("Ear" + side, "sphere", (0.26 * s, 0.06, -0.08), (0.16, 0.07, 0.1), hide, texture=tex),
            part("Eye" + side, "sphere", (0.15 * s, 0.04, 0.12), (0.05, 0.05, 0.05), "#050403"),
        ]
    head = obj("Head", (0, 0.05, 0.25), children=[
        part("Skull", "sphere", (0, 0.02, 0.08), (0.42, 0.42, 0.45), hide, texture=tex),
        part("Muzzle", "capsule", (0, -0.12, 0.3), (0.3, 0.2, 0.28), hide, rot=(60, 0, 0), texture=tex),
        part("Nose", "sphere", (0, -0.2, 0.44), (0.24, 0.14, 0.12), dark),
        collider("DeerHeadCollider", "SphereCollider", (0, 0, 0.15), radius=0.3),
    ] + horns)
    neck = obj("Neck", (0, 1.3, 0.95), children=[
        part("NeckMesh", "sphere", (0, -0.05, 0.1), (0.6, 0.7, 0.55), hide, texture=tex),
        part("Dewlap", "sphere", (0, -0.3, 0.12), (0.3, 0.3, 0.3), hide, texture=tex),
        collider("DeerNeckCollider", "SphereCollider", (0, -0.05, 0.1), radius=0.32),
        head,
    ])
    tail = obj("Tail", (0, 1.35, -1.1), children=[
        part("TailMesh", "capsule", (0, -0.3, -0.03), (0.05, 0.3, 0.05), hide, texture=tex),
        part("Tuft", "sphere", (0, -0.62, -0.03), (0.1, 0.16, 0.1), dark),
    ])
    return parts + [neck, tail]


def croc_walk_extra(c, length, n):
    # The body snakes from side to side; the tail follows a beat later.
    c.tracks = [t for t in c.tracks if t["path"] not in (RIG, f"{RIG}/Tail")]
    c.pos(RIG, [(0, (0, 0, 0))])
    c.rot(RIG, sampled(length, n, lambda u: (0, 9 * math.sin(2 * math.pi * u), 0)))
    c.rot(f"{RIG}/Tail", sampled(length, n, lambda u: (0, -16 * math.sin(2 * math.pi * u - 0.8), 0)))
    c.rot(f"{RIG}/Tail/TailMid", sampled(length, n, lambda u: (0, -20 * math.sin(2 * math.pi * u - 1.6), 0)))


SPECIES = [
    # The deer's leap lasts 1.2 s: a kill counts only in mid-leap, and a shorter one is over soon
    # after a person has seen it begin and reacted.
    Species(file="Deer", tail_death=30, root="Deer", skin="RedDeer", wounded="deerwounded", hit_sound="Sound/DeerHit",
            parts=deer_parts, half_width=0.24, mass=90, speed=0.05, state="RunLoop", camera_pos=(0, 2.2, 4.0),
            run_cycle=0.62, run_phases=(0.0, 0.08, 0.5, 0.58), run_hip=42, run_knee=70, run_bob=0.14, run_pitch=6, run_extra=None,
            walk_cycle=1.3, walk_hip=20, walk_knee=35, walk_extra=None, leg_splay=0,
            neck_pitch=0, tail_pitch=0, tail_sway=8, look=45, alert=18, graze=75,
            jump_time=1.2, jump_height=1.3, jump_pitch=22, jump_tuck=55, collapse=0.55, plough=22),
    Species(file="Cheetah", tail_death=20, root="CheetahDeer", skin="CheetahBody", wounded="cheetahwounded", hit_sound="Sound/CheetahHit",
            parts=cheetah_parts, half_width=0.17, mass=50, speed=0.07, state="RunLoop", camera_pos=(0, 1.6, 3.2),
            run_cycle=0.42, run_phases=(0.0, 0.1, 0.5, 0.6), run_hip=55, run_knee=80, run_bob=0.1, run_pitch=9, run_extra=None,
            walk_cycle=1.1, walk_hip=22, walk_knee=40, walk_extra=None, leg_splay=0,
            neck_pitch=0, tail_pitch=10, tail_sway=14, look=55, alert=20, graze=55,
            jump_time=0.8, jump_height=0.9, jump_pitch=18, jump_tuck=60, collapse=0.4, plough=20,
            steady_head=1.0),
    Species(file="Crocodile", tail_death=-3, root="CrocodileDeer", skin="CrocodileBody", wounded="crocodilewounded", hit_sound="Sound/CrocodileHit",
            parts=crocodile_parts, half_width=0.32, mass=400, speed=0.03, state="RunLoop", camera_pos=(0, 1.5, 5.0),
            run_cycle=0.7, run_phases=(0.0, 0.5, 0.5, 0.0), run_hip=35, run_knee=30, run_bob=0.03, run_pitch=2, run_extra=croc_walk_extra,
            walk_cycle=1.6, walk_hip=25, walk_knee=20, walk_extra=croc_walk_extra, leg_splay=62,
            neck_pitch=0, tail_pitch=0, tail_sway=12, look=25, alert=12, graze=-8,
            jump_time=0.8, jump_height=0.5, jump_pitch=14, jump_tuck=35, collapse=0.08, plough=4),
    Species(file="Hippo", tail_death=10, root="HippoDeer", skin="HippoBody", wounded="hippowounded", hit_sound="Sound/HippoHit",
            parts=hippo_parts, half_width=0.62, mass=1500, speed=0.025, state="RunLoop", camera_pos=(0, 3.0, 6.5),
            run_cycle=0.8, run_phases=(0.0, 0.5, 0.5, 0.0), run_hip=26, run_knee=30, run_bob=0.1, run_pitch=3, run_extra=None,
            walk_cycle=1.6, walk_hip=16, walk_knee=20, walk_extra=None, leg_splay=0,
            neck_pitch=0, tail_pitch=0, tail_sway=25, look=30, alert=10, graze=30,
            jump_time=1.0, jump_height=0.55, jump_pitch=8, jump_tuck=30, collapse=0.3, plough=8),
    Species(file="Buffalo", tail_death=25, root="BuffaloDeer", skin="BuffaloBody", wounded="buffalowounded", hit_sound="Sound/BuffaloHit",
            parts=buffalo_parts, half_width=0.45, mass=700, speed=0.04, state="RunLoop", camera_pos=(0, 3.0, 5.5),
            run_cycle=0.7, run_phases=(0.0, 0.1, 0.5, 0.6), run_hip=34, run_knee=55, run_bob=0.12, run_pitch=4, run_extra=None,
            walk_cycle=1.5, walk_hip=18, walk_knee=30, walk_extra=None, leg_splay=0,
            neck_pitch=0, tail_pitch=0, tail_sway=20, look=35, alert=12, graze=40,
            jump_time=0.95, jump_height=0.9, jump_pitch=14, jump_tuck=45, collapse=0.45, plough=14),
]


def hurdle_prefab():
    wood, dark = "#7a5a36", "#4d3820"
    children = []
    for s in (-1, 1):
        children.append(part("Post" + ("L" if s < 0 else "R"), "cylinder", (2.2 * s, 0.6, 0), (0.14, 0.6, 0.14), dark))
    children += [
        part("RailTop", "cylinder", (0, 0.95, 0), (0.1, 2.3, 0.1), wood, rot=(0, 0, 90)),
        part("RailLow", "cylinder", (0, 0.5, 0), (0.09, 2.3, 0.09), wood, rot=(0, 0, 92)),
        part("Brace", "cylinder", (0, 0.72, 0.02), (0.07, 2.2, 0.07), wood, rot=(0, 0, 75)),
    ]
    root = obj("Hurdle", comps=[
        {"type": "BoxCollider", "center": [0, 1.0, 0], "size": [5, 2, 4.5], "isTrigger": True},
        {"type": "HurdleDetection"},
    ], children=children)
    return {"objects": [root]}


os.makedirs(os.path.join(OUT, "Animals"), exist_ok=True)
for sp in SPECIES:
    write(os.path.join(OUT, "Animals", sp.file + ".json"), animal_prefab(sp))
write(os.path.join(OUT, "Hurdle.json"), hurdle_prefab())
print("wrote", len(SPECIES), "animals and the hurdle")

#!/usr/bin/env python3
"""The authoring table of the 25 missions: the one source of the gameplay scenes Level1 to
Level25 (assets/scenes/LevelN.json) and of the per-mission look limits of the look view
(assets/prefabs/Controls/LookView.json). A row names its place (a recipe in places.py), the
species, how the spawn area behaves, where the lanes run, how many fence lines cross them, the
look limits and the rifle the automatic player uses for it. The objective, kill counts, time limit
and reward are the game's mission table (src/state/LevelSelectionTable.cpp), not repeated here.

    python3 tools/content/missions.py            # writes all 25 scenes and the look limits
    python3 tools/content/missions.py --table    # prints the table as markdown

The committed JSON is what the game loads; the build does not run this script.
"""
import argparse
import json
import pathlib
import re
import sys
from collections import namedtuple

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import places  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]

SPECIES = {  # prefab, name of its root object (a hurdle makes an animal jump when it holds "Deer")
    "Deer": ("Animals/Deer", "Deer"),
    "Cheetah": ("Animals/Cheetah", "CheetahDeer"),
    "Crocodile": ("Animals/Crocodile", "CrocodileDeer"),
    "Hippo": ("Animals/Hippo", "HippoDeer"),
    "Buffalo": ("Animals/Buffalo", "BuffaloDeer"),
}

# n        mission number
# place    recipe in places.py
# species  the only animal of the scene (the one the objective names)
# distance metres from the stand to the middle lane; gap: metres between lanes; lanes: how many
# bearings degrees (0 ahead, + right) where a lane starts and ends: how long an animal is in view
# speed    metres per second along a lane (slower on the headshot missions: a head is a hand's
#          breadth across)
# count, wave, waves   the spawn area: most animals at once, most per wave, seconds between waves
# hurdles  fence lines across the lanes (0: none)
# density  share of the place's props (cover between the stand and the far lanes grows with it)
# look     yaw and pitch limits [minX, maxX, minY, maxY] in degrees
# rifle    the rifle the automatic player takes (the required one on 15 to 17)
Mission = namedtuple("Mission", "n place species distance gap lanes bearings speed count wave waves hurdles density look rifle")
M = Mission
TABLE = [
    #  n  place       species      dist gap ln bearings    m/s  cnt wv waves     hdl dens look                  rifle
    M(1,  "meadow",   "Deer",      34,  7,  2, (-28, 30),  4.0, 2,  2, (3, 6),   1,  1.0, [-60, 60, -10, 30],   "Rifle"),
    M(2,  "meadow",   "Deer",      38,  7,  2, (-30, 30),  3.5, 2,  2, (3, 6),   0,  1.0, [-60, 60, -10, 30],   "Rifle"),
    M(3,  "savanna",  "Cheetah",   40,  8,  2, (-32, 32),  5.5, 2,  2, (3, 6),   0,  1.0, [-65, 65, -10, 30],   "Rifle"),
    M(4,  "shore",    "Crocodile", 30,  6,  2, (-30, 30),  1.8, 2,  2, (3, 6),   0,  1.0, [-65, 65, -10, 30],   "Rifle"),
    M(5,  "forest",   "Deer",      42,  7,  2, (-30, 30),  4.5, 2,  1, (4, 7),   0,  1.0, [-65, 65, -10, 32],   "Rifle"),
    M(6,  "meadow",   "Deer",      44,  7,  2, (-30, 30),  3.5, 2,  2, (3, 6),   0,  1.0, [-60, 60, -8, 28],    "Rifle"),
    M(7,  "shore",    "Hippo",     42,  7,  2, (-30, 30),  2.6, 2,  2, (3, 5),   0,  1.0, [-60, 60, -8, 28],    "Rifle"),
    M(8,  "forest",   "Deer",      48,  7,  2, (-28, 28),  3.0, 2,  2, (3, 6),   0,  1.1, [-65, 65, -8, 30],    "Rifle"),
    M(9,  "savanna",  "Cheetah",   50,  8,  2, (-30, 30),  8.0, 3,  2, (3, 6),   0,  1.1, [-65, 65, -10, 30],   "Rifle"),
    M(10, "meadow",   "Deer",      50,  8,  3, (-30, 30),  5.0, 4,  2, (2, 4),   0,  1.1, [-65, 65, -10, 30],   "Rifle"),
    M(11, "savanna",  "Buffalo",   46,  8,  3, (-30, 30),  4.0, 5,  3, (2, 3),   0,  1.1, [-60, 60, -6, 35],    "Rifle"),
    M(12, "shore",    "Hippo",     48,  7,  3, (-30, 30),  3.0, 5,  3, (2, 3),   0,  1.1, [-60, 60, -6, 35],    "Rifle"),
    M(13, "savanna",  "Cheetah",   46,  8,  3, (-28, 28),  3.5, 4,  2, (2, 4),   0,  1.2, [-60, 60, -6, 35],    "Rifle"),
    M(14, "forest",   "Deer",      48,  8,  3, (-28, 28),  3.2, 4,  2, (2, 4),   0,  1.2, [-60, 60, -6, 35],    "Rifle"),
    M(15, "meadow",   "Deer",      52,  8,  3, (-30, 30),  5.0, 6,  3, (2, 3),   0,  1.2, [-65, 65, -8, 35],    "Hawk"),
    M(16, "forest",   "Deer",      56,  8,  3, (-30, 30),  4.5, 6,  3, (2, 3),   0,  1.2, [-70, 70, -12, 30],   "MK11"),
    M(17, "meadow",   "Deer",      52,  8,  3, (-30, 30),  4.2, 7,  3, (1.5, 2.5), 0, 1.2, [-70, 70, -12, 30],  "Mini"),
    M(18, "farmland", "Deer",      48,  9,  2, (-30, 30),  5.0, 3,  2, (2, 4),   3,  1.0, [-70, 70, -12, 30],   "Rifle"),
    M(19, "farmland", "Deer",      52,  9,  3, (-30, 30),  5.5, 4,  2, (2, 3),   3,  1.0, [-70, 70, -12, 32],   "Rifle"),
    M(20, "farmland", "Deer",      56,  9,  3, (-30, 30),  6.0, 5,  3, (2, 3),   4,  1.0, [-75, 75, -12, 32],   "Rifle"),
    M(21, "evening",  "Deer",      58,  8,  3, (-28, 28),  5.5, 5,  3, (2, 3),   0,  1.2, [-70, 70, -15, 25],   "Rifle"),
    M(22, "evening",  "Deer",      62,  8,  3, (-28, 28),  6.0, 5,  3, (2, 3),   0,  1.3, [-75, 75, -15, 25],   "Rifle"),
    M(23, "evening",  "Deer",      66,  8,  3, (-26, 26),  3.2, 4,  2, (2, 4),   0,  1.3, [-75, 75, -15, 28],   "Rifle"),
    M(24, "evening",  "Deer",      70,  8,  3, (-26, 26),  3.2, 4,  2, (2, 4),   0,  1.4, [-80, 80, -15, 28],   "Rifle"),
    M(25, "evening",  "Deer",      75,  8,  3, (-25, 25),  3.0, 4,  2, (2, 4),   0,  1.4, [-80, 80, -15, 30],   "Rifle"),
]


def compact(doc):
    """JSON without spaces, one placed prefab or path point a line: small to ship, and a change
    of one prop is one line of a diff."""
    text = json.dumps(doc, separators=(",", ":"))
    return re.sub(r'(?=\{"(prefab|name)":)', "\n", text) + "\n"


def write_look_limits():
    path = ROOT / "assets" / "prefabs" / "Controls" / "LookView.json"
    doc = json.loads(path.read_text())
    for c in doc["objects"][0]["components"]:
        if c["type"] == "SmoothMouseLook":
            c["constraint"] = [m.look for m in TABLE]
    text = json.dumps(doc, indent=1)
    # One mission's limits a line.
    text = re.sub(r"\[\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),\s*(-?\d+)\s*\]", r"[\1, \2, \3, \4]", text)
    path.write_text(text + "\n")


def markdown():
    rows = ["| n | place | species | distance m | lanes | bearings | m/s | at once | hurdles | rifle |",
            "|---|---|---|---|---|---|---|---|---|---|"]
    for m in TABLE:
        rows.append(f"| {m.n} | {places.PLACES[m.place]['title']} | {m.species} | {m.distance} | {m.lanes} | "
                    f"{m.bearings[0]}..{m.bearings[1]} | {m.speed} | {m.count} | {m.hurdles} | {m.rifle} |")
    return "\n".join(rows)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--table", action="store_true", help="print the table as markdown")
    ap.add_argument("--only", type=int, default=None, help="write one mission's scene")
    args = ap.parse_args()
    if args.table:
        print(markdown())
        return
    assert [m.n for m in TABLE] == list(range(1, 26))
    for m in TABLE:
        if args.only and m.n != args.only:
            continue
        prefab, root = SPECIES[m.species]
        doc = places.build_scene(m, prefab, root)
        (ROOT / "assets" / "scenes" / f"Level{m.n}.json").write_text(compact(doc))
    write_look_limits()
    print("wrote", 1 if args.only else len(TABLE), "mission scenes and the look limits")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The table of missions: the one place a mission is written. Everything else that depends on
how many missions there are, or on one mission's figures, is generated from it:

- the gameplay scenes Level1 ... LevelN (assets/scenes/LevelN.json), from the place columns;
- the per-mission look limits of the look view (assets/prefabs/Controls/LookView.json);
- the game's mission table rows and the level strip's geometry (src/state/MissionTableRows.h),
  which the C++ mission table (src/state/LevelSelectionTable.cpp) takes in columns that must
  hold exactly one value per mission;
- the missions' test list, each mission with the rifle it is played with
  (tests/missions/Missions.cmake);
- and, through tools/content/menu_scenes.py, which reads this table, the level buttons with
  their numbers and rewards (assets/scenes/MainMenu.json).

    python3 tools/content/missions.py            # writes all of the above but the menu scene
    python3 tools/content/menu_scenes.py         # writes the menu scene
    python3 tools/content/missions.py --table    # prints the table as markdown

The committed files are what the game loads and builds; the build does not run this script, but
the test content_in_sync fails when a committed file is not what the scripts write.
CONTENT_OUT=DIR writes the files under DIR instead of the repository (what that test does).
"""
import argparse
import json
import math
import pathlib
import re
import sys
from collections import namedtuple

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import out  # noqa: E402
import places  # noqa: E402
from rifles import RIFLES  # noqa: E402

ROOT, OUT, write = out.ROOT, out.OUT, out.write

SPECIES = {  # prefab, name of its root object (a hurdle makes an animal jump when it holds "Deer")
    "Deer": ("Animals/Deer", "Deer"),
    "Cheetah": ("Animals/Cheetah", "CheetahDeer"),
    "Crocodile": ("Animals/Crocodile", "CrocodileDeer"),
    "Hippo": ("Animals/Hippo", "HippoDeer"),
    "Buffalo": ("Animals/Buffalo", "BuffaloDeer"),
}

# n          mission number; the gameplay scene is "Level" followed by it
# objective  the text the player reads on the level selection, the objective screen and the dialogs
# kind, kills  what completes it: "normal" (kills of any kind), "head" (kills by a head shot), "row"
#            (head shots with no other kill between), "jump" (kills of animals in mid-jump)
# limit      the time limit (minutes, seconds; the seconds may be 60 or more, as the clock counts)
# within     the completion time (minutes, seconds) the kills must be made in, or None
# reward     cash paid on success
# required   the rifle the mission must be won with (its objective names it), or None for any;
#            the automatic player takes it, or the starting rifle
# place      recipe in places.py
# species    the only animal of the scene (the one the objective names)
# distance   metres from the stand to the middle lane; gap: metres between lanes; lanes: how many
# bearings   degrees (0 ahead, + right) where a lane starts and ends: how long an animal is in view
# speed      metres per second along a lane (slower on the headshot missions: a head is a hand's
#            breadth across)
# count, wave, waves   the spawn area: most animals at once, most per wave, seconds between waves
# hurdles    fence lines across the lanes (0: none)
# density    share of the place's props (cover between the stand and the far lanes grows with it)
# look       yaw and pitch limits [minX, maxX, minY, maxY] in degrees
Mission = namedtuple("Mission", "n objective kind kills limit within reward required "
                                "place species distance gap lanes bearings speed count wave waves hurdles density look")
M = Mission
TABLE = [
    #  n  objective                              kind   kills limit   within  reward req.    place      species      dist gap ln bearings    m/s  cnt wv waves     hdl dens look
    M( 1, "Kill 1 Deer",                          "normal",  1, (0, 45), None,    100, None,  "meadow",   "Deer",      34,  7,  2, (-28, 30),  3.0, 2,  2, (3, 6),   1,  1.0, [-60, 60, -10, 30]),
    M( 2, "Kill 2 Deer",                          "normal",  2, (0, 45), None,    110, None,  "meadow",   "Deer",      38,  7,  2, (-30, 30),  2.5, 3,  2, (2, 4),   0,  1.0, [-60, 60, -10, 30]),
    M( 3, "Kill 3 Cheetah",                       "normal",  3, (0, 75), None,    120, None,  "savanna",  "Cheetah",   32,  8,  2, (-32, 32),  3.0, 3,  2, (2, 3),   0,  1.0, [-65, 65, -10, 30]),
    M( 4, "Kill 2 Crocodile",                     "normal",  2, (0, 60), None,    130, None,  "shore",    "Crocodile", 30,  6,  2, (-30, 30),  1.8, 2,  2, (3, 6),   0,  1.0, [-65, 65, -10, 30]),
    M( 5, "Kill 3 Deer",                          "normal",  3, (2,  0), None,    140, None,  "forest",   "Deer",      42,  7,  2, (-30, 30),  3.4, 2,  1, (4, 7),   0,  1.0, [-65, 65, -10, 32]),
    M( 6, "Kill 2 Deer with headshot ",           "head",    2, (1, 30), None,    150, None,  "meadow",   "Deer",      34,  7,  2, (-30, 30),  2.2, 2,  2, (3, 6),   0,  1.0, [-60, 60, -8, 28]),
    M( 7, "Kill 2 HIPPO",                         "normal",  2, (0, 45), None,    160, None,  "shore",    "Hippo",     42,  7,  2, (-30, 30),  2.6, 2,  2, (3, 5),   0,  1.0, [-60, 60, -8, 28]),
    M( 8, "Kill 2 Deer with headshot",            "head",    2, (2,  0), None,    170, None,  "forest",   "Deer",      48,  7,  2, (-28, 28),  3.0, 2,  2, (3, 6),   0,  1.1, [-65, 65, -8, 30]),
    M( 9, "Kill 4 Cheetah",                       "normal",  4, (2, 20), None,    180, None,  "savanna",  "Cheetah",   50,  8,  2, (-30, 30),  8.0, 3,  2, (3, 6),   0,  1.1, [-65, 65, -10, 30]),
    M(10, "Kill 8 Deer",                          "normal",  8, (2,  0), None,    190, None,  "meadow",   "Deer",      50,  8,  3, (-30, 30),  5.0, 4,  2, (2, 4),   0,  1.1, [-65, 65, -10, 30]),
    M(11, "Kill 10 Buffalos",                     "normal", 10, (2,  0), (1, 30), 200, None,  "savanna",  "Buffalo",   46,  8,  3, (-30, 30),  4.0, 5,  3, (2, 3),   0,  1.1, [-60, 60, -6, 35]),
    M(12, "Kill 12 Hippos",                       "normal", 12, (2,  0), (2, 0),  210, None,  "shore",    "Hippo",     48,  7,  3, (-30, 30),  3.0, 5,  3, (2, 3),   0,  1.1, [-60, 60, -6, 35]),
    M(13, "Kill 5 Cheetah with Headshot",         "head",    5, (2,  0), (2, 0),  220, None,  "savanna",  "Cheetah",   28,  8,  3, (-28, 28),  1.8, 5,  2, (1.5, 3),   0,  1.2, [-60, 60, -6, 35]),
    M(14, "Kill 7 Deer with Headshot",            "head",    7, (2, 30), (2, 45), 230, None,  "forest",   "Deer",      44,  8,  3, (-28, 28),  2.0, 4,  2, (2, 4),   0,  1.2, [-60, 60, -6, 35]),
    M(15, "Kill 15 Deer with Hawk Rifle",         "normal", 15, (2,  0), None,    240, "Hawk", "meadow",   "Deer",      52,  8,  3, (-30, 30),  5.0, 6,  3, (2, 3),   0,  1.2, [-65, 65, -8, 35]),
    M(16, "Kill 15 Deer with MK11 Rifle",         "normal", 15, (1, 45), None,    250, "MK11", "forest",   "Deer",      56,  8,  3, (-30, 30),  4.5, 6,  3, (2, 3),   0,  1.2, [-70, 70, -12, 30]),
    M(17, "Kill 15 Deer with Mini Rifle",         "normal", 15, (1, 30), None,    260, "Mini", "meadow",   "Deer",      52,  8,  3, (-30, 30),  4.2, 7,  3, (1.5, 2.5), 0, 1.2, [-70, 70, -12, 30]),
    M(18, "Kill 4 Deer while Jumping",            "jump",    4, (2, 15), None,    270, None,  "farmland", "Deer",      48,  9,  2, (-30, 30),  3.5, 3,  2, (2, 4),   3,  1.0, [-70, 70, -12, 30]),
    M(19, "Kill 8 Deer while Jumping",            "jump",    8, (2, 45), None,    280, None,  "farmland", "Deer",      48,  9,  3, (-30, 30),  3.0, 5,  2, (2, 3),   4,  1.0, [-70, 70, -12, 32]),
    M(20, "Kill 10 Deer while Jumping",           "jump",   10, (2, 50), None,    290, None,  "farmland", "Deer",      50,  9,  3, (-30, 30),  3.0, 5,  3, (2, 3),   4,  1.0, [-75, 75, -12, 32]),
    M(21, "Kill 10 Deer",                         "normal", 10, (2, 25), None,    300, None,  "evening",  "Deer",      58,  8,  3, (-28, 28),  6.5, 4,  3, (2, 3),   0,  1.2, [-70, 70, -15, 25]),
    M(22, "Kill 10 Deer",                         "normal", 10, (2, 30), None,    310, None,  "evening",  "Deer",      62,  8,  3, (-28, 28),  6.0, 5,  3, (2, 3),   0,  1.3, [-75, 75, -15, 25]),
    M(23, "Kill 5 Deer with Headshot",            "head",    5, (3, 30), None,    320, None,  "evening",  "Deer",      66,  8,  3, (-26, 26),  3.2, 4,  2, (2, 4),   0,  1.3, [-75, 75, -15, 28]),
    M(24, "Kill 8 Deer with Headshot",            "head",    8, (6, 30), None,    330, None,  "evening",  "Deer",      70,  8,  3, (-26, 26),  3.2, 4,  2, (2, 4),   0,  1.4, [-80, 80, -15, 28]),
    M(25, "Kill 8 Deer with Headshots in a Row",  "row",     8, (9,  0), None,    340, None,  "evening",  "Deer",      70,  6,  3, (-25, 25),  2.0, 3,  2, (2, 4),   0,  1.4, [-80, 80, -15, 30]),
]


KINDS = ("normal", "head", "row", "jump")  # the kill columns, in the order the game reads them

# The level strip: the buttons a fixed step apart, five in view. The level selection places the
# strip in its own units, one position per five missions; the strip's parent maps those units
# onto the scroller's world x. Missions 1 to 5 sit at 1893 units (world 29.4) and each button
# further is 188.65 units (0.195 world units, also one mouse-wheel notch) along.
STRIP_IN_VIEW = 5
STRIP_FIRST_UNITS, STRIP_UNITS_PER_BUTTON = 1893.0, 188.65
STRIP_MAX_X, STRIP_STEP = 29.4, 0.195
# Where the level selection has always stood for missions 6-10, 11-15 and 16-20: a little off the
# derived places (949.75, 6.5 and -936.75), which players know, so they stay. The first group and
# the last (the strip's end) and any group beyond these take their derived places.
STRIP_INNER_POSITIONS_AS_SHIPPED = (984.0, 81.0, -860.0)


def strip_geometry(count):
    """The strip for `count` missions: the scroller's world range, the strip's position (in the
    level selection's units) for each five missions, and the world scale from units to x."""
    span = max(0, count - STRIP_IN_VIEW)  # buttons the strip scrolls by, end to end
    last = STRIP_FIRST_UNITS - span * STRIP_UNITS_PER_BUTTON
    groups = math.ceil(count / STRIP_IN_VIEW)
    positions = [round(max(last, STRIP_FIRST_UNITS - g * STRIP_IN_VIEW * STRIP_UNITS_PER_BUTTON), 2) for g in range(groups)]
    for g, x in enumerate(STRIP_INNER_POSITIONS_AS_SHIPPED, start=1):
        if g < groups - 1:
            positions[g] = x
    min_x, last = round(STRIP_MAX_X - span * STRIP_STEP, 4), round(last, 2)
    # The scene's figures from the rounded ends, so that a button sits where the code expects it.
    return {"min_x": min_x, "max_x": STRIP_MAX_X, "step": STRIP_STEP, "first": STRIP_FIRST_UNITS, "last": last,
            "positions": positions, "scale": (STRIP_MAX_X - min_x) / (STRIP_FIRST_UNITS - last),
            "scene_step": (STRIP_MAX_X - min_x) / span if span else STRIP_STEP}


def check_table():
    assert [m.n for m in TABLE] == list(range(1, len(TABLE) + 1)), "missions are numbered 1, 2, 3 ... in order"
    for m in TABLE:
        assert m.kind in KINDS and m.kills > 0, f"mission {m.n}: kind is one of {KINDS} and kills at least 1"
        assert m.required is None or m.required in RIFLES, f"mission {m.n}: no rifle {m.required}"
        assert m.species in SPECIES and m.place in places.PLACES, f"mission {m.n}: unknown species or place"


def cpp_text(t):
    return json.dumps(t)  # a C++ string literal for the plain texts the table holds


def mission_rows_header():
    g = strip_geometry(len(TABLE))
    within = [m.within or (0, 0) for m in TABLE] + [(0, 0)]  # the completion time's unused last entry

    def ints(values):
        return "{" + ", ".join(str(v) for v in values) + "}"

    cols = [("missionObjectives", "const char*", "{\n    " + ",\n    ".join(cpp_text(m.objective) for m in TABLE) + ",\n}"),
            ("minutesToKill", "int", ints(w[0] for w in within)),
            ("secondsToKill", "int", ints(w[1] for w in within)),
            ("normalKill", "int", ints(m.kills if m.kind == "normal" else 0 for m in TABLE)),
            ("headshotKill", "int", ints(m.kills if m.kind == "head" else 0 for m in TABLE)),
            ("headshotRowKill", "int", ints(m.kills if m.kind == "row" else 0 for m in TABLE)),
            ("jumpKill", "int", ints(m.kills if m.kind == "jump" else 0 for m in TABLE)),
            ("timeMinutes", "int", ints(m.limit[0] for m in TABLE)),
            ("timeSeconds", "int", ints(m.limit[1] for m in TABLE)),
            ("missionPrice", "int", ints(m.reward for m in TABLE)),
            ("requiredRifle", "const char*", "{" + ", ".join(cpp_text(m.required or "") for m in TABLE) + "}")]
    out = ["// Written by tools/content/missions.py from its table of missions: change the table and run",
           "// the script, never this file. LevelSelectionTable.cpp takes these as its columns.",
           "#pragma once", "", "namespace MissionTableRows {", "",
           f"inline constexpr int kCount = {len(TABLE)};", ""]
    out += [f"inline constexpr {t} {name}[] = {v};" for name, t, v in cols]
    out += ["", "// The level strip: the scroller's world x range, a mouse-wheel notch (one button), and the",
            "// strip's position in the level selection's units for each five missions.",
            f"inline constexpr float kStripMinX = {g['min_x']}f;",
            f"inline constexpr float kStripMaxX = {g['max_x']}f;",
            f"inline constexpr float kStripStep = {g['step']}f;",
            f"inline constexpr int kStripMissionsPerPosition = {STRIP_IN_VIEW};",
            f"inline constexpr float kStripPositions[] = {{{', '.join(f'{x}f' for x in g['positions'])}}};",
            "", "}  // namespace MissionTableRows", ""]
    return "\n".join(out)


def missions_cmake():
    rifles = " ".join(f"{m.n}:{m.required or RIFLES[0]}" for m in TABLE)
    return ("# Written by tools/content/missions.py from its table of missions: change the table and run\n"
            "# the script, never this file.\n"
            f"set(MISSION_COUNT {len(TABLE)})\n"
            "# mission:rifle, the required rifle where there is one, the starting rifle elsewhere\n"
            f"set(MISSION_RIFLES {rifles})\n")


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
    write("assets/prefabs/Controls/LookView.json", text + "\n")


def markdown():
    rows = ["| n | objective | limit | within | reward | place | species | distance m | lanes | bearings | m/s | at once | hurdles | rifle |",
            "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for m in TABLE:
        within = f"{m.within[0]}:{m.within[1]:02}" if m.within else ""
        rows.append(f"| {m.n} | {m.objective.strip()} | {m.limit[0]}:{m.limit[1]:02} | {within} | {m.reward} | {places.PLACES[m.place]['title']} | {m.species} | {m.distance} | {m.lanes} | "
                    f"{m.bearings[0]}..{m.bearings[1]} | {m.speed} | {m.count} | {m.hurdles} | {m.required or ''} |")
    return "\n".join(rows)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--table", action="store_true", help="print the table as markdown")
    ap.add_argument("--only", type=int, default=None, help="write one mission's scene")
    args = ap.parse_args()
    if args.table:
        print(markdown())
        return
    check_table()
    for m in TABLE:
        if args.only and m.n != args.only:
            continue
        prefab, root = SPECIES[m.species]
        doc = places.build_scene(m, prefab, root)
        write(f"assets/scenes/Level{m.n}.json", compact(doc))
    write_look_limits()
    write("src/state/MissionTableRows.h", mission_rows_header())
    write("tests/missions/Missions.cmake", missions_cmake())
    print("wrote", 1 if args.only else len(TABLE), "mission scenes, the look limits, the game's table rows and the test list")

if __name__ == "__main__":
    main()

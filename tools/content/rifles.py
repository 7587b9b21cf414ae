#!/usr/bin/env python3
# The weapon table: the five rifles in its order with their figures, read by the hunt's rifle rigs
# (hunt_prefab.py) and the store (menu_scenes.py), and written for the game as
# src/state/WeaponNames.h by running this script:
#     python3 tools/content/rifles.py
import sys
import pathlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import out  # noqa: E402

RIFLES = ['Rifle', 'Dragonov', 'Hawk', 'MK11', 'Mini']
# The store's figures: price in cash, points, and kill power (the health one damage step of a hit
# takes from an animal).
PRICE = {'Rifle': 1000, 'Dragonov': 700, 'Hawk': 1250, 'MK11': 2200, 'Mini': 4500}
POINTS = {'Rifle': 2, 'Dragonov': 2, 'Hawk': 2, 'MK11': 3, 'Mini': 3}
KILL_POWER = {'Rifle': 13, 'Dragonov': 13, 'Hawk': 10, 'MK11': 10, 'Mini': 10}
ZOOM = {'Rifle': 20, 'Dragonov': 14, 'Hawk': 10, 'MK11': 8, 'Mini': 6}
# magazine, time between shots, reload time, range, model colours, gunshot
SPECS = {
  'Rifle':    dict(mag=5,  tbs=0.75, reload=1.8, body='#5a3b22', metal='#2b2d30', length=1.0),
  'Dragonov': dict(mag=10, tbs=0.55, reload=2.0, body='#6b4424', metal='#26282a', length=1.15),
  'Hawk':     dict(mag=6,  tbs=0.6,  reload=1.7, body='#3e4a33', metal='#1f2123', length=1.05),
  'MK11':     dict(mag=8,  tbs=0.5,  reload=1.9, body='#2e3236', metal='#18191b', length=1.1),
  'Mini':     dict(mag=12, tbs=0.35, reload=1.6, body='#4b4f55', metal='#202225', length=0.95),
}


def weapon_names_header():
    def row(values):
        return "{" + ", ".join(str(v) for v in values) + "}"
    names = row(f'"{r}"' for r in RIFLES)
    return f"""#pragma once
// Written by tools/content/rifles.py from its weapon table: change the table and run the script,
// never this file.

// The five rifles in weapon-table order. A rifle's name is also the name of its objects in a
// gameplay scene and part of its sound names ("Sound/" + name + "Starting").
inline constexpr int kWeaponCount = {len(RIFLES)};
inline constexpr const char* kWeaponNames[] = {names};
// The weapon table's figures, in the same order: price in cash, points, and kill power (the
// health one damage step of a hit takes from an animal).
inline constexpr int kWeaponPrice[] = {row(PRICE[r] for r in RIFLES)};
inline constexpr int kWeaponPoints[] = {row(POINTS[r] for r in RIFLES)};
inline constexpr int kWeaponKillPower[] = {row(KILL_POWER[r] for r in RIFLES)};
// One value per rifle in every column.
static_assert(sizeof kWeaponNames / sizeof *kWeaponNames == kWeaponCount &&
              sizeof kWeaponPrice / sizeof *kWeaponPrice == kWeaponCount &&
              sizeof kWeaponPoints / sizeof *kWeaponPoints == kWeaponCount &&
              sizeof kWeaponKillPower / sizeof *kWeaponKillPower == kWeaponCount);
"""


if __name__ == "__main__":
    out.write("src/state/WeaponNames.h", weapon_names_header())
    print("wrote src/state/WeaponNames.h")

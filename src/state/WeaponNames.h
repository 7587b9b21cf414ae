#pragma once
// Written by tools/content/rifles.py from its weapon table: change the table and run the script,
// never this file.

// The five rifles in weapon-table order. A rifle's name is also the name of its objects in a
// gameplay scene and part of its sound names ("Sound/" + name + "Starting").
inline constexpr int kWeaponCount = 5;
inline constexpr const char* kWeaponNames[] = {"Rifle", "Dragonov", "Hawk", "MK11", "Mini"};
// The weapon table's figures, in the same order: price in cash, points, and kill power (the
// health one damage step of a hit takes from an animal).
inline constexpr int kWeaponPrice[] = {1000, 700, 1250, 2200, 4500};
inline constexpr int kWeaponPoints[] = {2, 2, 2, 3, 3};
inline constexpr int kWeaponKillPower[] = {13, 13, 10, 10, 10};
// One value per rifle in every column.
static_assert(sizeof kWeaponNames / sizeof *kWeaponNames == kWeaponCount &&
              sizeof kWeaponPrice / sizeof *kWeaponPrice == kWeaponCount &&
              sizeof kWeaponPoints / sizeof *kWeaponPoints == kWeaponCount &&
              sizeof kWeaponKillPower / sizeof *kWeaponKillPower == kWeaponCount);

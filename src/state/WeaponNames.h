#pragma once

// The five rifles in weapon-table order. A rifle's name is also the name of its objects in a
// gameplay scene and part of its sound names ("Sound/" + name + "Starting").
inline constexpr int kWeaponCount = 5;
inline constexpr const char* kWeaponNames[kWeaponCount] = {"Rifle", "Dragonov", "Hawk", "MK11",
                                                           "Mini"};
// The weapon table's figures, in the same order: price in cash, points, and kill power (the
// health one damage step of a hit takes from an animal).
inline constexpr int kWeaponPrice[kWeaponCount] = {1000, 700, 1250, 2200, 4500};
inline constexpr int kWeaponPoints[kWeaponCount] = {2, 2, 2, 3, 3};
inline constexpr int kWeaponKillPower[kWeaponCount] = {13, 13, 10, 10, 10};

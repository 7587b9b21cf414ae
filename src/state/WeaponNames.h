#pragma once

// The five rifles in weapon-table order. A rifle's name is also the name of its objects in a
// gameplay scene and part of its sound names ("Sound/" + name + "Starting").
inline constexpr int kWeaponCount = 5;
inline constexpr const char* kWeaponNames[kWeaponCount] = {"Rifle", "Dragonov", "Hawk", "MK11",
                                                           "Mini"};

#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// Layout helpers that map values authored for fixed design screens onto the actual screen.
// Screen-space values were authored in pixels of an 800 x 480 screen; world-space layouts for
// a 3:2 frame (960 x 640). Every call reads the current screen size; all arithmetic is single
// precision, left to right, in the order the formulas are written.
class Utils_new {
 public:
  static constexpr float kDesignWidth = 800;
  static constexpr float kDesignHeight = 480;

  // valX / 800 * 100 / 100 * screen width: the same fraction of the actual screen.
  static float getX(float valX);
  // valY / 480 * 100 / 100 * screen height.
  static float getY(float valY);
  static float percX(float valX) { return getX(valX); }
  static float percY(float valY) { return getY(valY); }
  // (x * 480 / 800 * W / H, y, z).
  static engine::Vec3 getVector3(float x, float y, float z);
  // Widens an object authored for 3:2 to the screen's aspect: local scale x and local
  // position x each * 640 / 960 * W / H. Applying it twice applies it twice.
  static void makeMultiresObject(engine::GameObject& object);
  static float getMultiObjectX(const engine::GameObject& object);  // scale x * 640 / 960 * W / H
  static float getMultiObjectY(const engine::GameObject& object);  // scale y * 960 / 640 * W / H
  static float getMultiObjPosX(float x);                           // x * 640 / 960 * W / H

  // The back key (Escape) went down this frame.
  bool isBackKeyPressed() const;
  // The machine has a network link up other than the loopback: a local network or a carrier's.
  static bool isInternetConnected();
};

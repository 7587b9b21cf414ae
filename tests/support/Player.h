#pragma once
// Plays a running scene with fingers and keys, through scripted input only: every action is
// queued for the next frame and the frame is stepped, as a player's hand would do it.
//
//   support::Harness h;  h.LoadScene("MainMenu");
//   support::Player p(h);
//   p.Click("Canvas/PlayButton");
//   EXPECT_EQ(p.TextOf("Canvas/Cash"), "700");
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "support/Harness.h"

namespace support {

class Player {
 public:
  explicit Player(Harness& h) : h_(h) {}

  // The screen centre of a UI control (RectTransform), legacy GUI texture or world-space menu
  // sprite (through the HUDCamera); fails the test when the object is none of these.
  engine::Vec2 CenterOf(const std::string& path);

  // A finger goes down on, or lifts over, a control: one frame each.
  void Press(const std::string& path, int finger = 0);
  void Release(const std::string& path, int finger = 0);
  // Press, then release, over the control: two frames.
  void Click(const std::string& path, int finger = 0);

  // The same at a screen point (pixels, origin bottom left).
  void PressAt(engine::Vec2 point, int finger = 0);
  void ReleaseAt(engine::Vec2 point, int finger = 0);
  void MoveTo(engine::Vec2 point, int finger = 0);
  void Tap(engine::Vec2 point, int finger = 0);
  // A finger already down moves from where it is to `to` in `frames` even steps, one frame each.
  void MoveOver(engine::Vec2 to, int frames, int finger = 0);
  // Down at `from`, `frames` even steps to `to`, lifted at `to`: frames + 2 frames in all.
  void Drag(engine::Vec2 from, engine::Vec2 to, int frames = 10, int finger = 0);

  // Down this frame, up the next.
  void PressKey(engine::Key key);
  // Held for `frames` frames, then released (one more frame).
  void HoldKey(engine::Key key, int frames);
  void KeyDown(engine::Key key);
  void KeyUp(engine::Key key);
  // Wheel notches in one frame (positive: away from the player).
  void Scroll(float notches);

  // A Text widget's or world text's text; fails the test when the object has neither.
  std::string TextOf(const std::string& path);
  // Active in the hierarchy (what the player can see of it).
  bool Visible(const std::string& path);

 private:
  Harness& h_;
  std::map<int, engine::Vec2> fingers_;  // where each finger is while down
};

}  // namespace support

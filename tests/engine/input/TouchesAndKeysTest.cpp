/*
 * Follows scripted fingers, mouse buttons and keys through whole frames and checks what the static
 * Input calls report in each. Events queued through Input::Script() show up at the next Step(), so
 * the order of script calls and steps is what each test is about. State carries over from step to
 * step, and later expectations depend on the earlier ones.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/Harness.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

namespace {

struct Seen {
  int id;
  TouchPhase phase;
  Vec2 position;
  Vec2 delta;
};

// The position in the list is checked too, so the touches must come in the expected order.
// ASSERT_EQ leaves only this helper, before a shorter list could be read past its end; the calling
// test goes on.
void ExpectTouches(const std::vector<Seen>& want, const char* when) {
  const auto& got = Input::touches();
  ASSERT_EQ(got.size(), want.size()) << when;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].fingerId, want[i].id) << when << ", touch " << i;
    EXPECT_EQ(got[i].phase, want[i].phase) << when << ", touch " << i;
    EXPECT_EQ(got[i].position, want[i].position) << when << ", touch " << i;
    EXPECT_EQ(got[i].deltaPosition, want[i].delta) << when << ", touch " << i;
  }
}

TEST(Touches, PhasesAcrossFrames) {
  support::Harness h;
  h.BuildScene("empty", [](engine::Scene&) {});
  auto& script = Input::Script();
  const float frame = 1.0f / 60;

  // 7 is the device's number for the finger. The game sees the lowest free id instead, here 0.
  script.TouchDown(7, {100, 100});
  h.Step();
  ExpectTouches({{0, TouchPhase::Began, {100, 100}, {0, 0}}}, "down");
  // A new touch has no earlier change to measure from, so its time is zero.
  EXPECT_EQ(Input::GetTouch(0).deltaTime, 0);

  script.TouchMove(7, {110, 105});
  h.Step();
  ExpectTouches({{0, TouchPhase::Moved, {110, 105}, {10, 5}}}, "moved");
  EXPECT_NEAR(Input::GetTouch(0).deltaTime, frame, 1e-5);

  h.Step();
  ExpectTouches({{0, TouchPhase::Stationary, {110, 105}, {0, 0}}}, "held still");

  script.TouchMove(7, {120, 105});
  script.TouchDown(3, {500, 500});
  h.Step();
  ExpectTouches(
      {{0, TouchPhase::Moved, {120, 105}, {10, 0}}, {1, TouchPhase::Began, {500, 500}, {0, 0}}},
      "a second finger");
  // The frame in which the finger held still counts as well, which makes two frames since the last
  // movement.
  EXPECT_NEAR(Input::GetTouch(0).deltaTime, 2 * frame, 1e-5) << "since it last moved";

  // The lifted touch stays listed for one frame as Ended and keeps its id for that time.
  script.TouchUp(7, {120, 105});
  h.Step();
  ExpectTouches(
      {{0, TouchPhase::Ended, {120, 105}, {0, 0}}, {1, TouchPhase::Stationary, {500, 500}, {0, 0}}},
      "the first lifts");

  script.TouchDown(9, {50, 60});
  h.Step();
  // Id 0 is free again, but the new touch goes to the end of the list, so the list is not sorted
  // by id.
  ExpectTouches(
      {{1, TouchPhase::Stationary, {500, 500}, {0, 0}}, {0, TouchPhase::Began, {50, 60}, {0, 0}}},
      "the lowest free id is given out again");

  // A tap shorter than a frame still shows both ends; a cancel is not an end.
  script.TouchDown(4, {10, 10});
  // Down and up reach the same frame, but a touch has one phase per frame. Began is shown now and
  // Ended is kept for the next.
  script.TouchUp(4, {10, 10});
  script.TouchCancel(9);
  h.Step();
  // The tap gets id 2, because the cancelled touch still holds id 0 during this frame.
  ExpectTouches({{1, TouchPhase::Stationary, {500, 500}, {0, 0}},
                 {0, TouchPhase::Canceled, {50, 60}, {0, 0}},
                 {2, TouchPhase::Began, {10, 10}, {0, 0}}},
                "a tap within one frame, a cancel");
  h.Step();
  ExpectTouches(
      {{1, TouchPhase::Stationary, {500, 500}, {0, 0}}, {2, TouchPhase::Ended, {10, 10}, {0, 0}}},
      "the tap ends a frame later");
  h.Step();
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST(Touches, PrimaryPointerIsTheFirstFingerOrTheMouse) {
  support::Harness h;
  h.BuildScene("empty", [](engine::Scene&) {});
  auto& script = Input::Script();
  auto pointer = [] {
    return std::string(Input::pointerDown() ? "down " : "") +
           (Input::pointerHeld() ? "held " : "") + (Input::pointerUp() ? "up" : "");
  };

  script.MouseDown(0, {300, 200});
  h.Step();
  EXPECT_EQ(pointer(), "down held ");
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The left button also appears as a touch, so code that only reads touches works with a mouse.
  ASSERT_EQ(Input::touchCount(), 1) << "the left button stands in for a finger";
  script.MouseMove({320, 200});
  h.Step();
  EXPECT_EQ(pointer(), "held ");
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::pointerPosition(), Vec2(320, 200));
  script.MouseUp(0, {320, 200});
  h.Step();
  EXPECT_EQ(pointer(), "up");
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // A second finger never takes over: the pointer waits until every finger has lifted.
  script.TouchDown(0, {10, 10});
  h.Step();
  script.TouchDown(1, {90, 90});
  h.Step();
  EXPECT_EQ(Input::pointerPosition(), Vec2(10, 10));
  script.TouchUp(0, {10, 10});
  h.Step();
  // The first finger's lift ends the press although the second is still down; the pointer then
  // stays idle instead of jumping to (90, 90).
  EXPECT_EQ(pointer(), "up");
  h.Step();
  EXPECT_EQ(pointer(), "");
  script.TouchUp(1, {90, 90});
  // The first step shows the last finger as Ended and the second clears it, so the next touch
  // starts with no finger left.
  h.Step(2);
  script.TouchDown(2, {40, 40});
  h.Step();
  EXPECT_EQ(pointer(), "down held ");
  EXPECT_EQ(Input::pointerPosition(), Vec2(40, 40));
}

TEST(Keys, DownHeldUpAndTheBackKey) {
  support::Harness h;
  h.BuildScene("empty", [](engine::Scene&) {});
  auto& script = Input::Script();
  auto state = [](Key k) {
    return std::string(Input::GetKeyDown(k) ? "down " : "") + (Input::GetKey(k) ? "held " : "") +
           (Input::GetKeyUp(k) ? "up" : "");
  };
  script.KeyDown(Key::Space);
  h.Step();
  EXPECT_EQ(state(Key::Space), "down held ");
  h.Step();
  EXPECT_EQ(state(Key::Space), "held ");
  script.KeyUp(Key::Space);
  h.Step();
  EXPECT_EQ(state(Key::Space), "up");

  script.KeyDown(Key::Escape);
  // Pressed and released before any step: the press is reported in the first frame and the release
  // held back to the second, so both can be seen.
  script.KeyUp(Key::Escape);
  h.Step();
  EXPECT_EQ(state(Key::Escape), "down held ") << "a press within one frame is not lost";
  // Escape doubles as the back key, which is reported only in the frame of the press.
  EXPECT_TRUE(Input::backKeyDown());
  h.Step();
  EXPECT_EQ(state(Key::Escape), "up");
  EXPECT_FALSE(Input::backKeyDown());
}

}  // namespace

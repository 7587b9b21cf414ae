/*
 * Dispatches hand-built and SDL-made events through SdlEvents, then checks the touches, keys,
 * pointer and pad count an InputSystem reports for them. Events take effect at the next
 * BeginFrame, so each step dispatches first, begins a frame and only then reads. State carries
 * over between frames: the later checks of the first test rely on the finger and key pressed
 * earlier in it.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/render/SdlEvents.h"
#include "support/Harness.h"

using engine::Key;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// Passing SDL_MOUSE_TOUCHID as the device makes this the finger SDL derives from a mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Sets the scancode and leaves the keycode zero, so the key has to be recognised by its scancode.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// SDL_Event is a union, so motion and button events must each be filled through their own member.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Device events as a window's event pump hands them on, read by a windowed input system.
TEST(SdlInput, DeviceEventsBecomeTouchesKeysAndThePointer) {
  support::Harness h;  // the runtime: a 1280 x 720 screen
  engine::InputSystem in(false,
                         std::filesystem::path(TALLGRASS_ASSETS_DIR) / "config" / "input.json");

  engine::SdlEvents::Dispatch(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
  engine::SdlEvents::Dispatch(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  engine::SdlEvents::Dispatch(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  in.BeginFrame();
  ASSERT_EQ(in.touches().size(), 1u) << "the mouse's echo as a finger is dropped";
  // 0.25 * 1280 = 320 across, and (1 - 0.25) * 720 = 540 up from the bottom.
  EXPECT_EQ(in.touches()[0].position, Vec2(320, 540)) << "normalised, y down, to pixels, y up";
  EXPECT_TRUE(in.key(Key::Space).down);
  EXPECT_TRUE(in.buttonDown("Fire")) << "Space fires";

  engine::SdlEvents::Dispatch(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));
  engine::SdlEvents::Dispatch(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
  engine::SdlEvents::Dispatch(Mouse(SDL_MOUSEMOTION, 10, 10, SDL_TOUCH_MOUSEID));
  in.BeginFrame();
  EXPECT_FALSE(in.key(Key::Space).down) << "key repeat is not a new press";
  EXPECT_TRUE(in.key(Key::Space).held);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
  // Only x moved, from 0.25 to 0.5 of the width: 0.25 * 1280 = 320.
  EXPECT_EQ(in.touches()[0].deltaPosition, Vec2(320, 0));
  EXPECT_EQ(in.mouseDelta(), Vec2(0, 0)) << "the finger's echo as a mouse is dropped";

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  engine::SdlEvents::Dispatch(focus);
  in.BeginFrame();
  EXPECT_TRUE(in.key(Key::Space).up) << "losing the focus lets go of everything";
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Canceled);

  engine::SdlEvents::Dispatch(Mouse(SDL_MOUSEBUTTONDOWN, 100, 20));
  in.BeginFrame();
  EXPECT_TRUE(in.pointerDown());
  // 20 pixels below the top of a 720-pixel screen is 720 - 20 = 700 above the bottom.
  EXPECT_EQ(in.pointerPosition(), Vec2(100, 700));
}

// The gamepad subsystem starts only after the first frame; a pad plugged in before then is
// still found, from the added event SDL sends for it when the subsystem starts.
TEST(SdlInput, APadPluggedInBeforeTheFirstFrameIsFoundAfterIt) {
  support::Harness h;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  // Needs the joystick subsystem, which is why that is started by hand above; the result is a
  // device index, negative on failure.
  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  {
    // The inner block ends the input system before the virtual pad is detached and the joystick
    // subsystem quits.
    engine::InputSystem in(false,
                           std::filesystem::path(TALLGRASS_ASSETS_DIR) / "config" / "input.json");
    // Polls SDL's real queue, as the pad's added event comes from SDL and not from the test.
    auto frame = [&in] {
      SDL_Event e;
      while (SDL_PollEvent(&e)) engine::SdlEvents::Dispatch(e);
      in.BeginFrame();
    };
    frame();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "not before the first frame";
    EXPECT_EQ(in.gamepadCount(), 0);
    frame();  // starts the subsystem, which announces the pad
    // The previous call polled before its BeginFrame started the subsystem, so the pad's event is
    // picked up by this call's poll.
    frame();
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_EQ(in.gamepadCount(), 1);
  }
  SDL_JoystickDetachVirtual(device);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace

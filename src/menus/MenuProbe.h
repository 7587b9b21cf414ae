#pragma once

// What the game shows, for tests that drive it from outside the process (the browser tests tap
// with emulated touches where this says). A C function, so the page can call it by name.
//
// Returns JSON: {"scene", "panel" (MenuAutoPlayer::ShownPanel), "screen": [w, h] in pixels,
// "time" (seconds of running time),
// "cash", "unlocked", "yaw" (the main camera's heading in degrees), "bullets" (left in the active
// rifle, in a hunt)} and, for a `path` in the
// active scene, "shown" and "at": [x, y], the control's centre in pixels from the top left.
// The text stays valid until the next call.
extern "C" const char* tallgrass_menu_probe(const char* path);

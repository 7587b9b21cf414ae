#pragma once

namespace engine {

class Application;

// Adds the systems of the platform layers to a new application, in the order the frame loop
// calls them: input devices, physics, tweens, animation, audio, services, then drawing (the
// window, or the headless renderer). False, with one log line, when one cannot start (a
// window that cannot be made).
bool InstallPlatform(Application& app);

}  // namespace engine

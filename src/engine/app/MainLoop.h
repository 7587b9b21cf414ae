#pragma once
#include <memory>

namespace engine {

class Application;

// Runs a started application's frames to the end and returns its exit code. On the desktop the
// loop is ours (Application::Run); in the browser the page's frame callback calls
// Application::Step, this returns at once (0) and the application lives on until the run ends.
// Either way the order within a frame is Application::Frame's.
int RunLoop(std::unique_ptr<Application> app);

}  // namespace engine

/*
 * Saves one frame as a PNG, in two halves around that frame. A key press or an earlier request
 * raises a flag; BeginFrame then has the renderer capture, and EndFrame writes the file and puts
 * the renderer's capture setting back as it was. The path is remembered only after a successful
 * write.
 */
#include "services/ScreenshotKey.h"

#include <cstdio>
#include <ctime>

#include "core/Log.h"
#include "input/Input.h"
#include "render/Renderer.h"
#include "services/AppInfo.h"
#include "services/PlatformHelper.h"

namespace engine {

void ScreenshotKey::BeginFrame() {
  // A frame held under an ad or the movie runs no EndFrame: the picture is taken in the first
  // frame of the game going on.
  if (Input::GetKeyDown(Key::F12) || Input::GetKeyDown(static_cast<Key>(SDL_SCANCODE_PRINTSCREEN)))
    requested_ = true;
  // While a capture is under way the setting must not be read again: hadCapture_ would pick up the
  // true set below, and EndFrame would then leave capturing on.
  if (!requested_ || capturing_) return;
  Renderer* renderer = Runtime::Current().Get<Renderer>();
  if (!renderer) {
    requested_ = false;
    PlatformHelper::showToast("Screenshot not saved: nothing is drawn in this run");
    return;
  }
  hadCapture_ = renderer->capture();
  renderer->SetCapture(true);
  capturing_ = true;
}

void ScreenshotKey::EndFrame() {
  if (!capturing_) return;
  capturing_ = false;
  // Cleared before Take, so a save that fails is not tried again on the next frame.
  requested_ = false;
  Take();
  if (Renderer* renderer = Runtime::Current().Get<Renderer>()) renderer->SetCapture(hadCapture_);
}

void ScreenshotKey::Take() {
  Renderer* renderer = Runtime::Current().Get<Renderer>();
  if (!renderer) return;
  const std::filesystem::path folder = Runtime::Current().dataDir / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    Log::Write("screenshot: cannot make ", folder.string(), " (",
               ec ? ec.message() : std::string("a file is in the way"), ")");
    PlatformHelper::showToast("Screenshot not saved: the folder " + folder.string() +
                              " cannot be made");
    return;
  }
  if (renderer->headless()) {
    PlatformHelper::showToast("Screenshot not saved: nothing is drawn in a headless run");
    return;
  }
  char time[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the local time cannot be had, the stamp stays empty and the file carries the app's file
  // name alone.
  if (localtime_r(&now, &local)) std::strftime(time, sizeof time, "-%Y%m%d-%H%M%S", &local);
  const std::string stamp = AppInfo::Identity().fileName + time;
  std::filesystem::path file = folder / (stamp + ".png");
  // A second picture within the same second gets "-2", the next "-3"; the search ends at "-999".
  for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n)
    file = folder / (stamp + "-" + std::to_string(n) + ".png");
  if (!renderer->WriteScreenshot(file)) {
    PlatformHelper::showToast("Screenshot not saved: " + folder.string() + " cannot be written");
    return;
  }
  lastFile_ = file;
  Log::Write("screenshot: ", file.string());
  PlatformHelper::showToast("Screenshot saved: screenshots/" + file.filename().string());
}

}  // namespace engine

#pragma once
#include <filesystem>
#include <string>

#include "core/Runtime.h"

namespace engine {

// F12 (or Print Screen) saves the frame on screen as a PNG in the data folder's screenshots/,
// named by the date and time, and says so in a notice. A folder that cannot be made or written
// gives a notice saying why, never a crash. A system of the platform: it asks the renderer to
// keep the frame of the press and writes it once that frame has been shown.
class ScreenshotKey : public System {
 public:
  // Saves the next frame as if the key had been pressed (tests, a menu button).
  void Request() { requested_ = true; }
  // The file of the latest screenshot saved in this run (empty when none).
  const std::filesystem::path& lastFile() const { return lastFile_; }

  void BeginFrame() override;
  void Suspended(float) override {}
  void EndFrame() override;

 private:
  void Take();
  bool requested_ = false;
  bool capturing_ = false;
  bool hadCapture_ = false;
  std::filesystem::path lastFile_;
};

}  // namespace engine

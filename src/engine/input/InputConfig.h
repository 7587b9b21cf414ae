#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named buttons and axes of assets/config/input.json. The file is
//   {"inputs": {
//     "Fire":       ["mouse 0", "left ctrl", "gamepad rightshoulder"],
//     "Horizontal": {"negative": ["a", "left"], "positive": ["d", "right"]},
//     "Mouse X":    {"positive": ["mouse x"], "scale": 0.1},
//     "Joystick Move X": {"positive": ["gamepad leftx"], "deadZone": 0}
//   }}
// An entry is one source, a list of sources (all positive) or an object with "positive" and
// "negative" lists and options: "deadZone" (analog sources, default 0.1), "sensitivity" and
// "gravity" (units per second the smoothed value moves towards a held key and back to rest,
// default 3), "snap" (a reversed key starts from 0, default true), "scale" (multiplies analog
// sources, default 1) and "invert".
// Sources: key names as SDL spells them ("a", "space", "left ctrl", "escape", "up"), "mouse 0"
// to "mouse 4" (left, right, middle, back, forward), "mouse x", "mouse y" (pixels moved this
// frame, up positive), "mouse wheel" and "mouse wheel x" (notches this frame), "gamepad " and a
// button ("a", "start", "leftshoulder", "dpup" ...) or an axis ("leftx", "lefty", "rightx",
// "righty", "lefttrigger", "righttrigger"; sticks up and right positive).
struct InputSource {
  enum Kind { Key, MouseButton, MouseAxis, PadButton, PadAxis };
  enum MouseAxisCode { kMouseX, kMouseY, kWheelY, kWheelX };
  Kind kind = Key;
  int code = 0;
  bool analog() const { return kind == MouseAxis || kind == PadAxis; }
};

struct InputBinding {
  std::string name;
  std::vector<InputSource> positive, negative;
  float deadZone = 0.1f;
  float sensitivity = 3;
  float gravity = 3;
  float scale = 1;
  bool snap = true;
  bool invert = false;
};

class InputConfig {
 public:
  // What a broken or missing file falls back to: the text given to SetDefaults (the game hands
  // over its shipped file, built in), else no bindings at all. Defaults() throws LoadError if
  // that text is itself broken, which a build-time test of the shipped file rules out.
  static void SetDefaults(std::string text, std::string label);
  static InputConfig Defaults();
  // Reads the file. A missing or malformed file gives one log line naming the file (and the
  // entry at fault) and the built-in defaults.
  static InputConfig Load(const std::filesystem::path& file);
  // The same for a file's text: every fault (bad JSON, a number out of range, too deep) is one
  // log line starting with `label` and gives the defaults.
  static InputConfig FromText(std::string_view text, const std::string& label);
  // Parses a document; throws LoadError "<label>: entry "<name>": <what>" at the first fault.
  static InputConfig Parse(const nlohmann::json& doc, const std::string& label);
  // One source by name, or false.
  static bool ParseSource(const std::string& text, InputSource& out);

  const std::vector<InputBinding>& bindings() const { return bindings_; }
  const InputBinding* Find(const std::string& name) const;

 private:
  std::vector<InputBinding> bindings_;
};

}  // namespace engine

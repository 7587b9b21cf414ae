/*
 * Turns the text of the bindings file into a list of InputBinding records. Load reads the file and
 * passes its text to FromText, which parses the JSON and hands the document to Parse; Parse
 * resolves source names through ParseSource. Parse reports a fault by throwing, and FromText turns
 * that into one log line plus the built-in bindings. A single bad entry therefore discards the
 * whole file, never leaving a mix of file and default bindings.
 */
#include "engine/input/InputConfig.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// The shipped bindings (assets/config/input.json says the same). The left mouse button is not
// "Fire": on a desktop it stands in for the finger, and a tap on the pause button must not shoot.
constexpr const char* kDefaults = R"json({
  "inputs": {
    "Horizontal": {"negative": ["a", "left"], "positive": ["d", "right", "gamepad leftx"]},
    "Vertical": {"negative": ["s", "down"], "positive": ["w", "up", "gamepad lefty"]},
    "Left": ["a", "left"],
    "Right": ["d", "right"],
    "Forward": ["w", "up"],
    "Back": ["s", "down"],
    "Joystick Move X": {"positive": ["gamepad leftx"], "deadZone": 0},
    "Joystick Move Y": {"positive": ["gamepad lefty"], "deadZone": 0},
    "Joystick Look X": {"positive": ["gamepad rightx"], "deadZone": 0},
    "Joystick Look Y": {"positive": ["gamepad righty"], "deadZone": 0},
    "Mouse X": {"positive": ["mouse x"], "scale": 0.1},
    "Mouse Y": {"positive": ["mouse y"], "scale": 0.1},
    "Mouse Scroll Wheel": {"positive": ["mouse wheel"]},
    "Xbox R Trigger": {"positive": ["gamepad righttrigger"], "deadZone": 0},
    "Xbox L Trigger": {"positive": ["gamepad lefttrigger"], "deadZone": 0},
    "Xbox Dpad X": {"negative": ["gamepad dpleft"], "positive": ["gamepad dpright"],
                    "sensitivity": 1000, "gravity": 1000},
    "Xbox Dpad Y": {"negative": ["gamepad dpdown"], "positive": ["gamepad dpup"],
                    "sensitivity": 1000, "gravity": 1000},
    "Fire": ["left ctrl", "gamepad rightshoulder"],
    "Reload": ["r", "gamepad x"],
    "Fire Mode": ["b"],
    "Jump": ["space", "gamepad a"],
    "Crouch": ["c", "gamepad b"],
    "Prone": ["z"],
    "Sprint": ["left shift", "gamepad leftstick"],
    "Lean Left": ["q"],
    "Lean Right": ["e"],
    "Use": ["f", "gamepad y"],
    "Toggle Camera": ["v"],
    "Throw Grenade": ["g"],
    "Melee Attack": ["t"],
    "Toggle Flashlight": ["l"],
    "Holster Weapon": ["h"],
    "Drop Weapon": ["backspace"],
    "Bullet Time": ["n"],
    "Toggle Deadzone Aiming": ["k"],
    "Help": ["f1"],
    "Main Menu": ["tab"],
    "Pause": ["p", "gamepad start"],
    "Select Next Weapon": ["]", "gamepad rightstick"],
    "Select Previous Weapon": ["["],
    "Select Next Grenade": ["m"],
    "Select Weapon 1": ["1"], "Select Weapon 2": ["2"], "Select Weapon 3": ["3"],
    "Select Weapon 4": ["4"], "Select Weapon 5": ["5"], "Select Weapon 6": ["6"],
    "Select Weapon 7": ["7"], "Select Weapon 8": ["8"], "Select Weapon 9": ["9"],
    "Select Weapon 0": ["0"],
    "Submit": ["return", "gamepad a"],
    "Cancel": ["escape", "gamepad b"]
  }
})json";

// Lower-cases the text and trims spaces at both ends, keeping inner ones: "  Left Ctrl " becomes
// "left ctrl". Text of spaces alone becomes empty. The unsigned char parameter matters because
// std::tolower is undefined for negative values.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto first = s.find_first_not_of(' ');
  const auto last = s.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// SDL's controller names have no spaces, so this lets "left shoulder" match "leftshoulder".
std::string WithoutSpaces(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// Never returns, so code after a failed check can rely on the condition it tested.
[[noreturn]] void Fail(const std::string& label, const std::string& entry,
                       const std::string& what) {
  // One line, however long the offending value is.
  throw LoadError(label + ": entry \"" + Log::OneLine(entry, 80) + "\": " + Log::OneLine(what, 200));
}

// Accepts a single text or a list of texts, and the first bad one throws. An empty list passes
// here; Parse rejects the entry only if it ends up with no source on either side.
std::vector<InputSource> Sources(const nlohmann::json& v, const std::string& label,
                                 const std::string& entry) {
  std::vector<InputSource> out;
  auto one = [&](const nlohmann::json& s) {
    if (!s.is_string()) Fail(label, entry, "a source is a text, got " + s.dump());
    InputSource src;
    if (!InputConfig::ParseSource(s.get<std::string>(), src))
      Fail(label, entry, "unknown source \"" + s.get<std::string>() + "\"");
    out.push_back(src);
  };
  if (v.is_array()) {
    for (const auto& s : v) one(s);
  } else {
    one(v);
  }
  return out;
}

// Tests the type first and the range second, so a text and a number too large for a float give
// different messages.
float Number(const nlohmann::json& v, const std::string& key, const std::string& label,
             const std::string& entry) {
  if (!v.is_number()) Fail(label, entry, "\"" + key + "\" expects a number, got " + v.dump());
  float out = 0;
  if (!JsonNumberAs(v, out)) Fail(label, entry, "\"" + key + "\": the number is out of range");
  return out;
}

// Only JSON booleans count: 1 or "true" in quotes is refused.
bool Flag(const nlohmann::json& v, const std::string& key, const std::string& label,
          const std::string& entry) {
  if (!v.is_boolean()) Fail(label, entry, "\"" + key + "\" expects true or false, got " + v.dump());
  return v.get<bool>();
}

}  // namespace

// The prefix picks the device, and a name without one is taken as a key. On failure out is left
// untouched.
bool InputConfig::ParseSource(const std::string& text, InputSource& out) {
  const std::string s = Lower(text);
  if (s.empty()) return false;
  // rfind with position 0 can match only at the start, which makes it a prefix test.
  if (s.rfind("mouse ", 0) == 0) {
    const std::string rest = s.substr(6);
    if (rest == "x")
      out = {InputSource::MouseAxis, InputSource::kMouseX};
    else if (rest == "y")
      out = {InputSource::MouseAxis, InputSource::kMouseY};
    else if (rest == "wheel" || rest == "wheel y")
      out = {InputSource::MouseAxis, InputSource::kWheelY};
    else if (rest == "wheel x")
      out = {InputSource::MouseAxis, InputSource::kWheelX};
    else if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '4')
      out = {InputSource::MouseButton, rest[0] - '0'};
    else
      return false;
    return true;
  }
  if (s.rfind("gamepad ", 0) == 0) {
    std::string rest = WithoutSpaces(s.substr(8));
    // SDL calls these buttons "dpup", "dpdown" and so on. "Dpad Up" arrives here as "dpadup" and
    // becomes "dpup".
    if (rest.rfind("dpad", 0) == 0) rest = "dp" + rest.substr(4);
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(rest.c_str());
    if (b != SDL_CONTROLLER_BUTTON_INVALID) {
      out = {InputSource::PadButton, static_cast<int>(b)};
      return true;
    }
    // Reached only when no button has the name, so the order of the two lookups decides nothing
    // unless SDL gave a button and an axis the same name.
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(rest.c_str());
    if (a != SDL_CONTROLLER_AXIS_INVALID) {
      out = {InputSource::PadAxis, static_cast<int>(a)};
      return true;
    }
    return false;
  }
  // SDL compares key names without regard to case, so the lower-casing above loses nothing. The
  // code stored is a scancode, which stands for a key's position and not the character it types.
  const SDL_Scancode code = SDL_GetScancodeFromName(s.c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return false;
  out = {InputSource::Key, static_cast<int>(code)};
  return true;
}

// Stops at the first fault by throwing, so a caller never receives a half-filled config. A plain
// text or list fills only the positive side; an object may set both sides and the options.
InputConfig InputConfig::Parse(const nlohmann::json& doc, const std::string& label) {
  if (!doc.is_object() || !doc.contains("inputs") || !doc["inputs"].is_object())
    throw LoadError(label + ": expected {\"inputs\": {name: sources, ...}}");
  InputConfig config;
  for (const auto& [name, v] : doc["inputs"].items()) {
    InputBinding b;
    b.name = name;
    if (v.is_string() || v.is_array()) {
      b.positive = Sources(v, label, name);
    } else if (v.is_object()) {
      // Options that are left out keep the defaults of InputBinding. An unknown key is an error,
      // so a misspelt option is reported instead of being silently ignored.
      for (const auto& [key, value] : v.items()) {
        if (key == "positive")
          b.positive = Sources(value, label, name);
        else if (key == "negative")
          b.negative = Sources(value, label, name);
        else if (key == "deadZone")
          b.deadZone = Number(value, key, label, name);
        else if (key == "sensitivity")
          b.sensitivity = Number(value, key, label, name);
        else if (key == "gravity")
          b.gravity = Number(value, key, label, name);
        else if (key == "scale")
          b.scale = Number(value, key, label, name);
        else if (key == "snap")
          b.snap = Flag(value, key, label, name);
        else if (key == "invert")
          b.invert = Flag(value, key, label, name);
        else
          Fail(label, name, "unknown key \"" + key + "\"");
      }
    } else {
      Fail(label, name, "expected a source, a list of sources or an object, got " + v.dump());
    }
    // These checks wait until the whole entry is read, since its keys may come in any order. An
    // empty list, or an object with nothing but options, stops here.
    if (b.positive.empty() && b.negative.empty()) Fail(label, name, "binds no source");
    if (b.deadZone < 0 || b.deadZone >= 1) Fail(label, name, "\"deadZone\" must be in [0, 1)");
    config.bindings_.push_back(std::move(b));
  }
  return config;
}

// The text is parsed once, on the first call, and callers get their own copies. Nothing here or in
// FromText catches a fault in kDefaults, so an edit to it must stay valid under the rules of
// Parse.
InputConfig InputConfig::Defaults() {
  static const InputConfig defaults =
      Parse(nlohmann::json::parse(kDefaults), "built-in input bindings");
  return defaults;
}

// Only a file that can't be opened is handled here. An empty one goes on to FromText like any
// other text.
InputConfig InputConfig::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Write("input config ", file.string(), ": not found; using the built-in bindings");
    return Defaults();
  }
  std::ostringstream text;
  text << in.rdbuf();
  return FromText(text.str(), "input config " + file.string());
}

InputConfig InputConfig::FromText(std::string_view text, const std::string& label) {
  try {
    return Parse(ParseJson(text, label), label);
  } catch (const LoadError& e) {
    // Messages thrown by Parse already begin with the label, so it isn't added again. The handler
    // below adds it for other exceptions and shortens their text.
    Log::Write(e.what(), "; using the built-in bindings");
  } catch (const std::exception& e) {
    Log::Write(label, ": ", Log::OneLine(e.what(), 200), "; using the built-in bindings");
  }
  return Defaults();
}

// Compares names exactly, including case, and returns null for an unknown one. The pointer leads
// into bindings_, so it is valid only while this config lives and isn't assigned to.
const InputBinding* InputConfig::Find(const std::string& name) const {
  for (const InputBinding& b : bindings_)
    if (b.name == name) return &b;
  return nullptr;
}

}  // namespace engine

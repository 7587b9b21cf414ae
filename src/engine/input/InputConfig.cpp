/*
 * Turns JSON text into a list of named input bindings. Load reads the file and passes its text to
 * FromText, which parses it and hands the document to Parse; Parse checks each entry with the
 * helpers below, and Fail turns a fault into a LoadError. FromText catches that, logs it and
 * returns Defaults(), which runs the registered text through the same Parse. That text is
 * process-wide state, so SetDefaults has to be called before the first Load that may need it.
 */
#include "input/InputConfig.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "core/Json.h"
#include "core/Log.h"
#include "core/TypeRegistry.h"

namespace engine {
namespace {

// The bindings a broken or missing file falls back to: the game's, handed over at start-up
// (SetDefaults); none until then.
struct DefaultText {
  // A valid document with no entries, so that Defaults() yields an empty config instead of
  // throwing before SetDefaults is called.
  std::string text = R"({"inputs": {}})";
  std::string label = "built-in input bindings";
};
// A function-local static is built on first use, so SetDefaults works even if called while other
// files' statics are being initialised.
DefaultText& Registered() {
  static DefaultText registered;
  return registered;
}

// Also trims spaces at both ends, so " Mouse 0 " becomes "mouse 0". The lambda takes unsigned char
// because std::tolower is undefined for negative values other than EOF.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto first = s.find_first_not_of(' ');
  const auto last = s.find_last_not_of(' ');
  // A text of spaces only has no first character to keep and gives an empty string, which
  // ParseSource rejects.
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

std::string WithoutSpaces(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// Never returns, so code after a failed check can rely on the value being valid.
[[noreturn]] void Fail(const std::string& label, const std::string& entry,
                       const std::string& what) {
  // One line, however long the offending value is.
  throw LoadError(label + ": entry \"" + Log::OneLine(entry, 80) + "\": " + Log::OneLine(what, 200));
}

// A lone text gives a list of one. An empty array passes here and gives an empty list; Parse then
// decides whether the entry still binds something.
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

// A number in quotes, such as "3", is refused rather than converted.
float Number(const nlohmann::json& v, const std::string& key, const std::string& label,
             const std::string& entry) {
  if (!v.is_number()) Fail(label, entry, "\"" + key + "\" expects a number, got " + v.dump());
  float out = 0;
  if (!JsonNumberAs(v, out)) Fail(label, entry, "\"" + key + "\": the number is out of range");
  return out;
}

bool Flag(const nlohmann::json& v, const std::string& key, const std::string& label,
          const std::string& entry) {
  if (!v.is_boolean()) Fail(label, entry, "\"" + key + "\" expects true or false, got " + v.dump());
  return v.get<bool>();
}

}  // namespace

// The prefix decides the device, and anything without "mouse " or "gamepad " is looked up as a key
// name. out is written only on success.
bool InputConfig::ParseSource(const std::string& text, InputSource& out) {
  const std::string s = Lower(text);
  if (s.empty()) return false;
  if (s.rfind("mouse ", 0) == 0) {
    const std::string rest = s.substr(6);
    // Buttons are exactly one digit from 0 to 4 and the digit becomes the code: "mouse 3" gives 3,
    // while "mouse 5" and "mouse 10" are refused.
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
    // SDL's names have no spaces and shorten the pad's prefix: "gamepad left shoulder" becomes
    // "leftshoulder", and "gamepad dpad up" becomes "dpadup" and then "dpup".
    std::string rest = WithoutSpaces(s.substr(8));
    if (rest.rfind("dpad", 0) == 0) rest = "dp" + rest.substr(4);
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(rest.c_str());
    if (b != SDL_CONTROLLER_BUTTON_INVALID) {
      out = {InputSource::PadButton, static_cast<int>(b)};
      return true;
    }
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(rest.c_str());
    if (a != SDL_CONTROLLER_AXIS_INVALID) {
      out = {InputSource::PadAxis, static_cast<int>(a)};
      return true;
    }
    return false;
  }
  const SDL_Scancode code = SDL_GetScancodeFromName(s.c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return false;
  out = {InputSource::Key, static_cast<int>(code)};
  return true;
}

InputConfig InputConfig::Parse(const nlohmann::json& doc, const std::string& label) {
  // The order of the tests matters: reading a missing key of a const JSON object with [] is
  // undefined, so contains() must come first.
  if (!doc.is_object() || !doc.contains("inputs") || !doc["inputs"].is_object())
    throw LoadError(label + ": expected {\"inputs\": {name: sources, ...}}");
  InputConfig config;
  // nlohmann::json keeps object keys sorted by default, so bindings_ ends up in name order rather
  // than file order.
  for (const auto& [name, v] : doc["inputs"].items()) {
    InputBinding b;
    b.name = name;
    if (v.is_string() || v.is_array()) {
      b.positive = Sources(v, label, name);
    } else if (v.is_object()) {
      // Options left out keep the defaults of InputBinding. An unknown key is an error, so a
      // misspelling such as "deadzone" is reported instead of silently leaving the default in
      // force.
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
    // Either side alone is enough. This catches an empty list, as well as an object that has
    // options but no sources.
    if (b.positive.empty() && b.negative.empty()) Fail(label, name, "binds no source");
    if (b.deadZone < 0 || b.deadZone >= 1) Fail(label, name, "\"deadZone\" must be in [0, 1)");
    config.bindings_.push_back(std::move(b));
  }
  return config;
}

// Replaces any text set earlier. It is not parsed until Defaults() runs, so a fault in it shows up
// there, and configs already built do not change.
void InputConfig::SetDefaults(std::string text, std::string label) {
  Registered() = {std::move(text), std::move(label)};
}

// Calls Parse directly rather than FromText, which would answer a broken default text by calling
// Defaults() again without end.
InputConfig InputConfig::Defaults() {
  const DefaultText& d = Registered();
  return Parse(ParseJson(d.text, d.label), d.label);
}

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

// One faulty entry discards the whole text, including its good entries. Errors from Parse already
// start with the label; other exceptions get it added here. The final Defaults() stands outside
// the try, so a LoadError from it reaches the caller.
InputConfig InputConfig::FromText(std::string_view text, const std::string& label) {
  try {
    return Parse(ParseJson(text, label), label);
  } catch (const LoadError& e) {
    Log::Write(e.what(), "; using the built-in bindings");
  } catch (const std::exception& e) {
    Log::Write(label, ": ", Log::OneLine(e.what(), 200), "; using the built-in bindings");
  }
  return Defaults();
}

// Names must match exactly, including case; null means no such binding. The pointer leads into
// bindings_, so it must not outlive this config.
const InputBinding* InputConfig::Find(const std::string& name) const {
  for (const InputBinding& b : bindings_)
    if (b.name == name) return &b;
  return nullptr;
}

}  // namespace engine

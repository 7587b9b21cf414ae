/*
 * Tests named inputs, from the JSON file that binds them to the axis and button values a game
 * reads. The fixture loads a small set of bindings, feeds scripted device events and advances
 * input and time together, so smoothing can be worked out by hand. The InputConfigFile tests feed
 * faulty files to the loader and expect the built-in bindings plus one useful log line. The last
 * one checks the shipped file against those same built-in bindings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Resources.h"
#include "support/Harness.h"

using engine::GamepadAxis;
using engine::InputConfig;
using engine::InputSystem;
using engine::Key;

namespace {

// The temporary stream is closed at the end of its statement, so the text is on disk before the
// path is returned.
std::filesystem::path Write(const support::TempDir& dir, const std::string& text) {
  const auto file = dir.path() / "input.json";
  std::ofstream(file) << text;
  return file;
}

// Two configurations count as equal here when their binding names match in order; sources and
// settings are not compared.
std::vector<std::string> Names(const InputConfig& c) {
  std::vector<std::string> out;
  for (const auto& b : c.bindings()) out.push_back(b.name);
  return out;
}

// An input system on its own bindings, stepped frame by frame at 60 per second.
class NamedInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    // The clock is static and would otherwise carry over from an earlier test.
    engine::Time::Reset();
    in = std::make_unique<InputSystem>(true, Write(dir, R"({"inputs": {
      "Steer": {"positive": ["gamepad leftx"], "deadZone": 0.1},
      "Walk":  {"negative": ["a", "left"], "positive": ["d"], "sensitivity": 3, "gravity": 6},
      "Fire":  ["left ctrl", "gamepad righttrigger"],
      "Look":  {"positive": ["mouse x"], "scale": 0.5, "invert": true},
      "Wheel": "mouse wheel"
    }})"));
    Frame();
  }
  // Every frame lasts 1/60 s, so a rate of 3 a second moves an axis by 0.05 a frame and a rate of
  // 6 by 0.1. Scripted events take effect at the next call.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      in->BeginFrame();
      engine::Time::BeginFrame(1.0f / 60);
    }
  }
  support::TempDir dir;
  std::unique_ptr<InputSystem> in;
};

TEST_F(NamedInputs, StickDeadZoneRescalesTheRest) {
  const struct {
    // Values inside the dead zone of 0.1 give zero, and the rest is stretched over the full range:
    // (0.55 - 0.1) / (1 - 0.1) = 0.5. The output thus starts from zero at the edge instead of
    // jumping.
    float stick, value;
  } cases[] = {{0.05f, 0}, {0.1f, 0}, {0.55f, 0.5f}, {-0.55f, -0.5f}, {1, 1}, {-1, -1}};
  for (const auto& c : cases) {
    in->script().PadAxis(GamepadAxis::LeftX, c.stick);
    Frame();
    EXPECT_NEAR(in->axisRaw("Steer"), c.value, 1e-6) << c.stick;
    EXPECT_NEAR(in->axis("Steer"), c.value, 1e-6) << "sticks are not smoothed: " << c.stick;
  }
}

TEST_F(NamedInputs, KeyAxisIsSmoothedTowardsTheKeyAndBack) {
  in->script().KeyDown(Key::D);
  Frame(10);
  EXPECT_EQ(in->axisRaw("Walk"), 1);
  EXPECT_NEAR(in->axis("Walk"), 0.5f, 1e-4) << "3 units a second for 1/6 s";
  // Twenty more frames would carry the value to 1.5, so this also shows that it stops at 1.
  Frame(20);
  EXPECT_FLOAT_EQ(in->axis("Walk"), 1);

  in->script().KeyUp(Key::D);
  Frame(5);
  EXPECT_EQ(in->axisRaw("Walk"), 0);
  // Five frames at 0.1 each bring the value from 1 down to 0.5, while the raw axis drops to zero
  // at once.
  EXPECT_NEAR(in->axis("Walk"), 0.5f, 1e-4) << "gravity 6 a second on the way back";

  // Reversing snaps through zero instead of sliding back across it.
  in->script().KeyDown(Key::A);
  Frame();
  // The value was 0.5. Sliding would give 0.45; instead it drops to zero and takes one step of
  // 0.05 the other way.
  EXPECT_NEAR(in->axis("Walk"), -0.05f, 1e-4);
  EXPECT_EQ(in->axisRaw("Walk"), -1);

  in->script().KeyDown(Key::Left);
  Frame();
  EXPECT_EQ(in->axisRaw("Walk"), -1) << "two keys for one direction are still one step";
  in->script().KeyDown(Key::D);
  Frame();
  EXPECT_EQ(in->axisRaw("Walk"), 0) << "both directions cancel";
}

TEST_F(NamedInputs, ButtonsMouseAxesAndScriptedAxes) {
  // Packs the three button states into one string, so a single comparison also catches a state
  // that should not be set. An idle button gives an empty string.
  auto fire = [&] {
    return std::string(in->buttonDown("Fire") ? "down " : "") +
           (in->buttonHeld("Fire") ? "held " : "") + (in->buttonUp("Fire") ? "up" : "");
  };
  in->script().KeyDown(Key::LeftControl);
  Frame();
  EXPECT_EQ(fire(), "down held ");
  in->script().KeyUp(Key::LeftControl);
  Frame();
  EXPECT_EQ(fire(), "up");
  in->script().PadAxis(GamepadAxis::RightTrigger, 0.3f);
  Frame();
  EXPECT_EQ(fire(), "") << "a trigger counts as a button past half way";
  in->script().PadAxis(GamepadAxis::RightTrigger, 0.6f);
  Frame();
  EXPECT_EQ(fire(), "down held ");

  // Puts the pointer at a known place first, so the next move is exactly 10 pixels to the right.
  // The 4 pixels of vertical movement must not reach "Look", which is bound to x only.
  in->script().MouseMove({100, 100});
  Frame();
  in->script().MouseMove({110, 96});
  Frame();
  EXPECT_FLOAT_EQ(in->axisRaw("Look"), -5) << "10 pixels, scale 0.5, inverted";
  Frame();
  EXPECT_EQ(in->axisRaw("Look"), 0) << "mouse axes are movement of this frame only";
  in->script().Scroll({0, 2});
  Frame();
  EXPECT_EQ(in->axis("Wheel"), 2);
  Frame();
  EXPECT_EQ(in->axis("Wheel"), 0);

  in->script().PadAxis(GamepadAxis::LeftX, 1);
  in->script().SetAxis("Steer", 0.3f);
  Frame();
  EXPECT_FLOAT_EQ(in->axis("Steer"), 0.3f) << "a scripted axis overrides the device";
  in->script().ClearAxis("Steer");
  Frame();
  // The stick was left at 1 all along, so clearing the scripted value brings the device's value
  // back.
  EXPECT_FLOAT_EQ(in->axis("Steer"), 1);
}

TEST_F(NamedInputs, UnknownNameReadsIdleAndSaysSoOnce) {
  engine::Log::StartCapture();
  // Asks for the unknown name once as a button and once as an axis; together they may log only one
  // line.
  EXPECT_FALSE(in->buttonHeld("Jump"));
  EXPECT_EQ(in->axis("Jump"), 0);
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("\"Jump\""), std::string::npos) << log;
}

TEST(InputConfigFile, BrokenFileFallsBackToTheBuiltInBindingsWithOneLine) {
  engine::Log::SetQuiet(true);
  // Each case pairs the text of a file with fragments its log line must contain, mostly the entry
  // at fault and the offending part, so that someone editing the file can find the mistake.
  const struct {
    std::string text;
    std::vector<std::string> mentions;
  } cases[] = {
      {"{\"inputs\": {\"Jump\": [\"space\"", {"not valid JSON"}},
      {R"({"keys": {}})", {"expected {\"inputs\""}},
      {R"({"inputs": {"Jump": ["space", "mouse 9"]}})", {"\"Jump\"", "\"mouse 9\""}},
      {R"({"inputs": {"Walk": {"positive": ["d"], "gravty": 3}}})", {"\"Walk\"", "\"gravty\""}},
      {R"({"inputs": {"Walk": {"positive": ["d"], "deadZone": "big"}}})",
       {"\"Walk\"", "\"deadZone\""}},
      {R"({"inputs": {"Walk": {"positive": ["d"], "deadZone": 1.5}}})",
       {"\"Walk\"", "\"deadZone\""}},
      {R"({"inputs": {"Nothing": {}}})", {"\"Nothing\"", "binds no source"}},
      {R"({"inputs": {"Jump": 5}})", {"\"Jump\""}},
      // Faults the JSON library reports with other exceptions than a parse error.
      {R"({"inputs": {"Walk": {"positive": ["d"], "scale": 1e400}}})", {"1e400"}},
      {R"({"inputs": {"Walk": {"positive": ["d"], "scale": 1e39}}})",
       {"\"Walk\"", "\"scale\"", "out of range"}},
      {"{\"inputs\": {\"Walk\": " + std::string(100000, '[') + std::string(100000, ']') + "}}",
       {"nested deeper than"}},
  };
  // One bad entry discards the whole file, so each case must end with exactly these names and none
  // of its own.
  const auto defaults = Names(InputConfig::Defaults());
  for (const auto& c : cases) {
    support::TempDir dir;
    const auto file = Write(dir, c.text);
    engine::Log::StartCapture();
    const InputConfig loaded = InputConfig::Load(file);
    const std::string log = engine::Log::StopCapture();
    // Counting newlines proves there is a single line. The text is cut to 200 characters for the
    // failure message because one case holds 200,000 brackets.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.text.substr(0, 200) << "\n" << log;
    // The line must stay short even when the faulty text is huge, so it cannot simply quote the
    // file.
    EXPECT_LT(log.size(), 600u) << log.substr(0, 600);
    EXPECT_NE(log.find(file.string()), std::string::npos) << log;
    for (const std::string& m : c.mentions)
      EXPECT_NE(log.find(m), std::string::npos) << m << " in " << log;
    EXPECT_EQ(Names(loaded), defaults) << c.text;
  }

  // The running game keeps working on the built-in bindings.
  support::TempDir dir;
  InputSystem in(true, Write(dir, "not json"));
  in.script().KeyDown(Key::Space);
  in.BeginFrame();
  // "Jump" appears nowhere in the broken file, so the press can only come from a built-in binding
  // to Space.
  EXPECT_TRUE(in.buttonDown("Jump"));
}

TEST(InputConfigFile, ShippedBindingsLoadAsTheBuiltInOnes) {
  engine::Log::StartCapture();
  const InputConfig shipped =
      InputConfig::Load(std::filesystem::path(TALLGRASS_ASSETS_DIR) / "config" / "input.json");
  const std::string log = engine::Log::StopCapture();
  // This check matters as much as the next: a shipped file that failed to load would fall back to
  // the built-in bindings, and the names would still match. Only the empty log shows that the file
  // itself was accepted.
  EXPECT_EQ(log, "");
  EXPECT_EQ(Names(shipped), Names(InputConfig::Defaults()));
}

}  // namespace

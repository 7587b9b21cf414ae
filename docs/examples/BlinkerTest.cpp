// docs/examples/BlinkerTest.cpp
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Blinker.h"
#include "engine/io/SceneLoader.h"
#include "support/Harness.h"

TEST(Blinker, TogglesItsTargetEveryIntervalUntilStopped) {
  support::Harness h;
  h.BuildScene("blink", [](engine::Scene& s) {
    engine::SceneLoader::LoadJson(nlohmann::json::parse(R"({"objects": [
      {"name": "Arrow"},
      {"name": "Hint", "components": [{"type": "Blinker", "target": "Arrow", "interval": 0.5}]}
    ]})"), "blink", s);
  });
  engine::GameObject& arrow = h.Object("Arrow");
  h.StepSeconds(0.51);
  EXPECT_FALSE(arrow.activeSelf());
  h.StepSeconds(0.5);
  EXPECT_TRUE(arrow.activeSelf());
  h.Get<Blinker>("Hint").Call("Stop");
  // Looked at after every interval: a blinker that went on would be caught at the first look.
  for (int i = 0; i < 3; ++i) {
    h.StepSeconds(0.5);
    EXPECT_TRUE(arrow.activeSelf()) << "still blinking " << (i + 1) * 0.5 << " s after Stop";
  }
}

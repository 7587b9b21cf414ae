#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/SceneLoader.h"
#include "support/Harness.h"

namespace {

// Stands in for the game's clip-event receivers: counts the calls it gets by name.
class ClipListener final : public engine::Component {
 public:
  std::vector<std::string> calls;
  void Hit(int index) { calls.push_back("Hit " + std::to_string(index)); }
  void Said(const std::string& text) { calls.push_back("Said " + text); }
  void Begin() { calls.push_back("Begin"); }
  void BackToRun() {
    calls.push_back("BackToRun");
    GetComponent<engine::Animation>()->Play("Run");
  }
};

const bool registered =
    engine::Register<ClipListener>("ClipListener", [](engine::TypeBuilder<ClipListener>& t) {
      t.Op("Hit", &ClipListener::Hit);
      t.Op("Said", &ClipListener::Said);
      t.Op("Begin", &ClipListener::Begin);
      t.Op("BackToRun", &ClipListener::BackToRun);
    });

// An animal model as a prefab file would describe it: a body child, a looping run with an
// event mid-stride, a one-shot jump that lifts the body and hands back to running, and a
// ping-pong idle.
const char* kModel = R"({"objects": [{
  "name": "Model",
  "components": [
    {"type": "ClipListener"},
    {"type": "Animation", "clip": "Run", "clips": [
      {"name": "Run", "wrapMode": "Loop", "length": 1,
       "tracks": [{"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0, 4]]}],
       "events": [{"time": 0.5, "function": "Hit", "arg": 1}, {"time": 0, "function": "Begin"}]},
      {"name": "Jump", "wrapMode": "Once",
       "tracks": [{"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]]},
                  {"path": "Body", "property": "rotation",
                   "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}],
       "events": [{"time": 1, "function": "BackToRun"}]},
      {"name": "Idle", "wrapMode": "PingPong", "length": 2,
       "events": [{"time": 1.5, "function": "Said", "arg": "ear"}]}
    ]}
  ],
  "children": [{"name": "Body"}]
}]})";

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.BuildScene("Clips", [](engine::Scene& s) {
      engine::SceneLoader::LoadJson(nlohmann::json::parse(kModel), "model", s);
    });
    anim = h.Object("Model").GetComponent<engine::Animation>();
    listener = h.Object("Model").GetComponent<ClipListener>();
    body = &h.Object("Model/Body").transform();
  }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(listener->calls.begin(), listener->calls.end(), call));
  }
  support::Harness h;
  engine::Animation* anim = nullptr;
  ClipListener* listener = nullptr;
  engine::Transform* body = nullptr;
};

TEST_F(AnimationTest, DefaultClipLoopsFiringItsEventsOncePerLoop) {
  h.StepSeconds(3.2);
  EXPECT_TRUE(anim->IsPlaying("Run"));
  EXPECT_EQ(Count("Hit 1"), 3);
  EXPECT_EQ(Count("Begin"), 4);  // at the start of each of the four passes begun
  EXPECT_NEAR(body->localPosition().z, 0.8f, 0.1f);

  // Held at speed 0 nothing moves and nothing fires; set back, it carries on where it was.
  const float z = body->localPosition().z;
  anim->SetSpeed("Run", 0);
  h.StepSeconds(2);
  EXPECT_EQ(Count("Hit 1"), 3);
  EXPECT_EQ(body->localPosition().z, z);
  // Twice the speed: two more loops in one second, each event still once per loop.
  anim->State("Run")->speed = 2;
  h.StepSeconds(1);
  EXPECT_EQ(Count("Hit 1"), 5);
}

TEST_F(AnimationTest, PlayRestartsAndStopsTheOthers) {
  h.StepSeconds(0.25);
  ASSERT_TRUE(anim->Play("Jump"));
  EXPECT_FALSE(anim->IsPlaying("Run"));
  h.StepSeconds(0.5);
  EXPECT_NEAR(body->localPosition().y, 1.0f, 0.05f);
  EXPECT_NEAR(body->localEulerAngles().y, 45, 2);

  // Playing it again starts it over from its first key.
  anim->Play("Jump");
  h.Step();
  EXPECT_NEAR(body->localPosition().y, 2.0f / 60, 0.01f);
  EXPECT_EQ(anim->State("Jump")->time, 1.0f / 60);

  // At its end the jump's event hands back to running, once.
  h.StepSeconds(1.1);
  EXPECT_EQ(Count("BackToRun"), 1);
  EXPECT_TRUE(anim->IsPlaying("Run"));
  EXPECT_FALSE(anim->IsPlaying("Jump"));

  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FALSE(anim->Play("Swim"));
}

TEST_F(AnimationTest, SpeedSetBeforePlayIsKept) {
  // A fresh copy of the model, not yet awake: its states take speeds already.
  engine::GameObject* copy = engine::Instantiate(h.Object("Model"));
  auto* a = copy->GetComponent<engine::Animation>();
  a->SetSpeed("Idle", 0.5f);
  a->Play("Idle");
  EXPECT_EQ(a->State("Idle")->speed, 0.5f);
  // Ping-pong at half speed: out (2 s of clip = 4 s) and back; the event at 1.5 is passed once
  // each way.
  h.StepSeconds(8.1);
  auto* l = copy->GetComponent<ClipListener>();
  EXPECT_EQ(std::count(l->calls.begin(), l->calls.end(), "Said ear"), 2);
  EXPECT_NEAR(a->State("Idle")->time, 0.05f, 0.02f);
}

TEST(AnimationFile, ABrokenClipNamesTheFault) {
  support::Harness h;
  const char* broken = R"({"objects": [{"name": "M", "components": [
    {"type": "Animation", "clips": [{"name": "Run", "tracks": [{"property": "colour", "keys": []}]}]}]}]})";
  try {
    h.BuildScene("Broken", [&](engine::Scene& s) {
      engine::SceneLoader::LoadJson(nlohmann::json::parse(broken), "broken.json", s);
    });
    FAIL() << "the clip loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("colour"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos) << e.what();
  }
}

}  // namespace

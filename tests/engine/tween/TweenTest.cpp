/*
 * Checks tweens, paths and splines by running them in simulated time and comparing positions,
 * scales, alphas and the calls they make. A tween finds its callbacks by name, so a receiver
 * component registers its methods as named operations and records each call for the tests to
 * compare. Most tests start one or more tweens, step the harness slightly beyond their planned
 * duration, and check both the resting state and the recorded calls. The path formula and the
 * spline stepping are also tested directly, without a scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Fadeable.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/SceneLoader.h"
#include "engine/tween/Spline.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "support/Harness.h"

namespace {

using engine::EaseType;
using engine::GameObject;
using engine::LoopType;
using engine::Tween;
using engine::Vec3;

// The default tolerance suits values set exactly at the end of a tween; callers that compare an
// interpolated end point pass a wider one.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Receives completion and update calls by name, as the game's components do.
class Receiver final : public engine::Component {
 public:
  // Holds the calls in order with their argument, so comparing the whole list catches missing,
  // repeated and unexpected calls at once.
  std::vector<std::string> calls;
  std::vector<float> values;
  void Arrived(int leg) { calls.push_back("Arrived " + std::to_string(leg)); }
  void resetPosition() { calls.push_back("resetPosition"); }
  void UpdateFieldOfView(float v) { values.push_back(v); }
  void ZoomInCompleteEvent2() { calls.push_back("ZoomInCompleteEvent2"); }
};

// The initialiser runs before the tests do, so the type is known by the time a scene file or a
// tween asks for it. TweenReceiver is the name used in the scene JSON below.
const bool registered =
    engine::Register<Receiver>("TweenReceiver", [](engine::TypeBuilder<Receiver>& t) {
      // The string is what a tween's callback option must match; renaming the method alone would
      // leave the lookup unchanged.
      t.Op("Arrived", &Receiver::Arrived);
      t.Op("resetPosition", &Receiver::resetPosition);
      t.Op("UpdateFieldOfView", &Receiver::UpdateFieldOfView);
      t.Op("ZoomInCompleteEvent2", &Receiver::ZoomInCompleteEvent2);
    });

// A material that can be faded, as the renderer's will be.
class FadeProbe final : public engine::Component, public engine::Fadeable {
 public:
  // Starts fully transparent, so a fade that ends at 1 proves that SetAlpha was reached.
  float a = 0;
  float alpha() const override { return a; }
  void SetAlpha(float v) override { a = v; }
};

TEST(TweenPath, PointAtFractionFollowsTheUniformCatmullRomRule) {
  const std::vector<Vec3> open{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  // The last point repeats the first, which marks the path as closed. The points beyond its ends
  // are then taken from the other side instead of being extended in a straight line.
  const std::vector<Vec3> square{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}};
  const std::vector<Vec3> uneven{{0, 0, 0}, {1, 0, 0}, {11, 0, 0}};
  const std::vector<Vec3> two{{0, 0, 0}, {10, 0, 0}};
  // Mid-segment values by hand: at u = 1/2 a segment's point is (-p0 + 9 p1 + 9 p2 - p3) / 16.
  struct Case {
    const std::vector<Vec3>* path;
    float fraction;
    Vec3 expected;
  };
  // For the open path, fraction 0.25 over two segments is u = 1/2 in the first. With x values -10,
  // 0, 10, 10 this gives (10 + 0 + 90 - 10) / 16 = 5.625, and with z values 0, 0, 0, 10 it gives
  // -10 / 16 = -0.625.
  const Case cases[] = {
      {&open, 0, {0, 0, 0}},
      {&open, 1, {10, 0, 10}},
      {&open, 0.5f, {10, 0, 0}},
      {&open, 0.25f, {5.625f, 0, -0.625f}},  // extra point before the first: (-10, 0, 0)
      {&open, 0.75f, {10.625f, 0, 4.375f}},  // extra point after the last: (10, 0, 20)
      {&square, 0.125f, {5, 0, -1.25f}},     // closed: the point before the first is (0, 0, 10)
      {&square, 0.875f, {-1.25f, 0, 5}},     // and the one after the last is (10, 0, 0)
      {&square, 1, {0, 0, 0}},
      {&uneven, 0.5f, {1, 0, 0}},  // every segment gets the same share
      {&two, 0.5f, {5, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    ExpectNear(Tween::PointOnPath(*c.path, c.fraction), c.expected);
  }
  // A single point has no segment to interpolate, so the fraction does not matter; an empty path
  // gives the origin.
  ExpectNear(Tween::PointOnPath({{3, 4, 5}}, 0.7f), {3, 4, 5});
  ExpectNear(Tween::PointOnPath({}, 0.7f), {0, 0, 0});
}

TEST(TweenPath, NamedPathsComeFromTheChildrenAndPlaceObjects) {
  support::Harness h;
  h.BuildScene("Paths", [](engine::Scene& s) {
    GameObject* paths = s.CreateObject("Paths");
    // The path is looked up by this object's name, even though it sits below another object.
    GameObject* p = s.CreateObject("path1", &paths->transform());
    p->AddComponent<engine::TweenPath>();
    for (float x : {0.0f, 10.0f, 20.0f})
      s.CreateObject("node", &p->transform())->transform().SetPosition({x, 0, 5});
    s.CreateObject("Deer");
  });
  const std::vector<Vec3> pts = Tween::GetPath("path1");
  // Asserted, because the next line indexes into the list. The children share one name, so their
  // order is what tells the points apart.
  ASSERT_EQ(pts.size(), 3u);
  ExpectNear(pts[1], {10, 0, 5});
  // With two equal segments, 0.5 falls exactly on the middle node.
  Tween::PutOnPath(h.Object("Deer"), pts, 0.5f);
  ExpectNear(h.Object("Deer").transform().position(), {10, 0, 5});
  EXPECT_TRUE(Tween::GetPath("path9").empty());

  // A move along the named path ends on its last point.
  Tween::MoveToPath(h.Object("Deer"), {.time = 1, .pathName = "path1"});
  // The extra 0.05 s is three frames, enough for the move to finish despite rounding in the frame
  // times.
  h.StepSeconds(1.05);
  ExpectNear(h.Object("Deer").transform().position(), {20, 0, 5}, 1e-3f);
}

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.BuildScene("Tweens", [](engine::Scene& s) {
      s.CreateObject("Deer")->AddComponent<Receiver>();
      s.CreateObject("Herd")->AddComponent<Receiver>();
      // The text has a child with its own probe so that a fade can be checked on the object and
      // below it.
      GameObject* text = s.CreateObject("HeadshotText");
      text->AddComponent<FadeProbe>();
      s.CreateObject("Letters", &text->transform())->AddComponent<FadeProbe>();
    });
    // Looked up after the scene is built. The scene owns the objects, so these pointers are good
    // just while the objects live.
    deer = &h.Object("Deer");
    herd = &h.Object("Herd");
  }
  support::Harness h;
  GameObject* deer = nullptr;
  GameObject* herd = nullptr;
};

TEST_F(TweenTest, MoveBySpeedCallsItsCompletionOnTheNamedTarget) {
  // With a speed instead of a time, the duration comes from the distance: 20 units at 10 per
  // second take 2 s. After one second the deer should be halfway.
  Tween::MoveTo(*deer, {.to = Vec3(20, 0, 0),
                        .speed = 10,
                        .ease = EaseType::Linear,
                        .onComplete = "Arrived",
                        .onCompleteTarget = herd,
                        .onCompleteParams = 3});
  h.StepSeconds(1);
  // One frame covers about 0.17 units, so the tolerance allows a start that is one frame early or
  // late.
  EXPECT_NEAR(deer->transform().position().x, 10, 0.2f);
  EXPECT_TRUE(herd->GetComponent<Receiver>()->calls.empty());
  h.StepSeconds(1.05);
  ExpectNear(deer->transform().position(), {20, 0, 0});
  EXPECT_EQ(herd->GetComponent<Receiver>()->calls, std::vector<std::string>{"Arrived 3"});
  // The deer has the same operation, so an empty list here shows that the call went to the named
  // target rather than to the moving object.
  EXPECT_TRUE(deer->GetComponent<Receiver>()->calls.empty());
  EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheOld) {
  // This move is stopped halfway by the next one, so its call with 1 must not appear in the list
  // checked below.
  Tween::MoveTo(*deer,
                {.to = Vec3(10, 0, 0), .time = 1, .onComplete = "Arrived", .onCompleteParams = 1});
  Tween::ScaleTo(*deer, {.to = Vec3(2, 2, 2), .time = 1});
  h.StepSeconds(0.5);
  Tween::MoveTo(
      *deer, {.y = 5.0f, .time = 1, .delay = 0.1f, .onComplete = "Arrived", .onCompleteParams = 2});
  // The scale tween and the new move remain. The new one counts although it is still in its delay,
  // and the old move is gone.
  EXPECT_EQ(Tween::Count(*deer), 2);
  // The new move needs 0.1 s of delay plus 1 s, so 1.5 s finishes it, and the scale tween as well.
  h.StepSeconds(1.5);
  // The second move started where the first was stopped and kept that x.
  const Vec3 p = deer->transform().position();
  // A position well between start and goal shows that the first move was cut off on the way and
  // that giving just y left x alone.
  EXPECT_GT(p.x, 1);
  EXPECT_LT(p.x, 9.9f);
  EXPECT_NEAR(p.y, 5, 1e-4f);
  ExpectNear(deer->transform().localScale(), {2, 2, 2});
  EXPECT_EQ(deer->GetComponent<Receiver>()->calls, std::vector<std::string>{"Arrived 2"});

  // Two fades asked at once: the later one wins, on the object and its children.
  GameObject& text = h.Object("HeadshotText");
  Tween::FadeTo(text, {.alpha = 0.0f, .amount = 1.0f});
  Tween::FadeTo(text, {.delay = 0, .alpha = 1.0f, .amount = 0.0f});
  h.StepSeconds(1.05);
  EXPECT_EQ(text.GetComponent<FadeProbe>()->a, 1.0f);
  EXPECT_EQ(h.Object("HeadshotText/Letters").GetComponent<FadeProbe>()->a, 1.0f);
}

TEST_F(TweenTest, PunchesAndShakesReturnToWhereTheyStarted) {
  deer->transform().SetPosition({1, 2, 3});
  Tween::PunchPosition(
      *deer,
      {.x = 0.5f, .time = 1, .delay = 0.4f, .ease = EaseType::EaseOutQuad, .loop = LoopType::Loop});
  Tween::PunchScale(*herd, {.to = Vec3(1, 1, 0), .time = 1});
  float farthest = 0;
  // The largest distance is sampled on each frame because a punch ends where it began; the final
  // position alone could not show that anything moved.
  for (int i = 0; i < 80; ++i) {  // the first punch: delay, then a second of swinging
    h.Step();
    farthest = std::max(farthest, std::abs(deer->transform().position().x - 1));
  }
  EXPECT_GT(farthest, 0.3f);
  // The swing may not exceed the requested 0.5; the rest is slack for rounding.
  EXPECT_LE(farthest, 0.51f);
  ExpectNear(deer->transform().position(), {1, 2, 3});
  ExpectNear(herd->transform().localScale(), {1, 1, 1});
  // Looping, it punches again after the next delay, and stopping it puts it back at rest.
  h.StepSeconds(0.6);
  // About 1.93 s have passed. The first round took 0.4 + 1 s and the second delay ends at 1.8 s,
  // so the deer is a little way into its second swing.
  EXPECT_GT(std::abs(deer->transform().position().x - 1), 0.01f);
  // Stopped in mid-swing, a punch must restore the rest position; otherwise the offset of that
  // moment would stay in the object for good.
  Tween::Stop(*deer);
  ExpectNear(deer->transform().position(), {1, 2, 3});

  // A shake of the rig, not in local space, for the default time, then its completion call.
  herd->transform().SetPosition({0, 10, 0});
  Tween::ShakePosition(*herd,
                       {.x = 1.0f, .y = 0.4f, .isLocal = false, .onComplete = "resetPosition"});
  h.StepSeconds(0.5);
  const Vec3 mid = herd->transform().position();
  // The amounts limit each axis separately: x stays within 1 of zero and y within 0.4 of 10. Since
  // z was not given, it must not move at all.
  EXPECT_LE(std::abs(mid.x), 1.0f);
  EXPECT_LE(std::abs(mid.y - 10), 0.4f);
  EXPECT_EQ(mid.z, 0);
  // The shake has now run for 1.1 s, beyond its default time, so it must have restored the start
  // position and made its call.
  h.StepSeconds(0.6);
  ExpectNear(herd->transform().position(), {0, 10, 0});
  EXPECT_EQ(herd->GetComponent<Receiver>()->calls, std::vector<std::string>{"resetPosition"});
}

TEST_F(TweenTest, ValueTweenReportsEachValueThenCompletes) {
  std::vector<float> seen;
  Tween::ValueTo(*deer, {.time = 0.6f,
                         .from = 60,
                         .valueTo = 23,
                         .onUpdate = "UpdateFieldOfView",
                         .onComplete = "ZoomInCompleteEvent2",
                         .onUpdateFn = [&](float v) { seen.push_back(v); }});
  h.StepSeconds(1);
  auto* r = deer->GetComponent<Receiver>();
  // 0.6 s holds about 36 frames, so 30 leaves room without letting skipped updates pass.
  ASSERT_GE(r->values.size(), 30u);
  // The named operation and the function are both given, and each must receive the same values in
  // the same order.
  EXPECT_EQ(r->values, seen);
  // The last report has to be exactly the target. Otherwise the field would be left a little off
  // when updates stop.
  EXPECT_EQ(r->values.back(), 23);
  // Going from 60 down to 23, no value may rise above the one before it.
  for (std::size_t i = 1; i < r->values.size(); ++i) EXPECT_LE(r->values[i], r->values[i - 1]);
  EXPECT_EQ(r->calls, std::vector<std::string>{"ZoomInCompleteEvent2"});
}

TEST_F(TweenTest, ADestroyedObjectsTweenEndsSilently) {
  bool called = false;
  Tween::MoveTo(*deer, {.to = Vec3(0, 0, 10),
                        .time = 1,
                        .name = "flee",
                        .onComplete = "Arrived",
                        .onCompleteTarget = herd,
                        .onCompleteFn = [&] { called = true; }});
  Tween::MoveTo(*herd, {.to = Vec3(0, 0, 10), .time = 3, .name = "flee"});
  h.StepSeconds(0.5);
  // Destroyed halfway through the move. The next second goes past the time at which it would have
  // completed.
  engine::Destroy(deer);
  h.StepSeconds(1);
  EXPECT_FALSE(called);
  // The completion target is still alive, so an empty list means that the call was dropped because
  // the moving object died.
  EXPECT_TRUE(herd->GetComponent<Receiver>()->calls.empty());
  EXPECT_EQ(Tween::Count(), 1);  // the herd's own move was not touched
  // Stopping by name works without naming an object; it finds the herd's move, which has the same
  // name as the deer's.
  Tween::StopByName("flee");
  EXPECT_EQ(Tween::Count(), 0);
}

TEST(TweenFile, ASceneFileStartsATweenWithItsCompletionTarget) {
  support::Harness h;
  // The scene data spells its options in lower case, and the target is given by object name. The
  // herd comes after the object that refers to it, so the name has to be resolved later than the
  // moment the first object is read.
  const char* scene = R"({"objects": [
    {"name": "Begin", "components": [{"type": "TweenPlayer", "kind": "move", "args":
      {"position": [0, 5, 0], "time": 0.5, "easetype": "linear", "oncomplete": "Arrived",
       "oncompletetarget": "Herd", "oncompleteparams": 7}}]},
    {"name": "Herd", "components": [{"type": "TweenReceiver"}]}]})";
  h.BuildScene("Menu", [&](engine::Scene& s) {
    engine::SceneLoader::LoadJson(nlohmann::json::parse(scene), "menu.json", s);
  });
  h.StepSeconds(0.6);
  ExpectNear(h.Object("Begin").transform().position(), {0, 5, 0});
  EXPECT_EQ(h.Get<Receiver>("Herd").calls, std::vector<std::string>{"Arrived 7"});

  // An option the tween does not know must stop the load, so that a misspelt key in a scene file
  // is noticed.
  const char* broken = R"({"objects": [{"name": "B", "components": [
    {"type": "TweenPlayer", "args": {"colour": 1}}]}]})";
  try {
    h.BuildScene("Broken", [&](engine::Scene& s) {
      engine::SceneLoader::LoadJson(nlohmann::json::parse(broken), "broken.json", s);
    });
    // Reached just when nothing was thrown, which would mean that the unknown option had been
    // accepted.
    FAIL() << "the tween loaded";
  } catch (const engine::LoadError& e) {
    // The message has to name the bad key so that whoever edits the scene can find it.
    EXPECT_NE(std::string(e.what()).find("colour"), std::string::npos) << e.what();
  }
}

TEST(TweenSpline, MovesAtABoundedSpeedToTheEnd) {
  const std::vector<Vec3> line{{0, 0, 0}, {50, 0, 0}, {100, 0, 0}};
  engine::Spline::Settings s;
  s.maxSpeed = 40;
  s.smoothness = 100;
  Vec3 pos = line.front();
  float t = 0;
  // NextPosition carries its progress in t, which it updates on each call, so the same variable
  // and the last position have to be passed back in. Sixty steps at 40 units per second cover 40
  // of the 100 units.
  for (int i = 0; i < 60; ++i) pos = engine::Spline::NextPosition(line, pos, t, s, 1.0f / 60);
  EXPECT_NEAR(pos.x, 40, 1);
  for (int i = 0; i < 60; ++i) pos = engine::Spline::NextPosition(line, pos, t, s, 1.0f / 60);
  EXPECT_NEAR(pos.x, 80, 1);
  // Just 20 units are left, half a second of travel. The remaining calls must hold at the end with
  // t at exactly 1, not run past it.
  for (int i = 0; i < 60; ++i) pos = engine::Spline::NextPosition(line, pos, t, s, 1.0f / 60);
  EXPECT_EQ(t, 1);
  ExpectNear(pos, {100, 0, 0}, 1e-3f);

  // Eased at both ends, it starts and arrives more slowly.
  s.easeIn = s.easeOut = true;
  // Both carry state from the first run, so both must go back to the start before the second.
  pos = line.front();
  t = 0;
  for (int i = 0; i < 6; ++i) pos = engine::Spline::NextPosition(line, pos, t, s, 1.0f / 60);
  // At full speed six frames would cover 4 units; staying under 2 shows the slower start.
  EXPECT_LT(pos.x, 2);
}

}  // namespace

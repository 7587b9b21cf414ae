/*
 * Checks the order in which components get their callbacks while scenes load, objects are switched
 * on and off, created and destroyed, and frames go by. Recorder components append every callback
 * to one file-wide list; a test drives the Harness, then compares what Take() returns with the
 * sequence it expects. Take() also empties the list, so each comparison covers only what happened
 * since the one before, and a bare Take() throws away setup noise. A few tests look at handles,
 * type flags or the clock instead of the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/Harness.h"

namespace {

// Shared by all recorders, so entries from different objects keep their true relative order. It
// outlives a single test, which is why SetUp() clears it.
std::vector<std::string> calls;

// Records every callback it gets, as "<object>.<callback>".
class Recorder : public engine::Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // The hook runs after the note, so whatever it causes is listed after this object's own
  // "Update". It is tested first because calling an empty std::function throws.
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  std::function<void(Recorder&)> onUpdate;

 private:
  // Entries are told apart by object name alone, so objects in one test need different names.
  void Note(const char* what) { calls.push_back(name() + "." + what); }
};

// Overrides no per-frame callback: must never be on a frame list.
class Quiet : public engine::Component {};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  support::Harness h;
};

// Returns the old list and leaves an empty one in its place in a single step.
std::vector<std::string> Take() { return std::exchange(calls, {}); }

TEST_F(Lifecycle, SceneLoadWakesThenStartsBeforeFirstUpdate) {
  h.BuildScene("s", [](engine::Scene& s) {
    s.CreateObject("a")->AddComponent<Recorder>();
    // Looks "a" up in the scene being built, so "a" has to be created first.
    s.CreateObject("b", &s.FindPath("a")->transform())->AddComponent<Recorder>();
    auto* off = s.CreateObject("off");
    off->AddComponent<Recorder>();
    // Switched off inside the builder, before the scene wakes, so "off" has no entry in the first
    // list.
    off->SetActive(false);
  });
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  h.Step();
  // Each phase runs over all objects before the next phase begins: both Starts, both Updates, then
  // both LateUpdates.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update",
                                              "a.LateUpdate", "b.LateUpdate"}));
  // The inactive object wakes only when first activated, and starts before its first Update.
  h.Object("off").SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"off.Awake", "off.OnEnable"}));
  h.Step();
  auto frame = Take();
  // Stops the test here if the list is empty, since front() on an empty vector is undefined.
  ASSERT_GE(frame.size(), 1u);
  EXPECT_EQ(frame.front(), "off.Start");
}

// A component counts as enabled only while its own flag and the whole chain of objects above it
// are on. The test flips the two conditions separately and expects a callback only when the
// combined result changes.
TEST_F(Lifecycle, EnableAndDisableFollowActiveInHierarchyAndEnabled) {
  h.BuildScene("s", [](engine::Scene& s) {
    auto* parent = s.CreateObject("p");
    s.CreateObject("c", &parent->transform())->AddComponent<Recorder>();
  });
  h.Step();
  Take();
  auto& parent = h.Object("p");
  auto* rec = h.Object("p/c").GetComponent<Recorder>();
  // Only the parent is switched. The child keeps its own active flag, so activeSelf() stays true
  // while activeInHierarchy() turns false.
  parent.SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_FALSE(h.Object("p/c").activeInHierarchy());
  EXPECT_TRUE(h.Object("p/c").activeSelf());
  h.Step();
  EXPECT_TRUE(Take().empty());  // no Update while inactive
  rec->SetEnabled(false);       // disabled while inactive: nothing to report
  // The hierarchy is active again but the component is still disabled, so nothing is reported
  // until SetEnabled(true) makes both conditions hold.
  parent.SetActive(true);
  EXPECT_TRUE(Take().empty());
  rec->SetEnabled(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable"}));
  // Awake and Start never come twice.
  h.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"c.Update", "c.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivatedMidFrameGetsNoMoreCallbacksThatFrame) {
  h.BuildScene("s", [](engine::Scene& s) {
    s.CreateObject("first")->AddComponent<Recorder>();
    s.CreateObject("second")->AddComponent<Recorder>();
  });
  h.Step();
  Take();
  // "first" was created first and updates first, so "second" is switched off before its turn. Its
  // OnDisable arrives inside the running update phase, and neither its Update nor its LateUpdate
  // follows.
  h.Object("first").GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
    h.Object("second").SetActive(false);
  };
  h.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"first.Update", "second.OnDisable", "first.LateUpdate"}));
}

TEST_F(Lifecycle, CreatedMidFrameStartsBeforeItsFirstUpdateNextFrame) {
  h.BuildScene("s", [](engine::Scene& s) { s.CreateObject("maker")->AddComponent<Recorder>(); });
  h.Step();
  Take();
  // The hook stays installed and runs in every later frame; without this flag each one would
  // create another "late".
  bool made = false;
  h.Object("maker").GetComponent<Recorder>()->onUpdate = [&](Recorder&) {
    if (made) return;
    made = true;
    h.scene().CreateObject("late")->AddComponent<Recorder>();
  };
  h.Step();
  // Awake and OnEnable run at once, inside maker's Update, but the new object joins neither the
  // update nor the late update of the frame that made it.
  EXPECT_EQ(Take(), (std::vector<std::string>{"maker.Update", "late.Awake", "late.OnEnable",
                                              "maker.LateUpdate"}));
  h.Step();
  // The pending Start comes before every Update of the frame, even that of the older "maker".
  EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "maker.Update", "late.Update",
                                              "maker.LateUpdate", "late.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesHandles) {
  h.BuildScene("s", [](engine::Scene& s) {
    auto* a = s.CreateObject("a");
    a->AddComponent<Recorder>();
    s.CreateObject("child", &a->transform())->AddComponent<Recorder>();
  });
  h.Step();
  Take();
  // The Refs turn false once their objects are gone, so they can still be tested after the frame
  // in which a plain pointer would dangle.
  engine::Ref<engine::GameObject> a = &h.Object("a");
  engine::Ref<engine::GameObject> child = &h.Object("a/child");
  engine::Destroy(a.get());
  EXPECT_TRUE(a);  // still there until the frame ends
  h.Step();
  auto frame = Take();
  // Counts entries instead of comparing the whole list: each object must get OnDestroy exactly
  // once, and the order of parent and child is left open.
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "a.OnDestroy"), 1);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "child.OnDestroy"), 1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(child);
  EXPECT_EQ(h.TryObject("a"), nullptr);
}

TEST_F(Lifecycle, DestroyAfterADelayWaitsScaledTime) {
  h.BuildScene("s", [](engine::Scene& s) { s.CreateObject("a")->AddComponent<Recorder>(); });
  engine::Ref<engine::GameObject> a = &h.Object("a");
  engine::Destroy(a.get(), 0.5f);
  // 0.45 s is short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 s and passes it.
  h.StepSeconds(0.45);
  EXPECT_TRUE(a);
  h.StepSeconds(0.1);
  EXPECT_FALSE(a);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
  h.BuildScene("s", [](engine::Scene& s) { s.CreateObject("a")->AddComponent<Recorder>(); });
  h.Step();
  Take();
  engine::Ref<Recorder> rec = h.Object("a").GetComponent<Recorder>();
  engine::Destroy(rec.get());
  h.Step();
  // The component still gets the Update and LateUpdate of the frame in which it is to go;
  // OnDisable and OnDestroy follow at its end.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(rec);
  EXPECT_NE(h.TryObject("a"), nullptr);
}

TEST_F(Lifecycle, OnlyComponentsWithFrameCallbacksAreCalledEachFrame) {
  EXPECT_EQ(engine::TypeOf<Quiet>().callbacks, 0u);
  // The mask holds only per-frame callbacks. Recorder also overrides Awake, Start and others, and
  // these add no bits.
  EXPECT_EQ(engine::TypeOf<Recorder>().callbacks, engine::kCallUpdate | engine::kCallLateUpdate);
}

TEST_F(Lifecycle, SceneLoadAtEndOfFrameEndsTheOldSceneAndRestartsLevelTime) {
  // Only makes the scene known by name; nothing is built until LoadScene("next") takes effect.
  h.runtime().scenes().RegisterBuilder("next", [](engine::Scene& s) {
    s.CreateObject("n")->AddComponent<Recorder>();
  });
  h.BuildScene("first", [](engine::Scene& s) { s.CreateObject("o")->AddComponent<Recorder>(); });
  h.StepSeconds(1);
  Take();
  engine::SceneManager::LoadScene("next");
  // The request is only queued, so the old scene stays the active one until the next step ends.
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "first");
  h.Step();
  auto frame = Take();
  // The old object's ordinary frame callbacks come first, so only the last four entries are
  // compared. The subtraction needs a list of at least four.
  const std::vector<std::string> tail(frame.end() - 4, frame.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"o.OnDisable", "o.OnDestroy", "n.Awake", "n.OnEnable"}));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "next");
  // The new scene came in after the frame's time had advanced, so its clock still reads zero; the
  // next step adds the first 1/60 s.
  EXPECT_NEAR(engine::Time::timeSinceLevelLoad(), 0.0f, 1e-6);
  h.Step();
  EXPECT_NEAR(engine::Time::timeSinceLevelLoad(), 1.0f / 60, 1e-4);
}

TEST_F(Lifecycle, TimeScaleZeroStopsScaledTimeAndFixedSteps) {
  struct Fixed : engine::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  Fixed* f = nullptr;
  h.BuildScene("s", [&](engine::Scene& s) { f = s.CreateObject("f")->AddComponent<Fixed>(); });
  h.Step();
  h.StepSeconds(1);
  // About 50 calls in one second means a fixed step of 0.02 s. One call either way is allowed for
  // where the frames fall.
  EXPECT_NEAR(f->steps, 50, 1);
  const float t = engine::Time::time();
  engine::Time::SetTimeScale(0);
  const int before = f->steps;
  h.StepSeconds(1);
  EXPECT_EQ(f->steps, before);
  // Compared exactly, since at scale zero the stepped frames must add nothing at all to the clock.
  EXPECT_EQ(engine::Time::time(), t);
  EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
  engine::Time::SetTimeScale(0.5f);
  h.StepSeconds(1);
  // One second at half scale adds 0.5 s; the tolerance is a little more than one frame of 1/60 s.
  EXPECT_NEAR(engine::Time::time() - t, 0.5f, 0.02f);
  // The scale is set through a static call, so it is put back for whatever runs next.
  engine::Time::SetTimeScale(1);
}

}  // namespace

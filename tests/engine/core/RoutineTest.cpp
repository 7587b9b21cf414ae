/*
 * Exercises the ways engine code runs later or indirectly: routines that wait, operations invoked
 * or sent by name, and event subscriptions; seeded random numbers are checked too. The fixture
 * puts one Ticker into a small scene. Its routines write a mark at each step, so a test advances
 * the harness and then counts or compares the marks. The event and random tests need no scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/Harness.h"

namespace {

class Ticker : public engine::Component {
 public:
  std::vector<float> marks;  // timeSinceLevelLoad at each step of the routine
  int pings = 0;
  int lastArg = 0;
  // Never returns by itself: each pass marks the time and hands control back at co_await. The mark
  // comes before the wait, so the first is written as soon as the routine starts.
  engine::Routine Every(float s) {
    for (;;) {
      marks.push_back(engine::Time::timeSinceLevelLoad());
      co_await engine::WaitForSeconds{s};
    }
  }
  // Frame counts share the float list with the times; a float holds whole numbers of this size
  // exactly.
  engine::Routine TwoFrames() {
    marks.push_back(static_cast<float>(engine::Time::frameCount()));
    co_await engine::NextFrame{};
    marks.push_back(static_cast<float>(engine::Time::frameCount()));
  }
  void Ping() { ++pings; }
  void PingWith(int v) { lastArg = v; }
};

// Runs during static initialisation, before any test, and ties the two names to the methods that
// Invoke() and SendMessage() reach by string.
const bool registered = engine::Register<Ticker>("TestTicker", [](engine::TypeBuilder<Ticker>& t) {
  t.Op("Ping", &Ticker::Ping);
  t.Op("PingWith", &Ticker::PingWith);
});

class RoutineTest : public ::testing::Test {
 protected:
  support::Harness h;
  // Set by the builder in SetUp(), so it is ready when a test body begins.
  Ticker* t = nullptr;
  void SetUp() override {
    h.BuildScene("r", [&](engine::Scene& s) { t = s.CreateObject("t")->AddComponent<Ticker>(); });
  }
};

TEST_F(RoutineTest, WaitsCountScaledSecondsAndRunAtOnceUntilTheFirstWait) {
  t->StartRoutine(t->Every(0.5f));
  ASSERT_EQ(t->marks.size(), 1u);  // ran to its first wait inside StartRoutine
  h.StepSeconds(1.6);
  // The marks fall at about 0, 0.5, 1.0 and 1.5 s, so 1.6 s gives four.
  ASSERT_EQ(t->marks.size(), 4u);
  // A wait can only end on a frame, so a mark may come up to 1/60 s late.
  EXPECT_NEAR(t->marks[1], 0.5f, 1.0f / 60 + 1e-4);
  EXPECT_NEAR(t->marks[3], 1.5f, 1.0f / 60 + 1e-4);
  engine::Time::SetTimeScale(0);
  h.StepSeconds(2);
  EXPECT_EQ(t->marks.size(), 4u);
  engine::Time::SetTimeScale(1);
}

TEST_F(RoutineTest, NextFrameResumesOnTheFollowingFrame) {
  h.Step();
  t->StartRoutine(t->TwoFrames());
  h.Step();
  ASSERT_EQ(t->marks.size(), 2u);
  EXPECT_EQ(t->marks[1], t->marks[0] + 1);
}

TEST_F(RoutineTest, DeactivatingOrStoppingEndsRoutines) {
  t->StartRoutine(t->Every(0.1f));
  const auto id = t->StartRoutine(t->Every(0.1f));
  t->StopRoutine(id);
  h.StepSeconds(0.25);
  const std::size_t n = t->marks.size();
  // The waits of the surviving routine end at about 0.1 and 0.2 s, both within the 0.25 s stepped.
  EXPECT_EQ(n, 1u + 1u + 2u);  // two starts, then only the first one ticks twice
  t->gameObject().SetActive(false);
  // Switching the object back on does not revive its routines, so the count must stay as it was.
  t->gameObject().SetActive(true);
  h.StepSeconds(0.5);
  EXPECT_EQ(t->marks.size(), n);
}

TEST_F(RoutineTest, InvokeCallsARegisteredOperationLaterAndCanBeCancelled) {
  t->Invoke("Ping", 0.5f);
  t->Invoke("PingWith", 0.2f, 42);
  EXPECT_TRUE(t->IsInvoking("Ping"));
  // At 0.3 s only the call due at 0.2 s has run; the second 0.3 s passes the 0.5 s of "Ping".
  h.StepSeconds(0.3);
  EXPECT_EQ(t->lastArg, 42);
  EXPECT_EQ(t->pings, 0);
  h.StepSeconds(0.3);
  EXPECT_EQ(t->pings, 1);
  t->Invoke("Ping", 0.1f);
  t->CancelInvoke("Ping");
  h.StepSeconds(0.3);
  EXPECT_EQ(t->pings, 1);
  // An unknown name is logged and ignored.
  engine::Log::StartCapture();
  t->Invoke("Nope", 0);
  EXPECT_NE(engine::Log::StopCapture().find("Nope"), std::string::npos);
}

TEST_F(RoutineTest, SendMessageReachesEveryComponentWithTheOperation) {
  auto& g = t->gameObject();
  auto* second = g.AddComponent<Ticker>();
  // The result is the number of components that took the message.
  EXPECT_EQ(g.SendMessage("Ping"), 2);
  EXPECT_EQ(t->pings, 1);
  EXPECT_EQ(second->pings, 1);
  EXPECT_EQ(g.SendMessage("NobodyHasThis"), 0);  // no receiver needed
}

TEST(EventTest, RaisesInOrderAndNeverChangesAListBeingRaised) {
  engine::Event<int> e;
  std::vector<std::string> seen;
  // Only the addresses matter: a subscription is identified by its owner and a name, so both
  // owners can use "f".
  int a = 0, b = 0;
  e.Raise(1);  // empty: nothing
  // Changes the list from inside a raise. In the first raise "b" still runs although just removed,
  // and "late" does not run although just added.
  e.Add(&a, "f", [&](int v) {
    seen.push_back("a" + std::to_string(v));
    e.Remove(&b, "f");            // takes effect from the next raise
    e.Add(&a, "late", [&](int) { seen.push_back("late"); });
  });
  e.Add(&b, "f", [&](int v) { seen.push_back("b" + std::to_string(v)); });
  e.Raise(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1"}));
  seen.clear();
  // Takes away the entry added by the first raise. The second raise adds it again, but too late to
  // be called in that round.
  e.Remove(&a, "late");
  e.Raise(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a2"}));
  // Subscribing twice makes two entries; removing takes one.
  e.Clear();
  e.Add(&a, "f", [](int) {});
  e.Add(&a, "f", [](int) {});
  e.Remove(&a, "f");
  EXPECT_EQ(e.Count(&a, "f"), 1u);
}

TEST(RandomTest, IntRangeExcludesTheMaximumAndFloatRangeIncludesBothEnds) {
  engine::Random::Seed(7);
  bool sawMin = false, sawMaxMinusOne = false;
  // With 2000 draws from three values, missing one of them is practically impossible, so both
  // flags must end up set.
  for (int i = 0; i < 2000; ++i) {
    const int v = engine::Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawMin |= v == 0;
    sawMaxMinusOne |= v == 2;
    const float f = engine::Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  // An empty range returns its bound, although the maximum is otherwise excluded.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  engine::Random::Seed(7);
  const int first = engine::Random::Range(0, 1000);
  engine::Random::Seed(7);
  EXPECT_EQ(engine::Random::Range(0, 1000), first);
}

}  // namespace

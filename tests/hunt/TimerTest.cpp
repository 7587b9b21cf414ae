/*
 * Checks a Timer component against the scene clock: when its periodic answer comes, what elapsed
 * time it reports and how pauses shift both. Two tests share a fixture that builds a scene with
 * one timer and steps it frame by frame, so the expected numbers are clock readings. The last test
 * loads a scene file it has just written and checks that a timer copied from a template leaves
 * that template unchanged.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "hunt/Timer.h"
#include "support/Harness.h"

namespace {

class TimerTest : public ::testing::Test {
 protected:
  support::Harness h;
  Timer* t = nullptr;
  void SetUp() override {
    h.BuildScene("timers", [&](engine::Scene& s) { t = s.CreateObject("Timer")->AddComponent<Timer>(); });
  }
  // Steps until the scene clock reads `seconds` (whole frames of 1/60 s).
  void At(double seconds) {
    while (engine::Time::timeSinceLevelLoad() + 1e-4 < seconds) h.Step();
  }
};

TEST_F(TimerTest, ToggleAnswersOncePerIntervalOfRunningTimeAndPausesShiftIt) {
  t->SetTimeDuration(4);
  t->StartTimer();
  std::vector<double> trues;
  auto runUntil = [&](double end) {
    // The small slack keeps rounding in the clock from costing an extra frame: 4.99995 already
    // counts as 5.
    while (engine::Time::timeSinceLevelLoad() + 1e-4 < end) {
      h.Step();
      if (t->Toggle()) trues.push_back(engine::Time::timeSinceLevelLoad());
    }
  };
  runUntil(5);
  t->pause();
  runUntil(15);  // 10 s paused: no answers, and they are left out of running time
  t->resume();
  runUntil(23);
  // Answers fall due at 4, 8 and 12 s of running time, and the pause moves the last two to 18 and
  // 22 on the clock. The next would come at 26, after the end at 23.
  ASSERT_EQ(trues.size(), 3u);
  EXPECT_NEAR(trues[0], 4, 0.02);
  EXPECT_NEAR(trues[1], 8 + 10, 0.02);
  EXPECT_NEAR(trues[2], 12 + 10, 0.02);
}

TEST_F(TimerTest, ElapsedTimeBeforeStartWhilePausedAndAfterADoublePause) {
  EXPECT_EQ(t->GetElapsedTime(), -1);
  EXPECT_FALSE(t->Toggle());
  t->StartTimer();
  At(2.5);
  EXPECT_EQ(t->GetElapsedTime(), 2);
  t->pause();
  At(10);
  EXPECT_EQ(t->GetElapsedTime(), 2);  // the value from before the pause
  t->pause();                         // the pause start moves to now
  At(12);
  t->resume();                        // only 10..12 is left out
  // The second pause replaced the first one's start, so 2.5 to 10 counts as running time after
  // all.
  EXPECT_NEAR(t->GetElapsedSeconds(), 12 - 2, 0.02);
  // StartTimer on a running timer changes nothing; reset stops it.
  t->StartTimer();
  EXPECT_NEAR(t->GetElapsedSeconds(), 10, 0.02);
  t->Stop();
  EXPECT_FALSE(t->isStarted);
  EXPECT_FALSE(t->Toggle());
}

TEST(TimerTemplateTest, CreateTimerCopiesTheTemplateFromASceneFile) {
  support::Harness h;
  support::TempDir assets;
  std::filesystem::create_directories(assets.path() / "scenes");
  std::ofstream(assets.path() / "scenes" / "Clock.json") << R"({"objects": [
    {"name": "Timer", "tag": "Timer", "active": false, "transform": {"position": [4, 5, 6]},
     "components": [{"type": "Timer", "timeDelay": 1}]}]})";
  engine::Resources::SetRoots({assets.path()});
  h.LoadScene("Clock");
  auto& templ = h.Object("Timer");
  Timer* clock = CreateTimer(templ, 4);
  ASSERT_NE(clock, nullptr);
  EXPECT_NE(&clock->gameObject(), &templ);
  EXPECT_EQ(clock->gameObject().tag, "Timer");
  EXPECT_FLOAT_EQ(clock->timeDelay, 4);
  EXPECT_FALSE(clock->isStarted);
  EXPECT_EQ(clock->transform().position(), engine::Vec3(0));
  EXPECT_FLOAT_EQ(templ.GetComponent<Timer>()->timeDelay, 1);
  // The roots are static too; clearing them keeps later tests from searching this test's
  // directory.
  engine::Resources::SetRoots({});
}

}  // namespace

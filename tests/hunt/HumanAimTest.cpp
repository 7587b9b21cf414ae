// The human model of the automatic player: its figures behave as the studies they come from
// say, and a person's game on the real first mission repeats exactly for a seed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/services/AdService.h"
#include "hunt/AutoPlayer.h"
#include "hunt/HumanAim.h"
#include "menus/MissionLaunch.h"
#include "support/Harness.h"

namespace {

using Skill = HumanAim::Skill;

TEST(HumanAimTest, SkillNamesRoundTripAndNothingElseIsOne) {
  for (Skill s : {Skill::Novice, Skill::Average, Skill::Expert}) {
    Skill back = Skill::Novice;
    ASSERT_TRUE(HumanAim::Parse(HumanAim::Name(s), back)) << HumanAim::Name(s);
    EXPECT_EQ(back, s);
  }
  Skill out = Skill::Average;
  for (const char* bad : {"", "Expert", "perfect", "novice "})
    EXPECT_FALSE(HumanAim::Parse(bad, out)) << bad;
}

// Fitts's law: each doubling of distance over width costs the same time, b; the skills are
// ordered, slowest first, at every difficulty.
TEST(HumanAimTest, StrokeTimeFollowsFittsAndTheSkillsAreOrdered) {
  for (Skill s : {Skill::Novice, Skill::Average, Skill::Expert}) {
    const HumanAim::Figures& f = HumanAim::FiguresOf(s);
    EXPECT_NEAR(HumanAim::StrokeTime(f, 0, 10), f.fittsA, 1e-5);
    EXPECT_NEAR(HumanAim::StrokeTime(f, 150, 10) - HumanAim::StrokeTime(f, 70, 10), f.fittsB, 1e-4);
  }
  const auto& novice = HumanAim::FiguresOf(Skill::Novice);
  const auto& average = HumanAim::FiguresOf(Skill::Average);
  const auto& expert = HumanAim::FiguresOf(Skill::Expert);
  for (float d : {10.0f, 100.0f, 600.0f}) {
    EXPECT_GT(HumanAim::StrokeTime(novice, d, 8), HumanAim::StrokeTime(average, d, 8)) << d;
    EXPECT_GT(HumanAim::StrokeTime(average, d, 8), HumanAim::StrokeTime(expert, d, 8)) << d;
  }
  EXPECT_GT(novice.reaction, average.reaction);
  EXPECT_GT(average.reaction, expert.reaction);
}

// What is made out: nothing below the smallest size; large targets at the contrast threshold;
// below three times the smallest size the needed contrast grows as the area shrinks.
TEST(HumanAimTest, WhatIsMadeOutNeedsSizeAndContrastTogether) {
  const HumanAim::Figures& f = HumanAim::FiguresOf(Skill::Average);
  const float full = 3 * f.minDiameter, c = f.contrastThreshold;
  struct Case {
    float diameter, contrast;
    bool seen;
  } cases[] = {
      {f.minDiameter * 0.9f, 10, false},  // too small at any contrast
      {full * 2, c * 1.05f, true},        // large, just clear enough
      {full * 2, c * 0.95f, false},       // large, just too faint
      {full / 2, c * 3.9f, false},        // half the size needs four times the contrast
      {full / 2, c * 4.1f, true},
  };
  for (const Case& k : cases)
    EXPECT_EQ(HumanAim::MadeOut(f, k.diameter, k.contrast), k.seen)
        << k.diameter << " px at " << k.contrast;
}

std::string PlayFirstMission(Skill skill, std::uint32_t seed) {
  support::Harness h;
  engine::AdService::SetShowAds(false);
  engine::Random::Seed(seed);
  MissionLaunch::PrepareMission(1, MissionLaunch::WeaponIndex("Rifle"));
  AutoPlayer* player = h.runtime().Add(std::make_unique<AutoPlayer>());
  player->SetSkill(skill, seed);
  h.LoadScene("Level1");
  h.StepUntil([&] { return !player->result().empty(); }, 60);
  engine::AdService::SetShowAds(true);
  return player->result();
}

// A person's hunt takes its time but comes out the same for the same seed, shot for shot.
TEST(HumanAimTest, TheExpertWinsTheFirstMissionTheSameWayForASeed) {
  const std::string first = PlayFirstMission(Skill::Expert, 3);
  EXPECT_EQ(first.rfind("Level1: won", 0), 0u) << first;
  EXPECT_EQ(PlayFirstMission(Skill::Expert, 3), first);
}

}  // namespace

/*
 * Starts the game from its command line. The options are parsed into one shared GameFlags, which
 * three callbacks handed to engine::RunMain use in turn: the first binds the options, the second
 * rejects bad values and picks the opening scene, and the third adds the overlay and the automatic
 * players once the application exists. With no mission chosen the scene in the engine options is
 * left alone.
 */
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/app/Application.h"
#include "engine/io/Resources.h"
#include "hunt/AutoPlayer.h"
#include "menus/LoadingScript.h"
#include "menus/MenuAutoPlayer.h"
#include "menus/MissionLaunch.h"
#include "state/GameSettings.h"
#include "state/LevelSelectionTable.h"
#include "ui/FrameTimeOverlay.h"

namespace {
struct GameFlags {
  int level = 0;  // 0: start from the loading scene
  std::string rifle = "Rifle";
  bool autoplay = false;
  bool campaign = false;
  bool outpost = false;
  bool showFps = false;
  std::string skill;  // empty: the perfect player
  std::uint32_t seed = 1;
};
}  // namespace

int main(int argc, char** argv) {
  // The parser writes straight into these fields through references, so each callback holds a
  // share of the struct to keep their addresses valid for as long as any of them may run.
  auto flags = std::make_shared<GameFlags>();
  engine::CommandLineExtension ext;
  ext.define = [flags](CLI::App& cli) {
    cli.add_option("--level", flags->level,
                   "start mission N (1 to " + std::to_string(LevelSelectionTable::kMissionCount) +
                       ") as the menus would")
        ->check(CLI::Range(1, LevelSelectionTable::kMissionCount));
    cli.add_option("--rifle", flags->rifle, "the rifle for --level: Rifle, Dragonov, Hawk, MK11 or Mini")
        ->capture_default_str();
    auto* autoplay =
        cli.add_flag("--autoplay", flags->autoplay, "play the mission automatically through the controls");
    cli.add_flag("--campaign", flags->campaign, "with --autoplay: play the whole game through the menus, store included")
        ->needs(autoplay);
    cli.add_flag("--outpost", flags->outpost,
                 "hunt the poachers' camp (scene Outpost) as mission --level (default 5) would be played");
    cli.add_option("--skill", flags->skill,
                   "with --autoplay: play as a person would, novice, average or expert (default: perfect aim)")
        ->needs(autoplay);
    cli.add_flag("--show-fps", flags->showFps, "show the frame-time overlay (F3 shows or hides it)");
  };
  ext.apply = [flags](engine::AppOptions& o) {
    // The rifle is checked even when no mission was asked for, so the index passed to
    // PrepareMission later is never negative.
    if (MissionLaunch::WeaponIndex(flags->rifle) < 0) {
      std::cerr << "tallgrass: --rifle: no rifle named \"" << flags->rifle
                << "\" (Rifle, Dragonov, Hawk, MK11, Mini)\n";
      return false;
    }
    HumanAim::Skill skill;
    if (!flags->skill.empty() && !HumanAim::Parse(flags->skill, skill)) {
      std::cerr << "tallgrass: --skill: \"" << flags->skill << "\" is not novice, average or expert\n";
      return false;
    }
    flags->seed = o.seed;
    // This must come before the scene is chosen, because the next line tests the level. The
    // outpost with --level 3 loads the outpost scene but is prepared as mission 3.
    if (flags->outpost && flags->level == 0) flags->level = MissionLaunch::kOutpostMission;
    if (flags->level > 0) o.scene = flags->outpost ? MissionLaunch::kOutpostScene : "Level" + std::to_string(flags->level);
    return true;
  };
  ext.started = [flags](engine::Application& app) {
    app.runtime().Add(std::make_unique<FrameTimeOverlay>(flags->showFps));
    GameSettings::Apply();
    if (flags->level > 0) {
      MissionLaunch::PrepareMission(flags->level, MissionLaunch::WeaponIndex(flags->rifle));
      // A mission started from the command line stands in for the menus, tap to play included.
      LoadingScript::StartAdService();
    }
    if (flags->autoplay) {
      // The hunt's player plays the mission; the menus' player taps through to it and, once
      // the mission has handed back to the menu, reports where it landed and quits.
      AutoPlayer* hunter = app.runtime().Add(std::make_unique<AutoPlayer>());
      hunter->quitWhenLeft = false;
      // Any name given has already passed Parse in the apply step, so a failure here can only mean
      // the option was left empty, and the player keeps its default aim.
      if (HumanAim::Skill skill; HumanAim::Parse(flags->skill, skill)) hunter->SetSkill(skill, flags->seed);
      app.runtime().Add(std::make_unique<MenuAutoPlayer>())->campaign = flags->campaign;
    }
  };
  return engine::RunMain(argc, argv, ext);
}

/*
 * Writes small JSON scenes and prefabs into a temporary asset folder, loads them, and checks
 * either the objects that result or the text of the error. The Sample component, registered as
 * "TestSample", offers the loader fields of many kinds and operations that take nothing, a text or
 * an object. The fixture points Resources at the temporary folder, and its Load turns a LoadError
 * into a string, so a test can compare a success ("") and a fault in the same way. The later tests
 * go past scene building to path checks, a failed scene change and the listing of a scene's
 * pictures.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Binding.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "support/Harness.h"

namespace {

using nlohmann::json;

// The order has to match the names in EnumNames<Mood> below.
enum class Mood { Calm, Alert, Fleeing };

// Members up to onClick stand for what a scene file can set. clicks, lastText and lastSender are
// not registered, so a file can't set them; the operations write them, which lets a test see what
// was called and with what.
class Sample : public engine::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 1;
  std::string label;
  engine::Vec3 offset{0};
  engine::Color tint;
  Mood mood = Mood::Calm;
  engine::Ref<engine::GameObject> other;
  engine::Ref<engine::Transform> point;
  std::vector<int> steps;
  std::vector<engine::Binding> onClick;
  std::string sound;
  int clicks = 0;
  std::string lastText;
  engine::GameObject* lastSender = nullptr;
  void Click() { ++clicks; }
  void Say(const std::string& t) { lastText = t; }
  void Sent(engine::GameObject* sender) { lastSender = sender; }
};

}  // namespace

// Stands outside the unnamed namespace because a specialisation must be declared in a namespace
// that encloses engine::EnumNames, and ahead of the registration below, which needs it for the
// mood field.
template <>
struct engine::EnumNames<Mood> {
  // Position is value: "Alert" is at index 1, as Mood::Alert is 1. A new mood needs its name at
  // the same place here and a higher count.
  static constexpr const char* kNames[] = {"Calm", "Alert", "Fleeing"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 3;
};

namespace {

// A resource path field, checked by the loader.
struct SoundPath {
  std::string path;
};

// Runs while the program's statics are initialised, before any test loads a scene. The strings are
// the keys and operation names the JSON below uses, so renaming one breaks those documents.
const bool registered = engine::Register<Sample>("TestSample", [](engine::TypeBuilder<Sample>& t) {
  t.Field("flag", &Sample::flag);
  t.Field("count", &Sample::count);
  t.Field("speed", &Sample::speed);
  t.Field("label", &Sample::label);
  t.Field("offset", &Sample::offset);
  t.Field("tint", &Sample::tint);
  t.Field("mood", &Sample::mood);
  t.Field("other", &Sample::other);
  t.Field("point", &Sample::point);
  t.Field("steps", &Sample::steps);
  t.Field("onClick", &Sample::onClick);
  t.Op("Click", &Sample::Click);
  t.Op("Say", &Sample::Say);
  t.Op("Sent", &Sample::Sent);
});

class SceneFileTest : public ::testing::Test {
 protected:
  support::Harness h;
  support::TempDir assets;

  void SetUp() override {
    // The roots are static state shared by the whole process, so they are set before anything is
    // loaded and emptied again in TearDown.
    engine::Resources::SetRoots({assets.path()});
    // An ofstream doesn't create folders, so they must exist before Write is called.
    std::filesystem::create_directories(assets.path() / "scenes");
    std::filesystem::create_directories(assets.path() / "prefabs" / "Models");
    // The crate refers to its lid by the prefab's own root name, "Crate/Lid". The tests place it
    // under other names to see that the reference follows the instance.
    Write("prefabs/Models/Crate.json", R"({"objects": [{"name": "Crate", "tag": "Box",
      "components": [{"type": "TestSample", "count": 3, "other": "Crate/Lid"}],
      "children": [{"name": "Lid", "transform": {"position": [0, 1, 0]}}]}]})");
  }
  // Runs before the fixture's members are destroyed, so the roots stop naming the temporary folder
  // while it still exists.
  void TearDown() override {
    engine::Resources::UnloadAll();
    engine::Resources::SetRoots({});
  }
  void Write(const std::string& rel, const std::string& text) {
    // The stream is a temporary: it truncates an earlier file of that name, and it is flushed and
    // closed at the end of the statement, before any load reads the file.
    std::ofstream(assets.path() / rel) << text;
  }
  // Loads the JSON as a scene; returns the error line, or "" when it loaded.
  std::string Load(const std::string& text) {
    // Each call overwrites the same T.json, which is why the fault tests can look for that name in
    // the errors.
    Write("scenes/T.json", text);
    // Just LoadError becomes text. An exception of another type leaves this function and fails the
    // test, so a library exception that slips through the loader is noticed.
    try {
      h.runtime().scenes().LoadNow("T");
      return {};
    } catch (const engine::LoadError& e) {
      return e.what();
    }
  }
};

// A refers to B and B/Inner, which come after it in the document, so its references can be filled
// in only once those objects exist. The two bindings also show both spellings of an operation:
// with its component type, "TestSample.Say", and without, "Sent".
TEST_F(SceneFileTest, ReadsEveryFieldKindAndResolvesPathsAfterTheBuild) {
  ASSERT_EQ(Load(R"({"objects": [
    {"name": "A", "tag": "Area", "layer": 17, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "TestSample", "flag": true, "count": 4, "speed": 2.5, "label": "hi",
       "offset": [1, 0, 0], "tint": "#ff000080", "mood": "Alert", "other": "B/Inner", "point": "B",
       "steps": [1, 2, 3], "onClick": [{"target": "B", "operation": "TestSample.Say", "arg": "pressed"},
                                       {"target": "B", "operation": "Sent"}]}]},
    {"name": "B", "active": false, "components": [{"type": "TestSample"}],
     "children": [{"name": "Inner"}]}]})"),
            "");
  auto& a = h.Get<Sample>("A");
  EXPECT_TRUE(a.flag);
  EXPECT_EQ(a.count, 4);
  EXPECT_FLOAT_EQ(a.speed, 2.5f);
  EXPECT_EQ(a.label, "hi");
  EXPECT_EQ(a.offset, engine::Vec3(1, 0, 0));
  // The last pair of hex digits is the alpha: 0x80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(a.tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(a.mood, Mood::Alert);
  EXPECT_EQ(a.other.get(), &h.Object("B/Inner"));
  // The same kind of path gives the object for a GameObject reference and that object's transform
  // for a Transform reference.
  EXPECT_EQ(a.point.get(), &h.Object("B").transform());
  EXPECT_EQ(a.steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(h.Object("A").tag, "Area");
  EXPECT_EQ(h.Object("A").layer(), 17);
  // A yaw of 90 degrees turns forward to +x, and the scale of 2 doesn't lengthen it.
  EXPECT_NEAR(h.Object("A").transform().forward().x, 1, 1e-5);
  EXPECT_FALSE(h.Object("B").activeInHierarchy());
  // Bindings call the operation on the target, passing the sender where it takes an object.
  for (const auto& b : a.onClick) b.Invoke(&h.Object("A"));
  // B is inactive and was still called, because this binding doesn't set activeOnly.
  EXPECT_EQ(h.Get<Sample>("B").lastText, "pressed");
  // "activeOnly" skips components that are not in play (B is inactive).
  engine::Binding onlyActive = a.onClick[0];
  onlyActive.activeOnly = true;
  onlyActive.arg = std::string("again");
  // The new argument "again" would replace "pressed" if the call went through, so the 0 and the
  // unchanged text together show that nothing ran.
  EXPECT_EQ(onlyActive.Invoke(), 0);
  EXPECT_EQ(h.Get<Sample>("B").lastText, "pressed");
  EXPECT_EQ(h.Get<Sample>("B").lastSender, &h.Object("A"));
}

// Overrides are keyed by path inside the prefab: "" is its root and "Lid" its child. Within an
// object, components are keyed by their type, and fields that aren't named keep the prefab's
// values.
TEST_F(SceneFileTest, PrefabInstancesTakeOverridesAndKeepTheirInnerReferences) {
  ASSERT_EQ(Load(R"({"objects": [
    {"prefab": "Models/Crate", "name": "Crate1", "transform": {"position": [5, 0, 0]},
     "overrides": {"": {"components": {"TestSample": {"count": 9}}}, "Lid": {"active": false}}},
    {"prefab": "Models/Crate", "name": "Crate2"}]})"),
            "");
  auto& c1 = h.Get<Sample>("Crate1");
  EXPECT_EQ(c1.count, 9);
  // The prefab says "Crate/Lid", but this instance is called Crate1 and must find its own lid, not
  // that of Crate2.
  EXPECT_EQ(c1.other.get(), &h.Object("Crate1/Lid"));
  EXPECT_FALSE(h.Object("Crate1/Lid").activeSelf());
  // Still the prefab's 3: the override to 9 on the first instance must not leak into the second.
  EXPECT_EQ(h.Get<Sample>("Crate2").count, 3);
  EXPECT_EQ(h.Get<Sample>("Crate2").other.get(), &h.Object("Crate2/Lid"));
  EXPECT_EQ(h.Object("Crate2").tag, "Box");
  // The lid is at x 0 within a crate placed at x 5, so its world x is 5.
  EXPECT_NEAR(h.Object("Crate1/Lid").transform().position().x, 5, 1e-5);
}

// Each document holds a fault, and the expected text is the part of the message that says where
// and what it is.
TEST_F(SceneFileTest, EveryFaultStopsWithOneLineNamingFileObjectAndField) {
  struct Case {
    const char* doc;
    const char* mustContain;
  };
  // In the case where A points at B and B has an unknown component type, the error must name B:
  // A's reference is fine in itself. The "mood" case puts a component's field on the object, where
  // it is an unknown key.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})", "A: components: unknown component type \"NoSuchType\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestSample", "nope": 1}]}]})", "A: TestSample.nope: unknown field"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestSample", "count": "four"}]}]})", "A: TestSample.count: expected a number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestSample", "count": 1.5}]}]})", "A: TestSample.count: expected a whole number"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestSample", "other": "Missing/Path"}]}]}]})", "A/B: TestSample.other: no object at \"Missing/Path\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestSample", "onClick": [{"target": "A", "operation": "Fly"}]}]}]})", "A: TestSample.onClick: \"A\" has no operation \"Fly\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestSample", "onClick": [{"target": "A", "operation": "Say", "arg": 3}]}]}]})", "takes a text"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestSample", "point": "B"}]}, {"name": "B", "components": [{"type": "NoSuchType"}]}]})", "B: components"},
      {R"({"objects": [{"name": "A", "layer": 40}]})", "A: layer: expected a layer from 0 to 31"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "A: colour: unknown key"},
      {R"({"objects": [{"prefab": "../secrets"}]})", "prefab: prefab \"../secrets\": refused"},
      {R"({"objects": [{"prefab": "/etc/passwd"}]})", "refused"},
      {R"({"objects": [{"prefab": "Models/Crate", "overrides": {"NoChild": {"active": false}}}]})", "the prefab has no child \"NoChild\""},
      {R"({"objects": [{"name": "A", "mood": 1}]})", "unknown key"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestSample", "mood": "Sleepy"}]}]})", "TestSample.mood: unknown value"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestSample", "tint": "red"}]}]})", "TestSample.tint: expected a colour"},
      {R"({"objects": [{"name": "A" ]})", "not valid JSON"},
      {R"({"things": []})", "expected {\"objects\""},
  };
  for (const Case& c : cases) {
    const std::string err = Load(c.doc);
    EXPECT_NE(err.find(c.mustContain), std::string::npos) << c.doc << "\n gave: " << err;
    EXPECT_NE(err.find("T.json"), std::string::npos) << err;
    // The message must be a single line, so even the text of a JSON syntax error may not bring a
    // line break with it.
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  }
}

// Faults the JSON library reports with its own exceptions (a number beyond a double, a value of
// the wrong type), nesting deep enough to exhaust the stack, and numbers that size work: each
// is one line, never an abort or a hang.
TEST_F(SceneFileTest, LibraryFaultsDeepNestingAndHugeNumbersAreOneLineToo) {
  // Wraps a leaf in `levels` parents. nested(70) is 71 objects deep, past the limit of 64, yet
  // only about 143 JSON levels, two for each parent, so it meets the object limit and not the
  // 200-level one. nested(60) gives 61 objects and must load.
  auto nested = [](int levels) {
    std::string children = R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i) children = R"({"name": "N", "children": [)" + children + "]}";
    return R"({"objects": [)" + children + "]}";
  };
  // The fields are spliced in as raw text, so a number such as 1e400 reaches the parser as written
  // instead of passing through a C++ double first.
  auto sample = [](const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "TestSample", )" + fields + "}]}]}";
  };
  // 1e400 is beyond a double, so the fault arises while the prefab is being parsed, and the error
  // has to name Huge.json.
  Write("prefabs/Models/Huge.json", R"({"objects": [{"name": "Huge", "transform": {"position": [0, 1e400, 0]}}]})");
  // The brackets balance, so depth is the one thing wrong with this value.
  const std::string deepArray = std::string(100000, '[') + std::string(100000, ']');
  // Appends the openings and then the closings, as wrapping the text level by level like nested
  // would copy the whole string 100000 times.
  const std::string deepObjects = std::string("{\"objects\": [") +
                                  [] {
                                    std::string s;
                                    for (int i = 0; i < 100000; ++i) s += R"({"name": "N", "children": [)";
                                    for (int i = 0; i < 100000; ++i) s += "]}";
                                    return s;
                                  }() +
                                  "]}";
  // The numbers sit just past different limits. 1e39 fits a double but not a float, whose largest
  // value is about 3.4e38; 3000000000 is above the int maximum of 2147483647; 4294967296 is 2^32,
  // which would become layer 0 if cut to 32 bits. 1e20 is written as a floating-point number and
  // is too large for a 64-bit integer, so it is reported as not whole, while 99999999999 is whole
  // and out of range.
  const std::pair<std::string, std::string> cases[] = {
      {sample(R"("speed": 1e400)"), "not readable JSON: [json.exception.out_of_range.406] number overflow"},
      {sample(R"("speed": 1e39)"), "A: TestSample.speed: the number 1e+39 is out of range"},
      {sample(R"("count": 3000000000)"), "A: TestSample.count: the number 3000000000 is out of range"},
      {sample(R"("count": -9223372036854775808)"), "TestSample.count: the number"},
      {sample(R"("count": 18446744073709551615)"), "TestSample.count: the number"},
      {sample(R"("steps": [1, 2, 1e20])"), "TestSample.steps: expected a whole number"},
      {sample(R"("steps": [1, 2, 99999999999])"), "TestSample.steps: the number 99999999999 is out of range"},
      {sample(R"("mood": 7)"), "TestSample.mood: unknown value 7"},
      {sample(R"("mood": -1)"), "TestSample.mood: unknown value -1"},
      {sample(R"("offset": [0, 1e300, 0])"), "TestSample.offset: the number 1e+300 is out of range"},
      {sample(R"("onClick": [{"target": "A", "operation": "Click", "arg": 1e39}])"), "TestSample.onClick: an operation's argument"},
      {sample(R"("onClick": [{"target": "A", "operation": "Click", "arg": 5000000000}])"), "TestSample.onClick: an operation's argument"},
      {sample(R"("steps": )" + deepArray), "T.json: nested deeper than 200 levels"},
      {deepObjects, "T.json: nested deeper than 200 levels"},
      {nested(70), "children: objects nested deeper than 64 levels"},
      {R"({"objects": [{"name": "A", "layer": 4294967296}]})", "A: layer: expected a layer from 0 to 31"},
      {R"({"objects": [{"prefab": "Models/Crate", "overrides": {"": {"name": 5}}}]})", "Crate: name: expected a text"},
      {R"({"objects": [{"prefab": "Models/Crate", "overrides": {"Lid": {"name": [1]}}}]})", "Crate/Lid: name: expected a text"},
      {R"({"objects": [{"prefab": "Models/Huge"}]})", "Huge.json: not readable JSON: [json.exception.out_of_range.406]"},
      {R"({"objects": [{"name": "G", "components": [{"type": "Terrain", "octaves": 2000000000}]}]})", "G: Terrain.octaves: expected a number from 1 to 16, got 2000000000"},
      {R"({"objects": [{"name": "G", "components": [{"type": "Terrain", "resolution": 100000}]}]})", "G: Terrain.resolution: expected a number from 1 to 1024"},
      {R"({"objects": [{"name": "W", "components": [{"type": "Water", "cells": 100000}]}]})", "W: Water.cells: expected a number from 1 to 256"},
      {R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem", "maxParticles": 2000000000}]}]})", "P: ParticleSystem.maxParticles: expected a number from 0 to 100000"},
      {R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem", "emissionRate": 1e30}]}]})", "P: ParticleSystem.emissionRate: expected a number from 0"},
      {R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem", "playbackSpeed": 1e30}]}]})", "P: ParticleSystem.playbackSpeed: expected a number from 0"},
      {R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem", "bursts": [{"time": 0, "count": 2000000000}]}]}]})", "P: ParticleSystem.bursts: expected a number from 0 to 100000"},
      {"{\"objects\": [{\"name\": \"\xff\"}]}", "not valid JSON"},
      {R"({"objects": [{"name": ")" + std::string(5000, 'x') + R"(", "layer": 99}]})", "layer: expected a layer"},
      // A name with a line break (or any control character) read from the file stays one line.
      {R"({"objects": [{"name": "A\nB", "components": [{"type": "No\nSuch\u0007"}]}]})", "A\\nB: components: unknown component type \"No\\nSuch\\x07\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestSample", "co\nunt": 1}]}]})", "A: TestSample.co\\nunt: unknown field"},
  };
  for (const auto& [doc, mustContain] : cases) {
    const std::string err = Load(doc);
    // Shows just the start of the document, since the deeply nested ones run to hundreds of
    // thousands of characters or more.
    EXPECT_NE(err.find(mustContain), std::string::npos) << doc.substr(0, 300) << "\n gave: " << err;
    // Looks for "json" and not "T.json", because the fault in the Huge prefab is reported under
    // that file's name.
    EXPECT_NE(err.find("json"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    // The document with a name of 5000 characters passes only if the message shortens the name.
    EXPECT_LT(err.size(), 600u) << err.substr(0, 600);
  }
  // Within the bounds everything still loads, 60 objects deep too.
  EXPECT_EQ(Load(nested(60)), "");
  // 16 octaves is the top of the accepted range and 2147483647 the largest int, so both bounds
  // count as valid.
  EXPECT_EQ(Load(R"({"objects": [{"name": "G", "components": [{"type": "Terrain", "octaves": 16, "resolution": 8, "seed": 2147483647}]}]})"), "");
}

TEST_F(SceneFileTest, ResourcePathsStayInsideTheAssetFolders) {
  // Some of these, such as "a//b" and "./a", wouldn't leave the folder but are turned down as
  // well: a path has to be in plain form.
  for (const char* bad : {"../x", "a/../../b", "/etc/passwd", "a//b", "./a", "", "a\\b", "C:/x"})
    EXPECT_FALSE(engine::Resources::IsSafePath(bad)) << bad;
  // Spaces within a name are allowed.
  for (const char* good : {"Sound/Button Click2", "Images/Store/star2", "Models/Bullet"})
    EXPECT_TRUE(engine::Resources::IsSafePath(good)) << good;
  Write("outside.png", "x");
  EXPECT_FALSE(engine::Resources::Resolve("../outside", {".png"}));
  // Followed from the prefabs folder, this path leads back to the crate that does exist, so the
  // null shows that the path itself was refused and not that a file was absent.
  EXPECT_EQ(engine::Resources::LoadPrefab("../prefabs/Models/Crate"), nullptr);
  EXPECT_NE(engine::Resources::LoadPrefab("Models/Crate"), nullptr);
}

TEST_F(SceneFileTest, ABrokenSceneLoadLeavesTheRunningSceneInPlace) {
  ASSERT_EQ(Load(R"({"objects": [{"name": "Keep"}]})"), "");
  // Capture starts before the scene is asked for, so the fault is recorded whether it is logged at
  // the request or during the step.
  engine::Log::StartCapture();
  Write("scenes/Broken.json", "{");
  // Unlike LoadNow, which throws to its caller, this way of loading must leave the fault in the
  // log and let the step finish.
  engine::SceneManager::LoadScene("Broken");
  h.Step();
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("Broken.json"), std::string::npos);
  EXPECT_NE(h.TryObject("Keep"), nullptr);
}

// The list follows the order of the document. "Images/Splash" is used by A and again by its child
// B but appears once, at its first place. "Images/NotOne" looks like a picture path but is the
// text of a TextMesh, so it is left out. None of the pictures exist in the folder, so listing them
// doesn't depend on finding them.
TEST_F(SceneFileTest, PicturesAreTheFilesSpritesAndTexturesOnceEach) {
  Write("scenes/P.json", R"({"objects": [
    {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "Images/Splash"},
                                 {"type": "SpriteButton", "texture1": "Images/UI/Button",
                                  "texture2": "Images/UI/ButtonPressed"}],
     "children": [{"name": "B", "components": [{"type": "TextMesh", "text": "Images/NotOne"},
                                               {"type": "RawImage", "texture": "Images/Splash"}]}]}]})");
  EXPECT_EQ(
      engine::SceneLoader::Pictures("P"),
      (std::vector<std::string>{"Images/Splash", "Images/UI/Button", "Images/UI/ButtonPressed"}));
  Write("scenes/Broken.json", "{");
  // A scene that can't be parsed, one that isn't there and a path that climbs out of the folder
  // each give an empty list instead of an exception.
  for (const char* none : {"Broken", "Missing", "../scenes/P"})
    EXPECT_TRUE(engine::SceneLoader::Pictures(none).empty()) << none;
}

}  // namespace

/*
 * Checks how pointer input finds its receiver in a UI scene and which callbacks follow. Each
 * fixture builds its scene from JSON and drives a scripted player against it; recorder components
 * on the objects append what they receive to one shared list, which the tests compare in exact
 * order. The routing tests cover hit order, clicks, cancelled touches and several fingers, and the
 * drag tests cover the threshold, the deltas and which object owns a drag. The shared list
 * outlives each scene, so it has to be emptied before a new sequence is compared.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/FieldTraits.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "support/Player.h"

using engine::Vec2;
using nlohmann::json;

namespace {

// Writes down every pointer callback it gets, as "Object:callback#pointer".
class UiTestRecorder final : public engine::Component, public engine::PointerHandler {
 public:
  // An int so that a scene's JSON can set it through the registered field; it holds a bit mask of
  // callback kinds, and the default takes press and click but no drags.
  int kinds = kPress | kClick;
  std::vector<engine::PointerEvent> begins, drags, ends;

  // One list for all recorders, so that the order of calls across different objects can be checked
  // as well as the calls on one object.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  unsigned pointerKinds() const override { return static_cast<unsigned>(kinds); }
  void OnPointerDown(const engine::PointerEvent& e) override { Note("down", e); }
  void OnPointerUp(const engine::PointerEvent& e) override { Note("up", e); }
  void OnPointerClick(const engine::PointerEvent& e) override { Note("click", e); }
  void OnPointerEnter(const engine::PointerEvent& e) override { Note("enter", e); }
  void OnPointerExit(const engine::PointerEvent& e) override { Note("exit", e); }
  void OnBeginDrag(const engine::PointerEvent& e) override {
    Note("begin", e);
    begins.push_back(e);
  }
  // Left out of the shared list on purpose: the number of drag calls depends on how finely a
  // movement is stepped, so tests inspect this vector instead.
  void OnDrag(const engine::PointerEvent& e) override { drags.push_back(e); }
  void OnEndDrag(const engine::PointerEvent& e) override {
    Note("end", e);
    ends.push_back(e);
  }

 private:
  void Note(const char* what, const engine::PointerEvent& e) {
    // A press by the first finger on Panel becomes "Panel:down#0".
    Calls().push_back(name() + ":" + what + "#" + std::to_string(e.id));
  }
};

// Runs during static initialisation, so the type name and its "kinds" field are known before a
// fixture loads JSON that uses them.
const bool registered = engine::Register<UiTestRecorder>(
    "UiTestRecorder",
    [](engine::TypeBuilder<UiTestRecorder>& t) { t.Field("kinds", &UiTestRecorder::kinds); });

json Recorder(int kinds = engine::PointerHandler::kPress | engine::PointerHandler::kClick) {
  return {{"type", "UiTestRecorder"}, {"kinds", kinds}};
}
json Img() {
  return {{"type", "Image"}};
}

using Calls = std::vector<std::string>;

// Two canvases: "High" comes first in the hierarchy but sorts above "Low".
class EventRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    using uitest::Object;
    using uitest::PixelRect;
    // Two ways to be passed over by the pointer: Ghost stays active but gives up its raycasts,
    // while Hidden is inactive as a whole.
    json ghost = Img();
    ghost["raycastTarget"] = false;
    json hidden = Object("Hidden", {PixelRect(800, 400, 200, 200), Img()});
    hidden["active"] = false;
    uitest::Load(h,
                 json::array({
                     Object("High", {{{"type", "Canvas"}, {"sortOrder", 10}}},
                            {Object("Top", {PixelRect(1000, 500, 200, 200), Img(), Recorder()})}),
                     Object("Low", {{{"type", "Canvas"}, {"sortOrder", 5}}},
                            {Object("Back", {PixelRect(0, 0, 1280, 720), Img(), Recorder()}),
                             Object("Panel", {PixelRect(100, 100, 400, 300), Img(), Recorder()},
                                    {Object("Label", {{{"type", "RectTransform"},
                                                       {"anchorMin", {0, 0}},
                                                       {"anchorMax", {1, 1}},
                                                       {"sizeDelta", {0, 0}}},
                                                      {{"type", "Text"}, {"text", "Hunt"}}}),
                                     Object("Icon", {PixelRect(0, 0, 100, 100), Img()})}),
                             Object("Later", {PixelRect(400, 100, 300, 300), Img(), Recorder()}),
                             Object("Ghost", {PixelRect(800, 100, 200, 200), ghost}), hidden}),
                 }));
    // The list is static and still holds the calls of the previous test, so it is emptied once the
    // scene is loaded.
    UiTestRecorder::Calls().clear();
  }
  // The raycast gives null when nothing is hit, which becomes "(none)" so that a miss can sit in
  // the same table as the hits.
  std::string HitAt(Vec2 p) {
    engine::GameObject* g = engine::EventSystem::Current()->Raycast(p);
    return g ? g->name : "(none)";
  }
  support::Harness h;
  // Declared after the harness because it is built from it; swapping the two members would hand it
  // a harness that is not yet constructed.
  support::Player player{h};
};

// Each point lies where rectangles overlap, apart from the plain background and the miss. For
// example (450, 200) is inside Panel (x 100 to 500) and Later (x 400 to 700), so sibling order
// alone decides.
TEST_F(EventRouting, TopmostRaycastTargetWins) {
  const struct {
    Vec2 point;
    const char* hit;
    const char* why;
  } cases[] = {
      {{1100, 600}, "Top", "a higher sort order beats an earlier place in the hierarchy"},
      {{50, 50}, "Back", "nothing above"},
      {{150, 150}, "Icon", "a child is above its parent"},
      {{150, 350}, "Panel", "a text is not a raycast target by default"},
      {{450, 200}, "Later", "a later sibling is above an earlier one"},
      {{900, 200}, "Back", "an image with raycastTarget off lets the pointer through"},
      {{900, 500}, "Back", "an inactive object takes no pointers"},
      {{1290, 10}, "(none)", "off every target"},
  };
  for (const auto& c : cases) EXPECT_EQ(HitAt(c.point), c.hit) << c.why;

  // Equal sort orders: the later canvas in the hierarchy is on top.
  h.Get<engine::Canvas>("High").sortOrder = 5;
  // Back fills the whole 1280 x 720 area, so it also covers Top; with both orders at 5, Low wins
  // by coming later.
  EXPECT_EQ(HitAt({1100, 600}), "Back");
}

// Up always goes to the object that got the down, wherever the finger is lifted; click is added
// only when the release is over that same receiver. What lies under the finger in between does not
// matter, as the slide off and back shows.
TEST_F(EventRouting, ClickNeedsReleaseOverTheControlItWentDownOn) {
  const struct {
    const char* name;
    std::vector<Vec2> path;  // down at the first point, moves through the middle, up at the last
    Calls calls;
  } cases[] = {
      {"press and release on it",
       {{300, 300}, {300, 300}},
       {"Panel:down#0", "Panel:up#0", "Panel:click#0"}},
      {"a press on a child bubbles to the receiver",
       {{150, 150}, {160, 350}},
       {"Panel:down#0", "Panel:up#0", "Panel:click#0"}},
      {"released over another control", {{300, 300}, {600, 300}}, {"Panel:down#0", "Panel:up#0"}},
      {"pressed elsewhere, released on it", {{50, 50}, {300, 300}}, {"Back:down#0", "Back:up#0"}},
      {"slides off and back before the release",
       {{300, 300}, {600, 300}, {300, 300}},
       {"Panel:down#0", "Panel:up#0", "Panel:click#0"}},
  };
  for (const auto& c : cases) {
    UiTestRecorder::Calls().clear();
    player.PressAt(c.path.front());
    // Only the points between the first and the last are moves, so a path of two points makes
    // none.
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i) player.MoveTo(c.path[i]);
    player.ReleaseAt(c.path.back());
    EXPECT_EQ(UiTestRecorder::Calls(), c.calls) << c.name;
  }

  // A cancelled touch ends the press with an up even though the finger never left Panel, and it
  // must not count as a click.
  UiTestRecorder::Calls().clear();
  player.PressAt({300, 300});
  engine::Input::Script().TouchCancel(0);
  h.Step();
  EXPECT_EQ(UiTestRecorder::Calls(), (Calls{"Panel:down#0", "Panel:up#0"})) << "a cancelled touch";
}

// The second finger goes down and up while the first is still held, so state kept for one shared
// pointer would mix up the receivers or lose the first finger's click.
TEST_F(EventRouting, EachFingerIsItsOwnPointer) {
  player.PressAt({300, 300}, 0);
  player.PressAt({600, 300}, 1);
  player.ReleaseAt({600, 300}, 1);
  player.ReleaseAt({300, 300}, 0);
  EXPECT_EQ(UiTestRecorder::Calls(), (Calls{"Panel:down#0", "Later:down#1", "Later:up#1",
                                            "Later:click#1", "Panel:up#0", "Panel:click#0"}));
}

// A full-screen drag surface under a button, as the hunt's touch look sits under its controls.
class Dragging : public ::testing::Test {
 protected:
  void SetUp() override {
    using uitest::Object;
    using uitest::PixelRect;
    using K = engine::PointerHandler;
    // Alpha zero makes the surface invisible, yet it still has to be hit by the pointer, since the
    // first drag test begins on it.
    json clear = Img();
    clear["color"] = {1, 1, 1, 0};
    // Surface and List accept drags only and Item accepts press and click only, so one touch on
    // Item can give its press and its drag to different objects.
    uitest::Load(h,
                 json::array({Object(
                     "Canvas", {{{"type", "Canvas"}}},
                     {Object("Surface", {PixelRect(0, 0, 1280, 720), clear, Recorder(K::kDrag)}),
                      Object("List", {PixelRect(900, 0, 300, 300), Img(), Recorder(K::kDrag)},
                             {Object("Item", {PixelRect(0, 0, 300, 100), Img(), Recorder()})})})}));
    UiTestRecorder::Calls().clear();
  }
  UiTestRecorder& Rec(const std::string& path) { return h.Get<UiTestRecorder>(path); }
  support::Harness h;
  support::Player player{h};
};

TEST_F(Dragging, DeltasAddUpToTheWholeMovement) {
  // Read from the event system, so the half-threshold move below stays too short for a drag if the
  // setting changes.
  const float threshold = engine::EventSystem::Current()->dragThreshold;
  player.PressAt({400, 300});
  player.MoveOver({400 + threshold * 0.5f, 300}, 1);
  EXPECT_TRUE(UiTestRecorder::Calls().empty()) << "no drag before the threshold";
  player.MoveOver({520, 380}, 20);
  player.ReleaseAt({520, 380});

  const UiTestRecorder& s = Rec("Canvas/Surface");
  EXPECT_EQ(UiTestRecorder::Calls(), (Calls{"Surface:begin#0", "Surface:end#0"}));
  // Stops the test here if no drag began, because the next line indexes the first entry.
  ASSERT_EQ(s.begins.size(), 1u);
  EXPECT_EQ(s.begins[0].position, Vec2(400, 300)) << "the drag begins where the press was";
  // The sum must be 520 - 400 = 120 and 380 - 300 = 80. That includes the short move made before
  // the threshold was passed, so the distance used up in detecting the drag may not be dropped.
  Vec2 sum{0, 0};
  for (const auto& d : s.drags) sum += d.delta;
  EXPECT_NEAR(sum.x, 120, 1e-3);
  EXPECT_NEAR(sum.y, 80, 1e-3);
  EXPECT_EQ(s.drags.back().position, Vec2(520, 380));
  EXPECT_EQ(s.drags.back().pressPosition, Vec2(400, 300));
}

TEST_F(Dragging, ADragStaysWithTheObjectItBeganOn) {
  // The press lands on Item (press and click only); the drag goes to its parent List, never to
  // the surface beneath, even when the finger leaves the list.
  player.Drag({1000, 50}, {300, 50}, 10);
  // Item still gets its up, and gets it before List's end. There is no click, because the release
  // at x 300 is outside Item, which spans x 900 to 1200.
  EXPECT_EQ(UiTestRecorder::Calls(),
            (Calls{"Item:down#0", "List:begin#0", "Item:up#0", "List:end#0"}));
  EXPECT_TRUE(Rec("Canvas/Surface").drags.empty());
  EXPECT_FALSE(Rec("Canvas/List").drags.empty());
}

}  // namespace

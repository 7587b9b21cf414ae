// Every menu panel, dialog and the store, and the hunt's heads-up display, on every window
// shape from 4:3 to beyond 21:9: each control and label lies inside the screen and none covers
// another. One scene per test, its window resized from shape to shape as a player's would be
// (a drag of the window's edge, full screen), so the layout must follow a resize.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hunt/FPS.h"
#include "menus/MenuRig.h"
#include "menus/MissionLaunch.h"
#include "support/Harness.h"
#include "support/Player.h"
#include "ui/DialogButton.h"
#include "ui/FrameTimeOverlay.h"

namespace {

struct Shape {
  int w, h;
};
// 4:3, 16:10, 16:9, a short wide window, 2400 x 1080 and 21:9 phones.
const Shape kShapes[] = {{800, 600},  {1280, 800},  {1280, 720},
                         {1280, 400}, {2400, 1080}, {2520, 1080}};

// A thing the player reads or presses, where it is drawn.
struct Item {
  std::string path;
  engine::Rect2 rect;
  const engine::GameObject* owner;  // the control it belongs to (a label's button), or itself
  bool control;
};

std::string PathOf(const engine::GameObject& g) {
  std::string p = g.name;
  for (const engine::Transform* t = g.transform().parent(); t; t = t->parent())
    p = t->gameObject().name + "/" + p;
  return p;
}

// The screen box of world points, seen through the menu camera.
engine::Rect2 Projected(const std::vector<engine::Vec3>& world) {
  const engine::Camera* cam =
      engine::GameObject::FindWithTag("HUDCamera")->GetComponent<engine::Camera>();
  engine::Vec2 lo(1e9f), hi(-1e9f);
  for (const engine::Vec3& w : world) {
    const engine::Vec3 p = cam->WorldToScreenPoint(w);
    lo = glm::min(lo, engine::Vec2(p.x, p.y));
    hi = glm::max(hi, engine::Vec2(p.x, p.y));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

engine::Rect2 Drawn(const engine::SpriteRenderer& sprite) {
  engine::Vec3 c[4];
  sprite.Corners(c);
  return Projected({c[0], c[1], c[2], c[3]});
}

engine::Rect2 Drawn(const engine::TextMesh& mesh) {
  std::vector<engine::Vec3> corners;
  for (const auto& q : mesh.LocalQuads())
    for (const engine::Vec2 v : {q.min, q.max})
      corners.push_back(mesh.transform().TransformPoint({v.x, v.y, 0}));
  return Projected(corners);
}

// The glyphs' own box, not the label's rectangle, which may be wider than its text.
engine::Rect2 Glyphs(const engine::Text& t) {
  const auto where = t.GetComponent<engine::RectTransform>()->placement();
  const engine::Rect2 box = where.Screen();
  const engine::TextStyle s = t.StyleAt(where);
  const engine::Vec2 size = engine::Draw2D::MeasureText(t.text, s, s.wrap ? box.w : 0);
  const float x = s.align == engine::TextAlign::Left    ? box.x
                  : s.align == engine::TextAlign::Right ? box.x + box.w - size.x
                                                        : box.x + (box.w - size.x) / 2;
  const float y = s.valign == engine::TextVAlign::Bottom ? box.y
                  : s.valign == engine::TextVAlign::Top  ? box.y + box.h - size.y
                                                         : box.y + (box.h - size.y) / 2;
  return {x, y, size.x, size.y};
}

const engine::GameObject* ControlAbove(const engine::GameObject& g) {
  for (const engine::Transform* t = &g.transform(); t; t = t->parent()) {
    const engine::GameObject& o = t->gameObject();
    if (o.GetComponent<DialogButton>() || o.GetComponent<engine::Button>() ||
        o.GetComponent<engine::Slider>())
      return &o;
  }
  return nullptr;
}

// What is shown under `root`, leaving out the subtrees named in `skip`.
void Collect(const engine::GameObject& g, const std::vector<std::string>& skip,
             std::vector<Item>& out) {
  if (!g.activeInHierarchy()) return;
  for (const std::string& s : skip)
    if (g.name == s) return;
  const engine::GameObject* control = ControlAbove(g);
  if (g.GetComponent<DialogButton>()) {
    if (auto* sprite = g.GetComponent<engine::SpriteRenderer>())
      out.push_back({PathOf(g), Drawn(*sprite), &g, true});
  } else if (auto* mesh = g.GetComponent<engine::TextMesh>(); mesh && !mesh->text.empty()) {
    out.push_back({PathOf(g), Drawn(*mesh), control ? control : &g, false});
  } else if (g.GetComponent<engine::Button>() || g.GetComponent<engine::Slider>()) {
    out.push_back({PathOf(g), g.GetComponent<engine::RectTransform>()->screenRect(), &g, true});
  } else if (auto* text = g.GetComponent<engine::Text>(); text && !text->text.empty()) {
    out.push_back({PathOf(g), Glyphs(*text), control ? control : &g, false});
  }
  for (const engine::Transform* c : g.transform().children()) Collect(c->gameObject(), skip, out);
}

void ExpectLaidOut(support::Harness& h, const std::string& screen,
                   const std::vector<std::string>& roots,
                   const std::vector<std::string>& skip = {}) {
  std::vector<Item> items;
  for (const std::string& r : roots) Collect(h.Object(r), skip, items);
  ASSERT_FALSE(items.empty()) << screen;
  const engine::Vec2 size = h.runtime().screenSize;
  SCOPED_TRACE(screen + " at " + std::to_string(static_cast<int>(size.x)) + " x " +
               std::to_string(static_cast<int>(size.y)));
  constexpr float kSlack = 1;  // pixels of rounding
  for (const Item& i : items) {
    EXPECT_TRUE(i.rect.x >= -kSlack && i.rect.y >= -kSlack &&
                i.rect.x + i.rect.w <= size.x + kSlack && i.rect.y + i.rect.h <= size.y + kSlack)
        << i.path << " is cut off: " << i.rect.x << ", " << i.rect.y << ", " << i.rect.w << " x "
        << i.rect.h;
  }
  // Shrunk by a pixel: two things that only touch do not cover each other.
  auto inner = [](engine::Rect2 r) { return engine::Rect2{r.x + 1, r.y + 1, r.w - 2, r.h - 2}; };
  for (std::size_t a = 0; a < items.size(); ++a)
    for (std::size_t b = a + 1; b < items.size(); ++b) {
      const Item &x = items[a], &y = items[b];
      if (x.owner == y.owner) continue;  // a button and its own label, icon, figures
      EXPECT_FALSE(inner(x.rect).Overlaps(inner(y.rect))) << x.path << " covers " << y.path;
    }
}

void Resize(support::Harness& h, const Shape& s) {
  h.runtime().screenSize = {static_cast<float>(s.w), static_cast<float>(s.h)};
  h.Step(2);
}

// Shows `dialog` for the check and hides it again, as its own buttons would.
void CheckDialog(support::Harness& h, const std::string& screen, const std::string& dialog) {
  engine::GameObject& d = h.Object(dialog);
  d.SetActive(true);
  h.Step(1);
  ExpectLaidOut(h, screen, {dialog, "FrameTimeOverlay"});
  d.SetActive(false);
  h.Step(1);
}

TEST(ScreenShapes, MenuPanelsDialogsAndTheStoreFitEveryShapeAndFollowAResize) {
  menus::MenuRig m;
  m.h.runtime().Add(std::make_unique<FrameTimeOverlay>(true));
  m.Open();
  for (const Shape& s : kShapes) {
    Resize(m.h, s);
    ExpectLaidOut(m.h, "main menu",
                  {"Menu/MainMenu", "Menu/PrivacyPolicyButton", "FrameTimeOverlay"});
    CheckDialog(m.h, "exit dialog", "Menu/ExitDialog");
    CheckDialog(m.h, "locked ground", "Menu/LockedMissionDialog");
    CheckDialog(m.h, "settings", "Menu/Dialogs/Settings");
    CheckDialog(m.h, "about", "Menu/Dialogs/About");
  }
  m.Tap(std::string(menus::kMain) + "PlayButton");
  ASSERT_EQ(m.Panel(), "level selection");
  for (const Shape& s : kShapes) {
    Resize(m.h, s);
    // The strip scrolls its missions past the screen's edges by design.
    ExpectLaidOut(m.h, "level selection", {"Menu/LevelSelection", "FrameTimeOverlay"},
                  {"ScrollArea"});
    CheckDialog(m.h, "mission locked", "Menu/LevelSelection/LockedDialog");
    CheckDialog(m.h, "rating prompt", "Menu/LevelSelection/RateDialog");
  }
  m.Tap(std::string(menus::kLevels) + "BackButton");
  m.Tap(std::string(menus::kMain) + "StoreButton");
  ASSERT_EQ(m.Panel(), "weapon store");
  for (const Shape& s : kShapes) {
    Resize(m.h, s);
    ExpectLaidOut(m.h, "store", {"Menu/WeaponSelection", "FrameTimeOverlay"}, {"NotEnoughCash"});
    CheckDialog(m.h, "not enough cash", "Menu/WeaponSelection/NotEnoughCash");
  }
}

// The hunt's objective card, its display in play, the pause and the results, with the frame-time overlay up over all of it.
TEST(ScreenShapes, TheHuntsDisplayAndTheFrameTimeOverlayFitEveryShape) {
  support::Harness h;
  engine::AdService::SetShowAds(false);
  h.runtime().Add(std::make_unique<FrameTimeOverlay>(true));
  MissionLaunch::PrepareMission(1, 0);
  h.LoadScene("Level1");
  h.Step(2);
  support::Player p(h);
  for (const Shape& s : kShapes) {
    Resize(h, s);
    ExpectLaidOut(h, "objective card", {"Hunt/Dialogs/ObjectiveDialog", "FrameTimeOverlay"});
  }
  p.Click("Hunt/Dialogs/ObjectiveDialog/Panel/BeginButton");
  h.Step(30);
  for (const Shape& s : kShapes) {
    Resize(h, s);
    ExpectLaidOut(h, "hunt", {"Hunt/HUD", "FrameTimeOverlay"});
  }
  p.Click("Hunt/HUD/PauseButton");
  for (const Shape& s : kShapes) {
    Resize(h, s);
    ExpectLaidOut(h, "pause", {"Hunt/Dialogs/PauseDialog", "FrameTimeOverlay"});
  }
  FPS::Find()->MissionFailed();
  h.Step(30);
  for (const Shape& s : kShapes) {
    Resize(h, s);
    ExpectLaidOut(h, "results", {"Hunt/Dialogs/GameOverDialog", "FrameTimeOverlay"});
  }
  engine::AdService::SetShowAds(true);
}

}  // namespace

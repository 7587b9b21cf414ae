/*
 * Remembers where recent shots came from and draws a fading arrow with a word for each. Shots
 * arrive through the static event, which the component listens to only while enabled; Heard files
 * them in sources_. Each frame LateUpdate drops the expired sources, then draws what Marks works
 * out from the rest and the main camera. Marks changes nothing, so it can be asked for at other
 * times too.
 */
#include "hunt/IncomingFireCue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "state/GameConstants.h"

namespace {
const bool registered = engine::Register<IncomingFireCue>(
    "IncomingFireCue", [](engine::TypeBuilder<IncomingFireCue>&) {});

// Shots from within this of an earlier source refresh its mark rather than add one: a burst
// is one mark.
constexpr float kSameSource = 3.0f;
constexpr float kMargin = 64;  // pixels between an edge mark and the screen's edge
constexpr int kOrder = 5;      // over the hunt's canvases (0 and 1), under the dialogs (10)

// Eight triangles, clockwise from "up", for eight sectors of the direction on screen.
const char* ArrowFor(float angle) {
  static const char* kArrows[] = {"\u25B2", "\u25E5", "\u25B6", "\u25E2",
                                  "\u25BC", "\u25E3", "\u25C0", "\u25E4"};
  const float turn = angle / (2 * glm::pi<float>());
  // Adding a half before the floor centres each sector on its arrow; the mask wraps the last half
  // sector back to up. At 350 degrees, turn * 8 is 7.78, the floor gives 8, and 8 & 7 is 0.
  const int sector = static_cast<int>(std::floor(turn * 8 + 0.5f)) & 7;
  return kArrows[sector];
}
}  // namespace

engine::Event<engine::Vec3, IncomingFireCue::Kind> IncomingFireCue::OnIncomingFire;

void IncomingFireCue::OnEnable() {
  OnIncomingFire.Add(this, "Heard", [this](engine::Vec3 from, Kind kind) { Heard(from, kind); });
}

void IncomingFireCue::OnDisable() {
  // The event is static and its handler holds this, so it must be gone before the component is.
  OnIncomingFire.RemoveAll(this);
}

void IncomingFireCue::Heard(const engine::Vec3& from, Kind kind) {
  const float now = engine::Time::time();
  // Kind must match too, so a rifle and a rocket from one spot keep two marks. The stored place
  // moves to the newest shot, so a shooter who shifts by less than 3 between shots stays one mark
  // however far he gets in the end.
  for (Source& s : sources_)
    if (s.kind == kind && glm::distance(s.from, from) < kSameSource) {
      s.from = from;
      s.at = now;
      return;
    }
  sources_.push_back({from, kind, now});
}

std::vector<IncomingFireCue::Mark> IncomingFireCue::Marks() const {
  std::vector<Mark> out;
  // Only the display is held back: Heard still files shots meanwhile, and they show afterwards if
  // young enough.
  if (GameConstants::isGamePaused || GameConstants::isGameOver || GameConstants::isSlowMotionBullet)
    return out;
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return out;
  const engine::Vec2 screen = engine::Runtime::Current().screenSize;
  const engine::Vec2 middle = screen * 0.5f;
  const float now = engine::Time::time();
  for (const Source& s : sources_) {
    const float age = now - s.at;
    if (age < 0 || age > kShowSeconds) continue;
    Mark m;
    m.kind = s.kind;
    m.alpha = std::clamp(1.0f - age / kShowSeconds, 0.0f, 1.0f);
    const engine::Vec3 p = cam->WorldToScreenPoint(s.from);
    // In view means ahead of the camera and at least kMargin inside every edge; a source nearer
    // the edge gets an edge mark.
    if (p.z > 0 && p.x >= kMargin && p.x <= screen.x - kMargin && p.y >= kMargin &&
        p.y <= screen.y - kMargin) {
      m.inView = true;
      // 48 pixels above the source, but at most 32 below the top: on a 720 high screen, p.y = 656
      // gives 688, not 704.
      m.at = {p.x, std::min(p.y + 48, screen.y - kMargin / 2)};
      m.arrow = "\u25BC";
    } else {
      // Turned into the view's own axes: right is right, ahead is up, behind is down.
      const engine::Vec3 local =
          cam->transform().InverseTransformDirection(s.from - cam->transform().position());
      // Height is ignored: 0 is ahead, a quarter turn is right, and left comes out negative.
      const float angle = std::atan2(local.x, local.z);
      const engine::Vec2 d{std::sin(angle), std::cos(angle)};
      // Distance along d to the nearer side of the screen less its margin; the 1e-4 tests avoid
      // dividing by zero. At 1280 x 720 and 45 degrees the sides are 815 and 419 away, so the mark
      // lands on the top at (936, 656).
      const float reach =
          std::min(std::abs(d.x) > 1e-4f ? (middle.x - kMargin) / std::abs(d.x) : 1e9f,
                   std::abs(d.y) > 1e-4f ? (middle.y - kMargin) / std::abs(d.y) : 1e9f);
      m.at = middle + d * reach;
      m.arrow = ArrowFor(angle < 0 ? angle + 2 * glm::pi<float>() : angle);
    }
    out.push_back(m);
  }
  return out;
}

void IncomingFireCue::LateUpdate() {
  const float now = engine::Time::time();
  sources_.erase(std::remove_if(sources_.begin(), sources_.end(),
                                [&](const Source& s) { return now - s.at > kShowSeconds; }),
                 sources_.end());
  const float scale = engine::Runtime::Current().screenSize.y / 720.0f;
  for (const Mark& m : Marks()) {
    engine::TextStyle arrow;
    arrow.size = 46 * scale;
    arrow.align = engine::TextAlign::Center;
    arrow.color = engine::Color(0.93f, 0.2f, 0.14f, m.alpha);
    arrow.shadow = true;
    const float w = 120 * scale;
    engine::Draw2D::Text(m.arrow, {m.at.x - w / 2, m.at.y - 28 * scale, w, 56 * scale}, arrow,
                         kOrder);
    engine::TextStyle word = arrow;
    word.size = 18 * scale;
    word.bold = true;
    word.color = engine::Color(1, 0.86f, 0.8f, m.alpha);
    // Above the arrow when it points down at a source, otherwise below it.
    const float below = m.inView ? 34 * scale : -40 * scale;
    engine::Draw2D::Text(m.kind == Kind::Rocket ? "ROCKET" : "RIFLE",
                         {m.at.x - w / 2, m.at.y + below - 12 * scale, w, 24 * scale}, word,
                         kOrder);
  }
}

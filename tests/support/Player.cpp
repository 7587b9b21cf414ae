/*
 * Turns taps, drags, keys and the wheel into scripted input. An action queues its event first and
 * then steps the harness, so the event is there for the frame that follows. A finger's last
 * position is kept in fingers_ from press to release, and MoveOver starts from it. Calls that take
 * a path for a touch get their screen point from CenterOf.
 */
#include "support/Player.h"

#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/GuiTexture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MenuAutoPlayer.h"

namespace support {

engine::Vec2 Player::CenterOf(const std::string& path) {
  engine::GameObject& g = h_.Object(path);
  if (auto* rt = g.GetComponent<engine::RectTransform>()) return rt->screenRect().center();
  if (auto* gui = g.GetComponent<engine::GuiTexture>()) return gui->pixelInset.center();
  // A world-space menu control: where the menu camera shows it.
  engine::Vec2 at;
  if (g.GetComponent<engine::SpriteRenderer>() && MenuAutoPlayer::ScreenPointOf(g, at)) return at;
  // An object of another sort records a failure and the test goes on with 0, 0, while a missing
  // object has already thrown in Object.
  ADD_FAILURE()
      << path << " is not a UI control (no RectTransform, GuiTexture or sprite under a HUDCamera)";
  return {0, 0};
}

void Player::PressAt(engine::Vec2 p, int finger) {
  engine::Input::Script().TouchDown(finger, p);
  fingers_[finger] = p;
  h_.Step();
}

void Player::ReleaseAt(engine::Vec2 p, int finger) {
  engine::Input::Script().TouchUp(finger, p);
  fingers_.erase(finger);
  h_.Step();
}

void Player::MoveTo(engine::Vec2 p, int finger) {
  engine::Input::Script().TouchMove(finger, p);
  fingers_[finger] = p;
  h_.Step();
}

void Player::Tap(engine::Vec2 p, int finger) {
  PressAt(p, finger);
  ReleaseAt(p, finger);
}

void Player::Press(const std::string& path, int finger) {
  PressAt(CenterOf(path), finger);
}
void Player::Release(const std::string& path, int finger) {
  ReleaseAt(CenterOf(path), finger);
}
void Player::Click(const std::string& path, int finger) {
  // Taken once, so the release lands where the press did even if the press moves the control.
  const engine::Vec2 c = CenterOf(path);
  PressAt(c, finger);
  ReleaseAt(c, finger);
}

void Player::MoveOver(engine::Vec2 to, int frames, int finger) {
  const auto it = fingers_.find(finger);
  if (it == fingers_.end()) {
    ADD_FAILURE() << "finger " << finger << " is not down";
    return;
  }
  const engine::Vec2 from = it->second;
  // Each point is a fraction of the whole way from the start, and the last is the target: 300
  // pixels in 10 frames go 30 at a time.
  for (int i = 1; i <= frames; ++i)
    MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)), finger);
}

void Player::Drag(engine::Vec2 from, engine::Vec2 to, int frames, int finger) {
  // The press and the release take a frame each, so a drag over 10 frames lasts 12.
  PressAt(from, finger);
  MoveOver(to, frames, finger);
  ReleaseAt(to, finger);
}

void Player::KeyDown(engine::Key key) {
  engine::Input::Script().KeyDown(key);
  h_.Step();
}
void Player::KeyUp(engine::Key key) {
  engine::Input::Script().KeyUp(key);
  h_.Step();
}
void Player::PressKey(engine::Key key) {
  KeyDown(key);
  KeyUp(key);
}
void Player::HoldKey(engine::Key key, int frames) {
  engine::Input::Script().KeyDown(key);
  // The key is down for exactly this many frames; going through KeyDown would add one.
  h_.Step(frames);
  KeyUp(key);
}

void Player::Scroll(float notches) {
  engine::Input::Script().Scroll({0, notches});
  h_.Step();
}

std::string Player::TextOf(const std::string& path) {
  engine::GameObject& g = h_.Object(path);
  if (auto* mesh = g.GetComponent<engine::TextMesh>()) return mesh->text;
  auto* t = g.GetComponent<engine::Text>();
  if (!t) {
    ADD_FAILURE() << path << " has no Text or TextMesh";
    return {};
  }
  return t->text;
}

bool Player::Visible(const std::string& path) {
  // Active along with all its parents; this says nothing of being covered or off screen.
  return h_.Object(path).activeInHierarchy();
}

}  // namespace support

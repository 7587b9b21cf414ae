/*
 * Turns a tween kind and its arguments, loaded as fields, into the matching Tween call on the
 * component's own object. Start and the Play operation take the same route through one switch.
 */
#include "tween/TweenPlayer.h"

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "tween/Tween.h"
#include "tween/TweenSystem.h"

namespace engine {
namespace {
const bool registered = Register<TweenPlayer>("TweenPlayer", [](TypeBuilder<TweenPlayer>& t) {
  t.Field("kind", &TweenPlayer::kind);
  t.Field("args", &TweenPlayer::args);
  t.Field("playOnStart", &TweenPlayer::playOnStart);
  t.Op("Play", &TweenPlayer::Play);
  t.Op("Stop", &TweenPlayer::Stop);
});
}  // namespace

void TweenPlayer::Start() {
  if (playOnStart) Play();
}

void TweenPlayer::Play() {
  GameObject& g = gameObject();
  switch (kind) {
    case TweenKind::Move:
      // Either points or a name is enough to choose the path move; with neither, the object moves
      // to a plain goal.
      if (!args.path.empty() || !args.pathName.empty())
        Tween::MoveToPath(g, args);
      else
        Tween::MoveTo(g, args);
      break;
    case TweenKind::Scale:
      Tween::ScaleTo(g, args);
      break;
    case TweenKind::Rotate:
      Tween::RotateTo(g, args);
      break;
    case TweenKind::PunchPosition:
      Tween::PunchPosition(g, args);
      break;
    case TweenKind::PunchScale:
      Tween::PunchScale(g, args);
      break;
    case TweenKind::ShakePosition:
      Tween::ShakePosition(g, args);
      break;
    case TweenKind::Fade:
      Tween::FadeTo(g, args);
      break;
    case TweenKind::Value:
      Tween::ValueTo(g, args);
      break;
  }
}

void TweenPlayer::Stop() {
  // Only the object and the kind are passed, so this cannot tell the player's own tween from one
  // that other code started.
  Tween::Stop(gameObject(), kind);
}

}  // namespace engine

#pragma once
#include "core/Component.h"
#include "tween/TweenArgs.h"

namespace engine {

// A tween set up in a scene file: starts `args` of `kind` on its object when it starts (with
// playOnStart), or when its Play operation is called.
//   {"type": "TweenPlayer", "kind": "punchPosition",
//    "args": {"amount": [0.5, 0, 0], "time": 1, "delay": 0.4, "looptype": "loop"}}
// A move with a "path" name or points follows that path.
class TweenPlayer final : public Component {
 public:
  TweenKind kind = TweenKind::Move;
  TweenArgs args;
  bool playOnStart = true;

  void Start() override;
  void Play();
  void Stop();
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Runtime.h"
#include "tween/TweenArgs.h"

namespace engine {

class GameObject;
class TweenPath;

// Runs the tweens once per frame on scaled time (the Animate hook) and keeps the named paths.
// Tweens started by a tween's own callbacks begin with the next frame.
class TweenSystem final : public System {
 public:
  TweenSystem();
  ~TweenSystem() override;

  void Animate(float dt) override;
  void SceneUnloading(Scene& scene) override;

  // Starts a tween, replacing the one of the same kind on the same object.
  void Add(GameObject& g, TweenKind kind, TweenArgs args);
  void Stop(const GameObject* g, const TweenKind* kind, const std::string* name);
  int Count(const GameObject* g) const;

  void RegisterPath(TweenPath& path);
  void UnregisterPath(TweenPath& path);
  TweenPath* FindPath(std::string_view name) const;

  struct Record;

 private:
  void Update(Record& r, float dt);
  std::vector<std::unique_ptr<Record>> active_;
  std::vector<std::unique_ptr<Record>> incoming_;  // started during an update
  bool updating_ = false;
  std::vector<Ref<TweenPath>> paths_;
};

}  // namespace engine

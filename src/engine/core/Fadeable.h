#pragma once

namespace engine {

// Something whose materials can be faded: renderers implement it, and the tweening facility's
// fades drive it. Alpha is 0 (invisible) to 1 (opaque).
class Fadeable {
 public:
  virtual ~Fadeable() = default;
  virtual float alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine

#pragma once
#include <memory>
#include <string>

#include "core/FieldTraits.h"

namespace engine {

class Texture;

// A widget's picture by resource path ("Images/UI/Crosshair"), loaded on first use and shared.
// In files: the path, or null for none.
class UiTexture {
 public:
  UiTexture() = default;
  explicit UiTexture(std::string resourcePath) : path_(std::move(resourcePath)) {}
  explicit UiTexture(std::shared_ptr<Texture> texture);

  const std::string& path() const { return path_; }
  bool empty() const { return path_.empty() && !texture_; }
  // Null when none is set; a missing file gives the loader's placeholder.
  const std::shared_ptr<Texture>& get() const;
  // Size in pixels, (0, 0) when none.
  Vec2 size() const;

 private:
  std::string path_;
  mutable std::shared_ptr<Texture> texture_;
};

template <>
struct FieldTraits<UiTexture> {
  static constexpr bool kHasRefs = false;
  static void Parse(UiTexture& out, const nlohmann::json& v, FieldContext& ctx) {
    if (v.is_null()) {
      out = UiTexture();
      return;
    }
    if (!v.is_string()) ctx.Fail("expected an image path, got " + v.dump());
    out = UiTexture(ctx.Resource(v.get<std::string>()));
  }
};

}  // namespace engine

#pragma once
#include <memory>

#include "core/FieldTraits.h"
#include "render/Texture.h"

namespace engine {

// A texture field is written as its resource path ("Images/deerskin"), or null for none. The
// image is read when the file is loaded; a missing one shows the magenta placeholder.
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
  static constexpr bool kHasRefs = false;
  static void Parse(std::shared_ptr<Texture>& out, const nlohmann::json& v, FieldContext& ctx) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    if (!v.is_string()) ctx.Fail("expected an image path, got " + v.dump());
    out = Texture::Load(ctx.Resource(v.get<std::string>()));
  }
};

}  // namespace engine

/*
 * Resolves a picture's path to a shared texture when first asked and keeps it; size() goes through
 * get(), so asking for the size loads too.
 */
#include "ui/UiTexture.h"

#include "render/Texture.h"

namespace engine {

UiTexture::UiTexture(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {
  if (texture_) path_ = texture_->name();
}

const std::shared_ptr<Texture>& UiTexture::get() const {
  if (!texture_ && !path_.empty()) texture_ = Texture::Load(path_);
  return texture_;
}

Vec2 UiTexture::size() const {
  const auto& t = get();
  return t ? Vec2(static_cast<float>(t->width()), static_cast<float>(t->height())) : Vec2(0, 0);
}

}  // namespace engine

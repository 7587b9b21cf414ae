#include "engine/render/Texture.h"

#include <stb_image.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {
std::map<std::string, std::weak_ptr<Texture>, std::less<>>& Cache() {
  static std::map<std::string, std::weak_ptr<Texture>, std::less<>> cache;
  return cache;
}

std::vector<std::uint8_t> Checker(int size) {
  // Magenta and black squares: impossible to miss, impossible to mistake for art.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool on = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p = &px[static_cast<std::size_t>((y * size + x) * 4)];
      p[0] = on ? 255 : 0;
      p[1] = 0;
      p[2] = on ? 255 : 0;
      p[3] = 255;
    }
  return px;
}
}  // namespace

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             std::string name) {
  auto t = std::make_shared<Texture>();
  t->width_ = width;
  t->height_ = height;
  t->pixels_ = std::move(rgba);
  t->name_ = std::move(name);
  return t;
}

std::shared_ptr<Texture> Texture::White() {
  static std::shared_ptr<Texture> white =
      FromPixels(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255}, "white");
  return white;
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end())
    if (auto t = it->second.lock()) return t;
  std::shared_ptr<Texture> t;
  const auto file = Resources::Resolve(path, {".png", ".jpg", ".tga"});
  if (file) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);  // rows bottom-up, like the screen
    if (unsigned char* data = stbi_load(file->c_str(), &w, &h, &n, 4)) {
      t = FromPixels(w, h, std::vector<std::uint8_t>(data, data + static_cast<std::size_t>(w * h * 4)),
                     std::string(path));
      stbi_image_free(data);
    } else {
      Log::Write("image \"", path, "\": ", file->string(), " cannot be read (",
                 stbi_failure_reason(), "); showing a placeholder");
    }
  } else {
    Log::Write("image \"", path, "\": not found in the assets; showing a placeholder");
  }
  if (!t) {
    t = FromPixels(64, 64, Checker(64), std::string(path));
    t->placeholder_ = true;
  }
  cache[std::string(path)] = t;
  return t;
}

Texture::~Texture() { GpuGarbage::Texture(glContext, glHandle); }

void Texture::ClearCache() { Cache().clear(); }

}  // namespace engine

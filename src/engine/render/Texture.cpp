#include "render/Texture.h"

#include <stb_image.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <thread>
#include <utility>

#include "core/Log.h"
#include "io/Resources.h"
#include "render/Mesh.h"

namespace engine {
namespace {
// What a loaded image came from, so that a second load of the same path decodes again only
// when the file changed on disk (or appeared, for a placeholder).
struct FileStamp {
  std::filesystem::path file;  // empty: not found
  std::filesystem::file_time_type time{};
  std::uintmax_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::optional<std::filesystem::path>& file) {
  FileStamp s;
  if (!file) return s;
  s.file = *file;
  std::error_code ec;
  s.time = std::filesystem::last_write_time(*file, ec);
  s.size = std::filesystem::file_size(*file, ec);
  return s;
}

// Every image loaded by path stays decoded for the life of the process (the cache holds it):
// a widget that assigns the same picture again, or a scene loaded again, finds it here. The
// files are looked at again at most once a second, so an image edited on disk is read anew.
struct CacheEntry {
  std::shared_ptr<Texture> texture;
  FileStamp stamp;
  std::chrono::steady_clock::time_point checked;
};

std::map<std::string, CacheEntry, std::less<>>& Cache() {
  static std::map<std::string, CacheEntry, std::less<>> cache;
  return cache;
}

std::atomic<std::uint64_t> g_decodes{0};

std::optional<std::filesystem::path> Find(std::string_view path) {
  static const std::vector<std::string> extensions = {".png", ".jpg", ".tga"};
  return Resources::Resolve(path, extensions);
}

struct Decoded {
  std::optional<std::vector<std::uint8_t>> pixels;  // nothing when unreadable
  int w = 0, h = 0;
};

// The RGBA pixels of an image file, rows bottom-up like the screen. Also called on the prefetch
// worker: the flip is set for the calling thread, so that neither thread touches stb's global
// setting and code that reads a file the other way up (a screenshot in a test) cannot turn it.
Decoded Decode(const std::string& file) {
  stbi_set_flip_vertically_on_load_thread(1);
  Decoded d;
  int n = 0;
  ++g_decodes;
  unsigned char* data = stbi_load(file.c_str(), &d.w, &d.h, &n, 4);
  if (!data) return d;
  d.pixels.emplace(data, data + static_cast<std::size_t>(d.w) * static_cast<std::size_t>(d.h) * 4);
  stbi_image_free(data);
  return d;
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

// Whoever claims it first decodes: the worker, or the picture itself when asked before the
// worker got there. The result passes through the future, the only thing both threads share.
struct Texture::Pending {
  std::atomic<bool> claimed{false};
  std::promise<Decoded> promise;
  std::future<Decoded> result = promise.get_future();
  std::string file;
};

namespace {
// The prefetch worker, joined at exit (it only ever decodes files it was given).
struct PrefetchWorker {
  std::thread thread;
  ~PrefetchWorker() {
    if (thread.joinable()) thread.join();
  }
};
}  // namespace

void Texture::Prefetch(const std::vector<std::string>& resourcePaths) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)resourcePaths;  // the page runs without threads: its pictures decode at first use
  return;
#else
  // What the worker decodes ahead at most: the loading scene's pictures, its backdrop the
  // largest. A scene started directly (a mission, a menu) lists far more, and all of them decoded
  // at once would be the memory peak that decoding at first use avoids.
  constexpr std::size_t kPrefetchBytes = 8u << 20;
  static PrefetchWorker worker;
  if (worker.thread.joinable()) worker.thread.join();  // a second call waits for the first
  std::vector<std::shared_ptr<Pending>> work;
  std::size_t ahead = 0;  // bytes of pixels the worker will hold before their first use
  for (const std::string& path : resourcePaths) {
    const std::shared_ptr<Texture> t = Load(path);
    if (!t->released_ || t->pending_) continue;  // a placeholder, in memory, or handed out
    const std::size_t bytes = static_cast<std::size_t>(t->width_) * t->height_ * 4;
    if (ahead + bytes > kPrefetchBytes) continue;  // decoded at its first use, as without
    ahead += bytes;
    t->pending_ = std::make_shared<Pending>();
    t->pending_->file = t->file_;
    work.push_back(t->pending_);
  }
  if (work.empty()) return;
  worker.thread = std::thread([work = std::move(work)] {
    for (const auto& p : work)
      if (!p->claimed.exchange(true)) p->promise.set_value(Decode(p->file));
  });
#endif
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             std::string name) {
  auto t = std::make_shared<Texture>();
  t->width_ = width;
  t->height_ = height;
  t->pixels_ = std::move(rgba);
  t->name_ = std::move(name);
  return t;
}

std::shared_ptr<Texture> Texture::FromCoverage(int width, int height,
                                               std::vector<std::uint8_t> coverage, std::string name) {
  auto t = FromPixels(width, height, std::move(coverage), std::move(name));
  t->channels_ = 1;
  return t;
}

std::shared_ptr<Texture> Texture::White() {
  static std::shared_ptr<Texture> white =
      FromPixels(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255}, "white");
  return white;
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
  auto& cache = Cache();
  const auto now = std::chrono::steady_clock::now();
  auto it = cache.find(path);
  if (it != cache.end()) {
    CacheEntry& e = it->second;
    if (now - e.checked < std::chrono::seconds(1)) return e.texture;
    e.checked = now;
    if (StampOf(e.stamp.file.empty() ? Find(path) : std::optional(e.stamp.file)) == e.stamp)
      return e.texture;
  }
  const auto file = Find(path);
  std::shared_ptr<Texture> t;
  if (file) {
    // Only the size is read now; the pixels when first asked for (most often by the upload,
    // which lets go of them again). A scene's pictures are then never all decoded at once.
    int w = 0, h = 0, n = 0;
    if (stbi_info(file->c_str(), &w, &h, &n) && w > 0 && h > 0) {
      t = FromPixels(w, h, {}, std::string(path));
      t->file_ = file->string();
      t->released_ = true;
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
  cache[std::string(path)] = {t, StampOf(file), now};
  return t;
}

std::uint64_t Texture::DecodeCount() {
  return g_decodes;
}

void Texture::ReleasePixels() {
  if (file_.empty() || released_) return;
  opaque();
  pixels_.clear();
  pixels_.shrink_to_fit();
  released_ = true;
}

void Texture::ReadAgain() const {
  released_ = false;
  const std::shared_ptr<Pending> pending = std::exchange(pending_, nullptr);
  Decoded d = pending && pending->claimed.exchange(true) ? pending->result.get() : Decode(file_);
  auto& px = d.pixels;
  const int w = d.w, h = d.h;
  if (px && w == width_ && h == height_) {
    pixels_ = std::move(*px);
    return;
  }
  // Damaged past its header, gone or changed since its size was read: what the GPU was given
  // (or the size the picture was laid out at) cannot be had from it.
  Log::Write("image \"", name_, "\": ", file_, " cannot be read (",
             px ? "its size changed" : stbi_failure_reason(), "); showing a placeholder");
  placeholder_ = true;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  for (std::size_t i = 0; i < pixels_.size(); i += 4)
    pixels_[i] = pixels_[i + 2] = pixels_[i + 3] = 255;
}

bool Texture::opaque() const {
  if (opaqueRevision_ != revision) {
    pixels();
    opaqueRevision_ = revision;
    opaque_ = !pixels_.empty() && channels_ == 4;
    for (std::size_t i = 3; i < pixels_.size() && opaque_; i += 4) opaque_ = pixels_[i] == 255;
  }
  return opaque_;
}

Texture::~Texture() {
  GpuGarbage::Texture(glContext, glHandle);
}

void Texture::ClearCache() {
  Cache().clear();
}

}  // namespace engine

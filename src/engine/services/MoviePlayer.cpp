#include "services/MoviePlayer.h"

#include <algorithm>
#include <cstdio>

#include "core/Log.h"
#include "core/Time.h"
#include "input/Input.h"
#include "io/Resources.h"
#include "render/Draw2D.h"
#include "render/Texture.h"
#include "services/MovieDecoder.h"

namespace engine {
namespace {
// 240 frames of float 1/60 s must count as 4 s.
constexpr double kSlack = 1e-4;

std::string Seconds(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", t);
  return text;
}

// The release of anything the player can press: the primary pointer, any key, a gamepad
// button (pads report presses only). What was already held when the movie started (the key
// whose press started it) does not count when it lifts.
bool AnyRelease(bool& pointerHeldAtStart, std::vector<int>& keysHeldAtStart) {
  bool released = false;
  if (Input::Unheld::pointerUp()) {
    released = released || !pointerHeldAtStart;
    pointerHeldAtStart = false;
  }
  for (int k = 1; k < kKeyCount; ++k) {
    if (!Input::Unheld::GetKeyUp(static_cast<Key>(k))) continue;
    const auto held = std::find(keysHeldAtStart.begin(), keysHeldAtStart.end(), k);
    if (held == keysHeldAtStart.end())
      released = true;
    else
      keysHeldAtStart.erase(held);
  }
  for (int b = 0; b < kGamepadButtonCount; ++b)
    if (Input::Unheld::GetGamepadButtonDown(static_cast<GamepadButton>(b))) released = true;
  return released;
}
}  // namespace

MoviePlayer::MoviePlayer() = default;

MoviePlayer::~MoviePlayer() {
  // A run that ends during the movie must not leave its runtime held.
  if (held_ && Runtime::HasCurrent() && &Runtime::Current() == held_) --held_->suspended;
}

MoviePlayer* MoviePlayer::Instance() {
  return Runtime::HasCurrent() ? Runtime::Current().Get<MoviePlayer>() : nullptr;
}

bool MoviePlayer::PlayFullScreen(const std::string& file) {
  MoviePlayer* p = Instance();
  if (!p) {
    Log::Write("movie: cannot play ", file, " (no movie player in this run)");
    return false;
  }
  return p->Play(file);
}

bool MoviePlayer::IsPlaying() {
  const MoviePlayer* p = Instance();
  return p && p->playing_;
}

void MoviePlayer::Stop() {
  if (MoviePlayer* p = Instance(); p && p->playing_) p->Finish("stopped");
}

bool MoviePlayer::Play(const std::string& file) {
  if (playing_) {
    Log::Write("movie: cannot play ", file, " (", file_, " is still playing)");
    return false;
  }
  const auto path = Resources::Resolve(MovieDecoder::FileFor(file), {""});
  if (!path) {
    Log::Write("movie: cannot play ", file, " (no such file in the asset folders)");
    return false;
  }
  std::unique_ptr<MovieDecoder> decoder = MovieDecoder::Make();
  double duration = 0;
  if (!decoder->Open(path->string(), duration)) {
    Log::Write("movie: cannot play ", file, " (", decoder->error, ")");
    return false;
  }
  const Runtime& rt = Runtime::Current();
  texture_.reset();
  framesShown_ = 0;
  if (rt.headless) {
    // Headless runs only need the length: the movie runs it out in simulated time.
    decoder.reset();
  } else {
    std::vector<std::uint8_t> black(static_cast<std::size_t>(decoder->width()) *
                                        static_cast<std::size_t>(decoder->height()) * 4,
                                    0);
    texture_ = Texture::FromPixels(decoder->width(), decoder->height(), std::move(black),
                                   "movie:" + file);
    texture_->mipLevels = 0;  // a new picture every frame: no mip levels to rebuild
    if (!decoder->Convert(*texture_)) {
      Log::Write("movie: cannot play ", file, " (", decoder->error, ")");
      texture_.reset();
      return false;
    }
    framesShown_ = 1;
    decoder->pending = decoder->Next();
  }
  decoder_ = std::move(decoder);
  file_ = file;
  duration_ = duration;
  elapsed_ = 0;
  ending_ = false;
  playing_ = true;
  pointerHeldAtStart_ = Input::Unheld::pointerHeld();
  keysHeldAtStart_.clear();
  for (int k = 1; k < kKeyCount; ++k)
    if (Input::Unheld::GetKey(static_cast<Key>(k))) keysHeldAtStart_.push_back(k);
  held_ = &Runtime::Current();
  ++held_->suspended;
  Log::Write("movie: ", file, ", ", Seconds(duration_), ", playing");
  return true;
}

void MoviePlayer::Finish(const char* why) {
  if (!playing_) return;
  Log::Write("movie: ", file_, " ", why, " at ", Seconds(elapsed_));
  playing_ = false;
  ending_ = false;
  decoder_.reset();
  texture_.reset();
  MovieDecoder::Release();
  if (held_) {
    --held_->suspended;
    held_ = nullptr;
  }
}

void MoviePlayer::BeginFrame() {
  if (!playing_) return;
  // A cancelled movie was held through the frame of the press; the game goes on now.
  if (ending_) return Finish("cancelled");
  // The input devices have read this frame's events already (they come first in the loop).
  if (AnyRelease(pointerHeldAtStart_, keysHeldAtStart_)) ending_ = true;
}

bool MoviePlayer::ShowDueFrames() {
  while (decoder_->pending && decoder_->FrameTime() <= elapsed_ + kSlack) {
    if (!decoder_->Convert(*texture_)) break;
    ++framesShown_;
    decoder_->pending = decoder_->Next();
  }
  if (decoder_->error.empty()) return true;
  Log::Write("movie: ", file_, " stopped decoding at ", Seconds(elapsed_), " (", decoder_->error,
             ")");
  return false;
}

void MoviePlayer::Suspended(float realDelta) {
  if (!playing_ || ending_) return;
  // The movie's clock runs only in the frames it covers; a long stall counts as one short frame.
  elapsed_ += std::clamp(realDelta, 0.0f, Time::kMaxFrame);
  if (decoder_ && !ShowDueFrames()) return Finish("ended early");
  if (decoder_ && decoder_->ended()) return Finish("played to the end");
  if (elapsed_ + kSlack >= duration_) Finish("played to the end");
}

void MoviePlayer::Present() {
  if (!playing_) return;
  const Vec2 screen = Runtime::Current().screenSize;
  Draw2D::Quad({0, 0, screen.x, screen.y}, Color(0, 0, 0, 1), {}, {0, 0, 1, 1}, kOrder);
  if (!texture_ || ending_) return;
  // Fitted inside the screen, keeping its shape; black bars fill the rest.
  const float aspect =
      static_cast<float>(texture_->width()) / static_cast<float>(texture_->height());
  float w = screen.x, h = screen.x / aspect;
  if (h > screen.y) {
    h = screen.y;
    w = screen.y * aspect;
  }
  Draw2D::Quad({(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h}, Color::White(), texture_,
               {0, 0, 1, 1}, kOrder);
}

}  // namespace engine

#include "services/MoviePlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Log.h"
#include "core/Time.h"
#include "input/Input.h"
#include "io/Resources.h"
#include "render/Draw2D.h"
#include "render/Texture.h"
#include "services/FfmpegLibraries.h"

namespace engine {
namespace {
// 240 frames of float 1/60 s must count as 4 s.
constexpr double kSlack = 1e-4;

std::string Reason(int err) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, text, sizeof text);
  return text;
}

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

// One open movie: the MP4 demuxer, the video decoder, and the conversion to RGBA.
struct MoviePlayer::Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scale = nullptr;
  AVFrame* frame = nullptr;  // the next frame to show, once `pending`
  AVPacket* packet = nullptr;
  int stream = -1;
  AVRational timeBase{1, 1};
  std::int64_t start = 0;
  std::int64_t counted = 0;  // frames decoded, for streams without timestamps
  double frameSeconds = 1.0 / 30.0;
  bool pending = false;
  bool inputDone = false;
  std::string error;  // why decoding stopped early ("" at a clean end)
  std::vector<std::uint8_t> rgba;

  ~Decoder() {
    sws_freeContext(scale);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // Opens the file and decodes its first frame; false with `error` set when it cannot.
  bool Open(const std::string& path, double& duration) {
    const AVInputFormat* mp4 = av_find_input_format("mp4");
    if (const int r = avformat_open_input(&format, path.c_str(), mp4, nullptr); r < 0)
      return Fail(Reason(r));
    if (const int r = avformat_find_stream_info(format, nullptr); r < 0) return Fail(Reason(r));
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) return Fail("no video stream that this build can decode");
    const AVStream* s = format->streams[stream];
    timeBase = s->time_base;
    start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    if (s->avg_frame_rate.num > 0 && s->avg_frame_rate.den > 0)
      frameSeconds = av_q2d(av_inv_q(s->avg_frame_rate));
    duration = 0;
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
      duration = static_cast<double>(s->duration) * av_q2d(timeBase);
    else if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
      duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    if (duration <= 0) return Fail("it gives no length");
    codec = avcodec_alloc_context3(decoder);
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!codec || !frame || !packet) return Fail("out of memory");
    if (const int r = avcodec_parameters_to_context(codec, s->codecpar); r < 0)
      return Fail(Reason(r));
    codec->thread_count = 1;
    if (const int r = avcodec_open2(codec, decoder, nullptr); r < 0) return Fail(Reason(r));
    if (codec->width <= 0 || codec->height <= 0) return Fail("the video has no size");
    pending = Next();
    if (!pending) return Fail(error.empty() ? "no frame decodes" : error);
    return true;
  }

  bool Fail(std::string why) {
    error = std::move(why);
    return false;
  }

  // Decodes the next frame into `frame`; false at the end, or on a fault (`error` set).
  bool Next() {
    for (;;) {
      int r = avcodec_receive_frame(codec, frame);
      if (r == 0) {
        ++counted;
        return true;
      }
      if (r == AVERROR_EOF) return false;
      if (r != AVERROR(EAGAIN)) return Fail(Reason(r));
      if (inputDone) return false;
      r = av_read_frame(format, packet);
      if (r == AVERROR_EOF) {
        inputDone = true;
        avcodec_send_packet(codec, nullptr);  // drain what the decoder still holds
        continue;
      }
      if (r < 0) return Fail(Reason(r));
      if (packet->stream_index == stream) r = avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
      if (r < 0 && r != AVERROR(EAGAIN)) return Fail(Reason(r));
    }
  }

  // Seconds from the movie's start at which `frame` is due.
  double FrameTime() const {
    const std::int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) return static_cast<double>(counted - 1) * frameSeconds;
    return static_cast<double>(pts - start) * av_q2d(timeBase);
  }

  // `frame` as RGBA into the texture, rows bottom-up; false when it cannot be converted.
  bool Convert(Texture& texture) {
    const int w = frame->width, h = frame->height;
    if (w != texture.width() || h != texture.height()) return Fail("the frame size changed");
    scale = sws_getCachedContext(scale, w, h, static_cast<AVPixelFormat>(frame->format), w, h,
                                 AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scale) return Fail("no conversion from its pixel format");
    const int stride = w * 4;
    rgba.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
    std::uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {stride, 0, 0, 0};
    sws_scale(scale, frame->data, frame->linesize, 0, h, dst, dstStride);
    std::vector<std::uint8_t>& out = texture.EditPixels();
    for (int y = 0; y < h; ++y)
      std::memcpy(out.data() + static_cast<std::size_t>(h - 1 - y) * stride,
                  rgba.data() + static_cast<std::size_t>(y) * stride,
                  static_cast<std::size_t>(stride));
    return true;
  }
};

MoviePlayer::MoviePlayer() {
  // FFmpeg's own messages stay quiet: a broken file is reported in our one line.
  av_log_set_level(AV_LOG_QUIET);
}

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
  const auto path = Resources::Resolve(file, {""});
  if (!path) {
    Log::Write("movie: cannot play ", file, " (no such file in the asset folders)");
    return false;
  }
  auto decoder = std::make_unique<Decoder>();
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
    std::vector<std::uint8_t> black(static_cast<std::size_t>(decoder->frame->width) *
                                        static_cast<std::size_t>(decoder->frame->height) * 4,
                                    0);
    texture_ = Texture::FromPixels(decoder->frame->width, decoder->frame->height, std::move(black),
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
  ReleaseFfmpegLibraries();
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

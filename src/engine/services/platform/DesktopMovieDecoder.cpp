// The desktop's movies: FFmpeg's MP4 demuxer and video decoder, converted to RGBA with
// libswscale (the libraries are opened on first use, see DesktopFfmpegLibraries.cpp).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <vector>

#include "render/Texture.h"
#include "services/FfmpegLibraries.h"
#include "services/MovieDecoder.h"

namespace engine {
namespace {
std::string Reason(int err) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, text, sizeof text);
  return text;
}

// One open movie: the MP4 demuxer, the video decoder, and the conversion to RGBA.
class FfmpegDecoder final : public MovieDecoder {
 public:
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
  bool inputDone = false;

  FfmpegDecoder() {
    // FFmpeg's own messages stay quiet: a broken file is reported in our one line.
    av_log_set_level(AV_LOG_QUIET);
  }
  ~FfmpegDecoder() override {
    sws_freeContext(scale);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  int width() const override { return frame->width; }
  int height() const override { return frame->height; }

  bool Open(const std::string& path, double& duration) override {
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
  bool Next() override {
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
  double FrameTime() const override {
    const std::int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) return static_cast<double>(counted - 1) * frameSeconds;
    return static_cast<double>(pts - start) * av_q2d(timeBase);
  }

  // `frame` as RGBA into the texture, rows bottom-up; false when it cannot be converted.
  bool Convert(Texture& texture) override {
    const int w = frame->width, h = frame->height;
    if (w != texture.width() || h != texture.height()) return Fail("the frame size changed");
    scale = sws_getCachedContext(scale, w, h, static_cast<AVPixelFormat>(frame->format), w, h,
                                 AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scale) return Fail("no conversion from its pixel format");
    // Written straight into the texture, bottom row first (a negative stride): no second
    // frame-sized buffer beside it.
    const int stride = w * 4;
    std::vector<std::uint8_t>& out = texture.EditPixels();
    std::uint8_t* dst[4] = {out.data() + static_cast<std::size_t>(h - 1) * stride, nullptr,
                            nullptr, nullptr};
    int dstStride[4] = {-stride, 0, 0, 0};
    sws_scale(scale, frame->data, frame->linesize, 0, h, dst, dstStride);
    return true;
  }
};

}  // namespace

std::unique_ptr<MovieDecoder> MovieDecoder::Make() { return std::make_unique<FfmpegDecoder>(); }
std::string MovieDecoder::FileFor(const std::string& file) { return file; }
void MovieDecoder::Release() { ReleaseFfmpegLibraries(); }

}  // namespace engine

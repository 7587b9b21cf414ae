// FFmpeg is opened when the first movie opens, not when the game starts. Linked in the ordinary
// way, its libraries and what they pull in (well over a hundred shared objects: every codec,
// network and font library of the system's build) are mapped and relocated before main() runs,
// which was most of the time to the first frame. These definitions stand in for the functions
// the movie player calls and forward to the libraries, loaded on first use. Without them (not
// installed) each call fails the way FFmpeg fails, and the player shows no movie.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/Log.h"
#include "services/FfmpegLibraries.h"

namespace {

#define TALLGRASS_STR2(x) #x
#define TALLGRASS_STR(x) TALLGRASS_STR2(x)

struct Libraries {
  void* util = nullptr;
  void* codec = nullptr;
  void* format = nullptr;
  void* scale = nullptr;
};

// Asked for before the libraries are needed (the player quiets FFmpeg when it is made), and
// passed on once they are open.
int g_logLevel = -1;
bool g_opened = false;
Libraries g_libs;
// Counts the closings: a function looked up before the last one is looked up again.
unsigned g_generation = 0;

// The versions the player was built against: the same major numbers, as the linker would take.
const Libraries& Libs() {
  if (!g_opened) {
    Libraries& l = g_libs;
    auto open = [](const char* name) {
      void* h = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (!h) engine::Log::Write("movie: ", name, " cannot be loaded (", ::dlerror(), ")");
      return h;
    };
    l.util = open("libavutil.so." TALLGRASS_STR(LIBAVUTIL_VERSION_MAJOR));
    l.codec = open("libavcodec.so." TALLGRASS_STR(LIBAVCODEC_VERSION_MAJOR));
    l.format = open("libavformat.so." TALLGRASS_STR(LIBAVFORMAT_VERSION_MAJOR));
    l.scale = open("libswscale.so." TALLGRASS_STR(LIBSWSCALE_VERSION_MAJOR));
    g_opened = true;
    if (l.util && g_logLevel >= 0)
      if (auto set = reinterpret_cast<void (*)(int)>(::dlsym(l.util, "av_log_set_level")))
        set(g_logLevel);
  }
  return g_libs;
}

template <class F>
F Find(void* Libraries::*lib, const char* name) {
  void* h = Libs().*lib;
  return h ? reinterpret_cast<F>(::dlsym(h, name)) : nullptr;
}

constexpr int kUnavailable = AVERROR(ENOSYS);

}  // namespace

namespace engine {
void ReleaseFfmpegLibraries() {
  if (!kFfmpegUnloads || !g_opened) return;
  // The reverse of their opening: each one's users go before it.
  for (void* h : {g_libs.scale, g_libs.format, g_libs.codec, g_libs.util})
    if (h) ::dlclose(h);
  g_libs = {};
  g_opened = false;
  ++g_generation;
}
}  // namespace engine

// One forwarding definition per function: `fallback` is what the call gives without the library.
// The address is looked up once per opening of the libraries.
#define TALLGRASS_FORWARD(lib, fallback, ret, name, params, args) \
  ret name params {                                               \
    static decltype(&name) f = nullptr;                           \
    static unsigned looked = ~0u;                                 \
    if (!g_opened || looked != g_generation) {                    \
      f = Find<decltype(&name)>(&Libraries::lib, #name);          \
      looked = g_generation;                                      \
    }                                                             \
    if (!f) return fallback;                                      \
    return f args;                                                \
  }

extern "C" {

TALLGRASS_FORWARD(util, kUnavailable, int, av_strerror, (int e, char* buf, size_t size),
                  (e, buf, size))
void av_log_set_level(int level) {
  g_logLevel = level;
  if (!g_opened) return;  // applied when the libraries open
  if (const auto f = Find<decltype(&av_log_set_level)>(&Libraries::util, "av_log_set_level"))
    f(level);
}
TALLGRASS_FORWARD(util, nullptr, AVFrame*, av_frame_alloc, (void), ())
TALLGRASS_FORWARD(util, , void, av_frame_free, (AVFrame * *frame), (frame))

TALLGRASS_FORWARD(codec, nullptr, AVPacket*, av_packet_alloc, (void), ())
TALLGRASS_FORWARD(codec, , void, av_packet_free, (AVPacket * *packet), (packet))
TALLGRASS_FORWARD(codec, , void, av_packet_unref, (AVPacket * packet), (packet))
TALLGRASS_FORWARD(codec, nullptr, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec),
                  (codec))
TALLGRASS_FORWARD(codec, , void, avcodec_free_context, (AVCodecContext * *context), (context))
TALLGRASS_FORWARD(codec, kUnavailable, int, avcodec_parameters_to_context,
                  (AVCodecContext * context, const AVCodecParameters* par), (context, par))
TALLGRASS_FORWARD(codec, kUnavailable, int, avcodec_open2,
                  (AVCodecContext * context, const AVCodec* codec, AVDictionary** options),
                  (context, codec, options))
TALLGRASS_FORWARD(codec, kUnavailable, int, avcodec_send_packet,
                  (AVCodecContext * context, const AVPacket* packet), (context, packet))
TALLGRASS_FORWARD(codec, kUnavailable, int, avcodec_receive_frame,
                  (AVCodecContext * context, AVFrame* frame), (context, frame))

TALLGRASS_FORWARD(format, nullptr, const AVInputFormat*, av_find_input_format, (const char* name),
                  (name))
TALLGRASS_FORWARD(format, kUnavailable, int, avformat_open_input,
                  (AVFormatContext * *context, const char* url, const AVInputFormat* format,
                   AVDictionary** options),
                  (context, url, format, options))
TALLGRASS_FORWARD(format, kUnavailable, int, avformat_find_stream_info,
                  (AVFormatContext * context, AVDictionary** options), (context, options))
TALLGRASS_FORWARD(format, kUnavailable, int, av_find_best_stream,
                  (AVFormatContext * context, enum AVMediaType type, int wanted, int related,
                   const AVCodec** decoder, int flags),
                  (context, type, wanted, related, decoder, flags))
TALLGRASS_FORWARD(format, kUnavailable, int, av_read_frame,
                  (AVFormatContext * context, AVPacket* packet), (context, packet))
TALLGRASS_FORWARD(format, , void, avformat_close_input, (AVFormatContext * *context), (context))

TALLGRASS_FORWARD(scale, nullptr, SwsContext*, sws_getCachedContext,
                  (SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW,
                   int dstH, enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter,
                   SwsFilter* dstFilter, const double* param),
                  (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter,
                   dstFilter, param))
TALLGRASS_FORWARD(scale, kUnavailable, int, sws_scale,
                  (SwsContext * context, const uint8_t* const src[], const int srcStride[], int y,
                   int h, uint8_t* const dst[], const int dstStride[]),
                  (context, src, srcStride, y, h, dst, dstStride))
TALLGRASS_FORWARD(scale, , void, sws_freeContext, (SwsContext * context), (context))

}  // extern "C"

// The first-run movie, "OrvSplash.mp4": four seconds of the game's title animation, drawn here
// frame by frame and encoded with libavcodec's built-in MPEG-4 encoder into an MP4 container;
// for the browser the same pictures as VP8 (libvpx) in "OrvSplash.webm".
// A savanna sunrise (the sun climbs out of the haze, the sky warms from indigo to gold), tall
// grass swaying in the foreground under an acacia, birds crossing, and the TALLGRASS title
// fading in with a glint running over it; it opens from black and ends on black, so the menu
// that follows does not jump.
//
// Deterministic like the other generators: every random choice comes from a seeded Rng, the
// encoder runs single-threaded with bit-exact flags and the container carries no clock time.
//
//   tallgrass_gen_movie OUTPUT_DIR        writes OUTPUT_DIR/OrvSplash.mp4 and OrvSplash.webm
#include "rng.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tg::Rng;

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr int kFps = 30;
constexpr int kFrames = 4 * kFps;  // four seconds
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHorizon = 378.0f;  // y of the horizon, pixels from the top
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

float clamp01(float x) {
  return std::clamp(x, 0.0f, 1.0f);
}
float smooth(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

struct Rgb {
  float r = 0, g = 0, b = 0;
};
Rgb hex(std::uint32_t v) {
  return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
          static_cast<float>(v & 255) / 255.0f};
}
Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb operator*(Rgb a, float s) {
  return {a.r * s, a.g * s, a.b * s};
}
Rgb operator+(Rgb a, Rgb b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}

// One frame being drawn, y down.
struct Frame {
  std::vector<Rgb> px = std::vector<Rgb>(static_cast<std::size_t>(kWidth) * kHeight);
  Rgb& at(int x, int y) { return px[static_cast<std::size_t>(y) * kWidth + x]; }
  void blend(int x, int y, Rgb c, float a) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || a <= 0) return;
    Rgb& d = at(x, y);
    d = mix(d, c, std::min(a, 1.0f));
  }
};

// A coverage mask, drawn once and laid over every frame in a colour of the moment.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> a;
  float at(int x, int y) const { return a[static_cast<std::size_t>(y) * w + x]; }
};

// 1D value noise for silhouettes: smooth, stable, cheap.
struct Ridge {
  std::vector<float> v;
  explicit Ridge(std::uint64_t seed, int n = 64) {
    Rng rng(seed);
    for (int i = 0; i < n; ++i) v.push_back(rng.uniform());
  }
  float operator()(float x) const {
    const int n = static_cast<int>(v.size());
    const float f = x - std::floor(x / n) * n;
    const int i = static_cast<int>(f);
    const float t = f - i;
    const float s = t * t * (3 - 2 * t);
    return v[i % n] + (v[(i + 1) % n] - v[i % n]) * s;
  }
  float fbm(float x) const {
    return (*this)(x)*0.6f + (*this)(x * 2.3f + 17) * 0.3f + (*this)(x * 5.1f + 5) * 0.1f;
  }
};

// Distance from p to the segment a-b, and the position along it (0..1).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by, float& along) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  along = len2 > 0 ? clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0.0f;
  const float cx = ax + dx * along - px, cy = ay + dy * along - py;
  return std::sqrt(cx * cx + cy * cy);
}

// A tapered stroke from a (radius ra) to b (radius rb), antialiased, in a mask or a frame.
template <class Put>
void Stroke(float ax, float ay, float bx, float by, float ra, float rb, Put put) {
  const float pad = std::max(ra, rb) + 1.5f;
  const int x0 = static_cast<int>(std::floor(std::min(ax, bx) - pad));
  const int x1 = static_cast<int>(std::ceil(std::max(ax, bx) + pad));
  const int y0 = static_cast<int>(std::floor(std::min(ay, by) - pad));
  const int y1 = static_cast<int>(std::ceil(std::max(ay, by) + pad));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float t = 0;
      const float d = SegmentDistance(x + 0.5f, y + 0.5f, ax, ay, bx, by, t);
      const float r = ra + (rb - ra) * t;
      const float cover = clamp01(r - d + 0.5f);
      if (cover > 0) put(x, y, cover, t);
    }
}

void MaskPut(Mask& m, int x, int y, float c) {
  if (x < 0 || y < 0 || x >= m.w || y >= m.h) return;
  float& a = m.a[static_cast<std::size_t>(y) * m.w + x];
  a = std::max(a, c);
}

// ------------------------------------------------------------------ the layers drawn once

struct Scenery {
  Mask hills;  // far hills in haze
  Mask land;   // near ground and the acacia
  Mask title;  // TALLGRASS
  Mask tagline;
  int titleX = 0, titleY = 0, taglineX = 0, taglineY = 0;
};

float GroundY(const Ridge& r, float x) {
  return kHorizon + 30.0f - 16.0f * r.fbm(x / 140.0f);
}

Mask TextMask(const stbtt_fontinfo& font, const std::string& text, float pixels, float spacing) {
  const float scale = stbtt_ScaleForPixelHeight(&font, pixels);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  float width = 0;
  for (char ch : text) {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font, ch, &advance, &lsb);
    width += advance * scale + spacing;
  }
  Mask m;
  m.w = static_cast<int>(std::ceil(width - spacing)) + 8;
  m.h = static_cast<int>(std::ceil((ascent - descent) * scale)) + 8;
  m.a.assign(static_cast<std::size_t>(m.w) * m.h, 0.0f);
  float pen = 4;
  const int baseline = 4 + static_cast<int>(std::round(ascent * scale));
  for (char ch : text) {
    int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointHMetrics(&font, ch, &advance, &lsb);
    stbtt_GetCodepointBitmapBox(&font, ch, scale, scale, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      std::vector<unsigned char> glyph(static_cast<std::size_t>(gw) * gh);
      stbtt_MakeCodepointBitmap(&font, glyph.data(), gw, gh, gw, scale, scale, ch);
      const int ox = static_cast<int>(std::round(pen)) + x0, oy = baseline + y0;
      for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x)
          MaskPut(m, ox + x, oy + y, glyph[static_cast<std::size_t>(y) * gw + x] / 255.0f);
    }
    pen += advance * scale + spacing;
  }
  return m;
}

bool MakeScenery(Scenery& s, const Ridge& ridge) {
  s.hills = {kWidth, kHeight, std::vector<float>(static_cast<std::size_t>(kWidth) * kHeight)};
  s.land = s.hills;
  const Ridge far(77);
  for (int x = 0; x < kWidth; ++x) {
    const float top = kHorizon - 4.0f - 30.0f * far.fbm(x / 90.0f + 3);
    const float ground = GroundY(ridge, static_cast<float>(x));
    for (int y = 0; y < kHeight; ++y) {
      MaskPut(s.hills, x, y, clamp01(y + 0.5f - top));
      MaskPut(s.land, x, y, clamp01(y + 0.5f - ground));
    }
  }
  // The acacia: a forked trunk and a wide, flat crown of overlapping leaf clumps.
  // It stands at the left, clear of the title and the tagline.
  const float bx = 132, by = GroundY(ridge, 132) + 6;
  auto put = [&s](int x, int y, float c, float) { MaskPut(s.land, x, y, c); };
  Stroke(bx, by, 140, 322, 9, 6, put);
  Stroke(140, 322, 108, 280, 6, 3, put);
  Stroke(140, 322, 182, 274, 5, 3, put);
  Stroke(182, 274, 224, 262, 3, 2, put);
  Stroke(108, 280, 58, 266, 3, 2, put);
  Stroke(140, 322, 144, 266, 4, 2.5f, put);
  Rng rng(141);
  for (int k = 0; k < 30; ++k) {
    const float t = k / 29.0f;
    const float cx = 32 + t * 220 + rng.range(-8, 8),
                cy = 258 - 10 * std::sin(t * kPi) + rng.range(-4, 4);
    const float rx = rng.range(18, 30), ry = rng.range(6, 11);
    for (int y = static_cast<int>(cy - ry - 2); y <= static_cast<int>(cy + ry + 2); ++y)
      for (int x = static_cast<int>(cx - rx - 2); x <= static_cast<int>(cx + rx + 2); ++x) {
        const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
        const float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
        // A leafy edge: the outline breaks up a little.
        const float ragged =
            d + 1.6f * std::sin(x * 0.9f + y * 1.7f) * std::sin(x * 0.37f - y * 0.8f);
        MaskPut(s.land, x, y, clamp01(0.5f - ragged));
      }
  }

  std::ifstream in(kFontFile, std::ios::binary);
  const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), {}};
  stbtt_fontinfo font;
  if (data.empty() ||
      !stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    std::fprintf(stderr, "gen_movie: cannot read the font %s\n", kFontFile);
    return false;
  }
  s.title = TextMask(font, "TALLGRASS", 112, 6);
  s.tagline = TextMask(font, "HUNT THE SAVANNA", 26, 7);
  s.titleX = (kWidth - s.title.w) / 2;
  s.titleY = 92;
  s.taglineX = (kWidth - s.tagline.w) / 2;
  s.taglineY = s.titleY + s.title.h + 6;
  return true;
}

struct Blade {
  float x, rootY, length, lean, width, phase, speed, light;
};
struct Bird {
  float x, y, span, speed, flap;
};

// ------------------------------------------------------------------ one frame

void DrawFrame(Frame& f, const Scenery& s, const std::vector<Blade>& blades,
               const std::vector<Bird>& birds, int index) {
  const float t = static_cast<float>(index) / kFps;  // seconds
  const float rise = smooth(0.0f, 3.6f, t);          // how far the morning has come
  const float sunX = 640, sunY = kHorizon + 34 - 118 * rise, sunR = 34;

  // Sky: indigo above, rose and orange near the horizon, warming to gold as the sun climbs.
  const Rgb zenith = mix(hex(0x120F2E), hex(0x2D4C86), rise);
  const Rgb middle = mix(hex(0x4A2148), hex(0xC46A4A), rise);
  const Rgb low = mix(hex(0xC2542F), hex(0xFFC46B), rise);
  for (int y = 0; y < kHeight; ++y) {
    const float v = (y + 0.5f) / kHorizon;
    Rgb row = mix(zenith, middle, smooth(0.05f, 0.7f, v));
    row = mix(row, low, smooth(0.6f, 1.0f, v));
    for (int x = 0; x < kWidth; ++x) {
      const float dx = x + 0.5f - sunX, dy = y + 0.5f - sunY;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float glow =
          clamp01(std::exp(-d / 210.0f) * (0.35f + 0.5f * rise) + std::exp(-d / 55.0f) * 0.55f);
      Rgb c = mix(row, hex(0xFFE2A0), glow);
      // The sun's disc, hidden behind the hills until it clears them.
      c = mix(c, hex(0xFFF6D8), clamp01(sunR - d + 0.5f));
      f.at(x, y) = c;
    }
  }
  // Stars fade as the light comes.
  {
    Rng rng(151);
    for (int k = 0; k < 90; ++k) {
      const int x = static_cast<int>(rng.range(0, kWidth)),
                y = static_cast<int>(std::pow(rng.uniform(), 1.6f) * 200);
      const float b = rng.range(0.3f, 0.9f) * (1.0f - smooth(0.2f, 2.2f, t)) *
                      (0.8f + 0.2f * std::sin(t * 6 + k));
      f.blend(x, y, hex(0xFFF4E0), b);
    }
  }
  // Far hills in haze, lit a little as the sun comes up, then the dark land and the acacia.
  const Rgb hillColour = mix(hex(0x3A1A34), hex(0x8C5A52), rise * 0.8f);
  const Rgb landColour = mix(hex(0x0A0608), hex(0x231410), rise);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float h = s.hills.at(x, y);
      if (h > 0) f.blend(x, y, mix(hillColour, landColour, smooth(kHorizon, kHeight, y) * 0.6f), h);
      const float l = s.land.at(x, y);
      if (l > 0) f.blend(x, y, landColour, l);
    }
  // Birds crossing in front of the sun, wings beating.
  for (const Bird& b : birds) {
    const float bx = b.x + b.speed * t, by = b.y - 6 * t;
    const float beat = std::sin(t * b.flap) * 0.5f + 0.5f;
    const float tipY = by - b.span * (0.15f + 0.45f * beat);
    auto put = [&](int x, int y, float c, float) { f.blend(x, y, hex(0x140A10), c * 0.9f); };
    Stroke(bx, by, bx - b.span, tipY, 1.3f, 0.6f, put);
    Stroke(bx, by, bx + b.span, tipY, 1.3f, 0.6f, put);
  }
  // Tall grass, swaying in gusts; the tips catch the sunrise.
  const Rgb bladeDark = mix(hex(0x0C0709), hex(0x2A1A0E), rise * 0.8f);
  const Rgb bladeLit = mix(hex(0x8A4A26), hex(0xE9B25C), rise);
  for (const Blade& b : blades) {
    const float gust = 0.6f + 0.4f * std::sin(t * 1.3f + b.x * 0.004f);
    const float sway = (std::sin(t * b.speed + b.phase) * 0.16f + 0.08f) * gust;
    const float lean1 = b.lean + sway * 0.6f, lean2 = b.lean * 1.7f + sway * 1.6f;
    const float mx = b.x + std::sin(lean1) * b.length * 0.55f,
                my = b.rootY - std::cos(lean1) * b.length * 0.55f;
    const float tx = mx + std::sin(lean2) * b.length * 0.45f,
                ty = my - std::cos(lean2) * b.length * 0.45f;
    auto lower = [&](int x, int y, float c, float) { f.blend(x, y, bladeDark, c); };
    auto upper = [&](int x, int y, float c, float along) {
      f.blend(x, y, mix(bladeDark, bladeLit, b.light * along * along), c);
    };
    Stroke(b.x, b.rootY, mx, my, b.width, b.width * 0.65f, lower);
    Stroke(mx, my, tx, ty, b.width * 0.65f, 0.35f, upper);
  }
  // The title: fades in and settles, a glint runs across it, the tagline follows.
  const float titleIn = smooth(0.7f, 1.8f, t);
  const int lift = static_cast<int>(std::round(14 * (1 - titleIn)));
  const float glintX = -200 + (t - 2.0f) / 0.9f * (s.title.w + 400);
  for (int y = 0; y < s.title.h; ++y)
    for (int x = 0; x < s.title.w; ++x) {
      const float a = s.title.at(x, y);
      // A soft shadow down and to the right.
      const int sx = x - 5, sy = y - 6;
      const float shadow =
          (sx >= 0 && sy >= 0 && sx < s.title.w && sy < s.title.h) ? s.title.at(sx, sy) : 0.0f;
      const int fx = s.titleX + x, fy = s.titleY + y + lift;
      f.blend(fx, fy, hex(0x05030A), shadow * 0.55f * titleIn);
      if (a <= 0) continue;
      const float v = static_cast<float>(y) / s.title.h;
      Rgb gold = mix(hex(0xFFF3C8), hex(0xF0A838), smooth(0.25f, 0.95f, v));
      const float glint = std::exp(-std::pow((x + (s.title.h - y) * 0.5f - glintX) / 26.0f, 2.0f));
      gold = mix(gold, hex(0xFFFFFF), glint * 0.85f);
      f.blend(fx, fy, gold, a * titleIn);
    }
  const float tagIn = smooth(1.6f, 2.4f, t);
  for (int y = 0; y < s.tagline.h; ++y)
    for (int x = 0; x < s.tagline.w; ++x) {
      const float a = s.tagline.at(x, y);
      if (a > 0) f.blend(s.taglineX + x, s.taglineY + y, hex(0xFFF0DC), a * tagIn * 0.9f);
    }

  // Up from black, down to black.
  const float fade = smooth(0.0f, 0.45f, t) * (1.0f - smooth(3.45f, 3.97f, t));
  for (Rgb& c : f.px) c = c * fade;
}

// ------------------------------------------------------------------ encoding

std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// BT.601, limited range, 4:2:0 (the chroma of each 2 x 2 block averaged).
void ToYuv(const Frame& f, AVFrame* out) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb& c = f.px[static_cast<std::size_t>(y) * kWidth + x];
      out->data[0][y * out->linesize[0] + x] =
          Byte(16 + 219 * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b));
    }
  for (int y = 0; y < kHeight / 2; ++y)
    for (int x = 0; x < kWidth / 2; ++x) {
      Rgb sum;
      for (int k = 0; k < 4; ++k)
        sum = sum + f.px[static_cast<std::size_t>(2 * y + k / 2) * kWidth + 2 * x + k % 2];
      const Rgb c = sum * 0.25f;
      out->data[1][y * out->linesize[1] + x] =
          Byte(128 + 224 * (-0.168736f * c.r - 0.331264f * c.g + 0.5f * c.b));
      out->data[2][y * out->linesize[2] + x] =
          Byte(128 + 224 * (0.5f * c.r - 0.418688f * c.g - 0.081312f * c.b));
    }
}

struct Encoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVPacket* packet = nullptr;
  ~Encoder() {
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

bool Fail(const char* what, int err) {
  char text[128] = {};
  av_strerror(err, text, sizeof text);
  std::fprintf(stderr, "gen_movie: %s: %s\n", what, text);
  return false;
}

bool Drain(Encoder& e) {
  for (;;) {
    const int r = avcodec_receive_packet(e.codec, e.packet);
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return Fail("encoding", r);
    if (e.packet->duration <= 0) e.packet->duration = 1;  // one frame: the last one counts too
    av_packet_rescale_ts(e.packet, e.codec->time_base, e.stream->time_base);
    e.packet->stream_index = e.stream->index;
    if (const int w = av_interleaved_write_frame(e.format, e.packet); w < 0)
      return Fail("writing", w);
  }
}

// One encoding of the movie: the desktop's MP4 (libavcodec's MPEG-4) and the browser's WebM
// (VP8 through libvpx), the same pictures in both.
struct Target {
  const char* name;       // the file's name in the output folder
  const char* container;  // libavformat's muxer
  const char* encoder;    // libavcodec's encoder
  void (*tune)(AVCodecContext* c);
};

void TuneMpeg4(AVCodecContext* c) {
  // Constant quality: a fixed quantiser keeps the gradients of the sky clean.
  c->flags |= AV_CODEC_FLAG_QSCALE;
  c->global_quality = FF_QP2LAMBDA * 7;
}

void TuneVp8(AVCodecContext* c) {
  // Constant quality under a rate cap (libvpx's CRF needs one); good quality at its slowest,
  // single-threaded, so the output is the same on every run.
  c->bit_rate = 450000;
  av_opt_set(c->priv_data, "crf", "20", 0);
  av_opt_set(c->priv_data, "deadline", "good", 0);
  av_opt_set_int(c->priv_data, "cpu-used", 1, 0);
}

constexpr Target kTargets[] = {{"OrvSplash.mp4", "mp4", "mpeg4", TuneMpeg4},
                               {"OrvSplash.webm", "webm", "libvpx", TuneVp8}};

bool Encode(const std::string& file, const Target& t, const Scenery& scenery,
            const std::vector<Blade>& blades, const std::vector<Bird>& birds) {
  Encoder e;
  if (const int r = avformat_alloc_output_context2(&e.format, nullptr, t.container, file.c_str());
      r < 0 || !e.format)
    return Fail(t.container, r);
  e.format->flags |= AVFMT_FLAG_BITEXACT;
  const AVCodec* encoder = avcodec_find_encoder_by_name(t.encoder);
  if (!encoder) return Fail(t.encoder, AVERROR_ENCODER_NOT_FOUND);
  e.stream = avformat_new_stream(e.format, nullptr);
  e.codec = avcodec_alloc_context3(encoder);
  e.packet = av_packet_alloc();
  if (!e.stream || !e.codec || !e.packet) return Fail("allocating", AVERROR(ENOMEM));
  e.codec->width = kWidth;
  e.codec->height = kHeight;
  e.codec->time_base = {1, kFps};
  e.codec->framerate = {kFps, 1};
  e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  e.codec->gop_size = 2 * kFps;
  e.codec->max_b_frames = 0;
  e.codec->thread_count = 1;
  e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
  t.tune(e.codec);
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int r = avcodec_open2(e.codec, encoder, nullptr); r < 0)
    return Fail("opening the encoder", r);
  if (const int r = avcodec_parameters_from_context(e.stream->codecpar, e.codec); r < 0)
    return Fail("stream parameters", r);
  e.stream->time_base = e.codec->time_base;
  if (const int r = avio_open(&e.format->pb, file.c_str(), AVIO_FLAG_WRITE); r < 0)
    return Fail(file.c_str(), r);
  if (const int r = avformat_write_header(e.format, nullptr); r < 0)
    return Fail("container header", r);

  AVFrame* yuv = av_frame_alloc();
  yuv->format = AV_PIX_FMT_YUV420P;
  yuv->width = kWidth;
  yuv->height = kHeight;
  if (const int r = av_frame_get_buffer(yuv, 0); r < 0) return Fail("frame buffer", r);
  Frame frame;
  bool ok = true;
  for (int i = 0; i < kFrames && ok; ++i) {
    DrawFrame(frame, scenery, blades, birds, i);
    ok = av_frame_make_writable(yuv) >= 0;
    ToYuv(frame, yuv);
    yuv->pts = i;
    yuv->quality = e.codec->global_quality;  // the encoder reads the quantiser per frame
    if (const int r = avcodec_send_frame(e.codec, yuv); r < 0) ok = Fail("encoding", r);
    ok = ok && Drain(e);
  }
  av_frame_free(&yuv);
  if (!ok) return false;
  avcodec_send_frame(e.codec, nullptr);
  if (!Drain(e)) return false;
  if (const int r = av_write_trailer(e.format); r < 0) return Fail("container trailer", r);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  av_log_set_level(AV_LOG_ERROR);
  const std::filesystem::path out(argv[1]);
  std::filesystem::create_directories(out);

  const Ridge ridge(71);
  Scenery scenery;
  if (!MakeScenery(scenery, ridge)) return 1;
  Rng rng(161);
  std::vector<Blade> blades;
  for (int k = 0; k < 760; ++k) {
    Blade b;
    b.x = rng.range(-10, kWidth + 10);
    // Denser near the horizon, thinning towards the bottom of the screen.
    b.rootY = GroundY(ridge, b.x) + 4 + std::pow(rng.uniform(), 1.6f) * (kHeight + 20 - kHorizon);
    const float near = (b.rootY - kHorizon) / 90.0f;  // lower on screen: nearer, taller
    b.length = rng.range(22, 62) * (0.6f + 0.7f * near);
    b.lean = rng.range(-0.35f, 0.35f) + 0.08f;
    b.width = rng.range(1.0f, 2.0f) * (0.7f + 0.6f * near);
    b.phase = rng.range(0, 2 * kPi);
    b.speed = rng.range(1.8f, 2.8f);
    b.light = rng.range(0.2f, 1.0f);
    blades.push_back(b);
  }
  std::sort(blades.begin(), blades.end(),
            [](const Blade& a, const Blade& b) { return a.rootY < b.rootY; });
  const std::vector<Bird> birds = {{520, 214, 7, 34, 11},
                                   {548, 228, 6, 36, 12.5f},
                                   {500, 236, 5.5f, 33, 10},
                                   {574, 206, 6.5f, 35, 11.7f}};
  for (const Target& t : kTargets) {
    const std::string file = (out / t.name).string();
    if (!Encode(file, t, scenery, blades, birds)) {
      std::filesystem::remove(file);
      return 1;
    }
  }
  return 0;
}

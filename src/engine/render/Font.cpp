#include "render/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "core/Log.h"

namespace engine {
namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const stbtt_fontinfo* Info(const std::shared_ptr<void>& p) {
  return static_cast<const stbtt_fontinfo*>(p.get());
}
}  // namespace

Font& Font::Regular() {
  static Font f(kRegular);
  return f;
}
Font& Font::Bold() {
  static Font f(kBold);
  return f;
}

Font::Font(const char* file) : file_(file) {
  // Read in one go: a face is most of a megabyte, and a byte at a time shows in start-up.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  std::vector<unsigned char> bytes;
  if (in) {
    const std::streamoff size = in.tellg();
    if (size > 0) {
      bytes.resize(static_cast<std::size_t>(size));
      in.seekg(0);
      if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
    }
  }
  auto info = std::make_shared<stbtt_fontinfo>();
  if (bytes.empty() || !stbtt_InitFont(info.get(), bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    Log::Write("font ", file, ": cannot be read; text is drawn as boxes");
    return;
  }
  data_ = std::move(bytes);
  // stbtt keeps a pointer into the bytes; re-init against the moved buffer.
  stbtt_InitFont(info.get(), data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
  info_ = info;
}

float Font::ScaleFor(float size) const {
  return loaded() ? stbtt_ScaleForPixelHeight(Info(info_), size) : 1.0f;
}

float Font::Ascent(float size) const {
  if (!loaded()) return size * 0.8f;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(Info(info_), &ascent, &descent, &gap);
  return static_cast<float>(ascent) * ScaleFor(size);
}

float Font::Advance(std::uint32_t cp, std::uint32_t previous, float size) const {
  if (!loaded()) return size * 0.6f;
  int advance = 0, bearing = 0;
  const auto* info = Info(info_);
  stbtt_GetCodepointHMetrics(info, static_cast<int>(cp), &advance, &bearing);
  float a = static_cast<float>(advance);
  if (previous)
    a += static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<int>(previous), static_cast<int>(cp)));
  return a * ScaleFor(size);
}

std::vector<std::uint32_t> Font::Decode(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = c;
    int extra = 0;
    if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
    else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
    else if (c >= 0xC0) { cp = c & 0x1F; extra = 1; }
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

float Font::LineWidth(std::string_view utf8, float size) const {
  float w = 0;
  std::uint32_t prev = 0;
  for (std::uint32_t cp : Decode(utf8)) {
    w += Advance(cp, prev, size);
    prev = cp;
  }
  return w;
}

std::vector<std::string> Font::Lines(std::string_view text, float size, float maxWidth) const {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (maxWidth <= 0) {
      lines.emplace_back(para);
    } else {
      // Greedy wrap at spaces; a single word wider than the box stays on its own line.
      std::string line;
      std::size_t at = 0;
      while (at <= para.size()) {
        std::size_t sp = para.find(' ', at);
        std::string_view word = para.substr(at, sp == std::string_view::npos ? std::string_view::npos : sp - at);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && LineWidth(candidate, size) > maxWidth) {
          lines.push_back(line);
          line = std::string(word);
        } else {
          line = std::move(candidate);
        }
        if (sp == std::string_view::npos) break;
        at = sp + 1;
      }
      lines.push_back(line);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace engine

#include "render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

#include "core/Log.h"

namespace engine {
namespace {
constexpr const char* kDir = "/usr/share/fonts/truetype/dejavu/";

// One library for the process, made on first use and never released (faces outlive statics).
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Log::Line("font: FreeType cannot start; text is drawn as boxes");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
  // Read in one go: a face is most of a megabyte, and a byte at a time shows in start-up.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  std::vector<unsigned char> bytes;
  if (!in) return bytes;
  const std::streamoff size = in.tellg();
  if (size <= 0) return bytes;
  bytes.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
  return bytes;
}
}  // namespace

struct Font::Face {
  std::vector<unsigned char> bytes;  // FreeType reads the face from these for its whole life
  FT_Face face = nullptr;
  float unitsHeight = 1;  // ascent to descent in font units: a pixel height spans this
  float unitsAscent = 0;
  std::array<float, 128> asciiAdvance{};  // the common case, looked up once
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

Font& Font::Regular() {
  static const std::unique_ptr<Font> f = Load({std::string(kDir) + "DejaVuSans.ttf",
                                               std::string(kDir) + "DejaVuSans-Bold.ttf",
                                               std::string(kDir) + "DejaVuSansMono.ttf"});
  return *f;
}
Font& Font::Bold() {
  static const std::unique_ptr<Font> f = Load({std::string(kDir) + "DejaVuSans-Bold.ttf",
                                               std::string(kDir) + "DejaVuSans.ttf",
                                               std::string(kDir) + "DejaVuSansMono-Bold.ttf"});
  return *f;
}

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::vector<std::filesystem::path>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::unique_ptr<Font> f = FromBytes(ReadFile(files[i]), files[i].string());
    if (f->loaded()) return f;
    Log::Write("font ", files[i].string(), ": cannot be read; ",
               i + 1 < files.size() ? "using " + files[i + 1].string() + " if it reads"
                                    : std::string("text is drawn as boxes"));
  }
  return std::unique_ptr<Font>(new Font());
}

std::unique_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, std::string name) {
  std::unique_ptr<Font> font(new Font());
  font->name_ = std::move(name);
  FT_Library lib = Library();
  if (!lib || bytes.empty()) return font;
  auto face = std::make_unique<Face>();
  face->bytes = std::move(bytes);
  if (FT_New_Memory_Face(lib, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0,
                         &face->face) != 0) {
    face->face = nullptr;
    return font;
  }
  const FT_Face ft = face->face;
  // Only outlines scale to every size the game asks for; a face must also say how tall it is,
  // within reason for its em (text sized by it must fit the boxes laid out for it).
  const float height = static_cast<float>(ft->ascender) - static_cast<float>(ft->descender);
  const float em = static_cast<float>(ft->units_per_EM);
  if (!FT_IS_SCALABLE(ft) || em <= 0 || ft->ascender <= 0 || !(height >= em / 4 && height <= em * 8) ||
      FT_Select_Charmap(ft, FT_ENCODING_UNICODE) != 0)
    return font;
  face->unitsHeight = height;
  face->unitsAscent = static_cast<float>(ft->ascender);
  font->face_ = std::move(face);
  for (std::uint32_t cp = 0; cp < 128; ++cp) font->face_->asciiAdvance[cp] = font->UnitsAdvance(cp + 0x10000000u);
  return font;
}

// Advance in font units; a code point with the high marker bit asks the face itself (the ASCII
// table is being filled).
float Font::UnitsAdvance(std::uint32_t cp) const {
  const bool fill = cp >= 0x10000000u;
  cp &= 0x0FFFFFFFu;
  if (!fill && cp < 128) return face_->asciiAdvance[cp];
  const FT_UInt index = FT_Get_Char_Index(face_->face, cp);
  FT_Fixed advance = 0;
  if (index == 0 || FT_Get_Advance(face_->face, index, FT_LOAD_NO_SCALE, &advance) != 0)
    return face_->unitsHeight * 0.5f;  // what a box measures
  return static_cast<float>(std::clamp<FT_Fixed>(advance, 0, 0x7FFF));
}

float Font::Ascent(float size) const {
  if (!loaded()) return size * 0.8f;
  return face_->unitsAscent * size / face_->unitsHeight;
}

float Font::Advance(std::uint32_t cp, std::uint32_t previous, float size) const {
  if (!loaded()) return size * 0.6f;
  float a = UnitsAdvance(cp);
  if (previous && FT_HAS_KERNING(face_->face)) {
    FT_Vector kern{0, 0};
    if (FT_Get_Kerning(face_->face, FT_Get_Char_Index(face_->face, previous),
                       FT_Get_Char_Index(face_->face, cp), FT_KERNING_UNSCALED, &kern) == 0)
      a += static_cast<float>(std::clamp<FT_Pos>(kern.x, -0x7FFF, 0x7FFF));
  }
  return std::max(0.0f, a) * size / face_->unitsHeight;
}

Font::Glyph Font::Rasterise(std::uint32_t cp, float size, int maxSide, Bitmap& out) const {
  out = {};
  if (!loaded()) return Glyph::Missing;
  FT_Face ft = face_->face;
  const FT_UInt index = FT_Get_Char_Index(ft, cp);
  if (index == 0) return Glyph::Missing;
  // `size` spans ascent to descent, as the measures above; FreeType sizes by the em.
  const float ppem = size * static_cast<float>(ft->units_per_EM) / face_->unitsHeight;
  if (!(ppem >= 1 && ppem <= 4096)) return Glyph::Missing;
  if (FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72) != 0)
    return Glyph::Missing;
  // Unhinted, like the measures: the atlas is scaled to every size, so hinting for one is lost.
  if (FT_Load_Glyph(ft, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
      ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return Glyph::Missing;
  FT_BBox box;
  FT_Outline_Get_CBox(&ft->glyph->outline, &box);
  if ((box.xMax - box.xMin) > static_cast<FT_Pos>(maxSide) * 64 ||
      (box.yMax - box.yMin) > static_cast<FT_Pos>(maxSide) * 64)
    return Glyph::Missing;  // a damaged outline would fill the atlas with one glyph
  if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return Glyph::Missing;
  const FT_Bitmap& bm = ft->glyph->bitmap;
  if (bm.width == 0 || bm.rows == 0) return Glyph::Blank;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || static_cast<int>(bm.width) > maxSide ||
      static_cast<int>(bm.rows) > maxSide)
    return Glyph::Missing;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.left = ft->glyph->bitmap_left;
  out.top = ft->glyph->bitmap_top;
  out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int r = 0; r < out.height; ++r) {
    const unsigned char* row = bm.pitch >= 0 ? bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch
                                             : bm.buffer + static_cast<std::ptrdiff_t>(out.height - 1 - r) * -bm.pitch;
    std::copy(row, row + out.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(r) * out.width);
  }
  return Glyph::Drawn;
}

// The lead byte tells how many bytes follow, and each of those adds six bits: C3 A9 starts as 3
// and becomes 3 * 64 + 41 = 233, an e with an acute accent. Nothing is rejected: a stray
// continuation byte becomes a code point of its own, and a sequence cut off by the end keeps the
// bits read so far.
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
  // The equal case matters: empty text gives one empty line, and a trailing newline adds one.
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
        // Repeated spaces inside a line survive as empty words, while those at the start of a
        // paragraph vanish because the line is still empty.
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // With 6 pixels per character and a limit of 40, "aa bb" takes 30 and fits, but "aa bb cc"
        // would take 48, so "cc" starts a new line. The whole candidate is measured again for each
        // word, so that kerning across the space counts.
        if (!line.empty() && LineWidth(candidate, size) > maxWidth) {
          lines.push_back(line);
          line = std::string(word);
        } else {
          line = std::move(candidate);
        }
        if (sp == std::string_view::npos) break;
        at = sp + 1;
      }
      // The last line is still pending here; for an empty paragraph this keeps the blank line.
      lines.push_back(line);
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace engine

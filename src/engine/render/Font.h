#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A TrueType face, read with FreeType: font files are outside input (a damaged or foreign file
// must never take the game down), and FreeType is made to read untrusted fonts. Measures text
// here and rasterises glyphs for the renderer's atlas; FreeType is used nowhere else, so a build
// for another platform links it in one place.
class Font {
 public:
  // The game's faces: regular and bold, from the DejaVu fonts. A face that cannot be read gives
  // one log line and the next readable face of its list (the other weight, then the monospaced
  // one), so the text stays readable; with none readable every glyph measures and draws as a box,
  // so layout still works.
  static Font& Regular();
  static Font& Bold();

  // The first of `files` that reads as a face; one log line for each that does not.
  static std::unique_ptr<Font> Load(const std::vector<std::filesystem::path>& files);
  // A face from bytes in memory (`name` for the log).
  static std::unique_ptr<Font> FromBytes(std::vector<unsigned char> bytes, std::string name);

  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  bool loaded() const { return face_ != nullptr; }
  const std::string& name() const { return name_; }
  // Advance of one code point at pixel height `size`, kerning with `previous` (0: none).
  float Advance(std::uint32_t codepoint, std::uint32_t previous, float size) const;
  // Width of a single line.
  float LineWidth(std::string_view utf8, float size) const;
  // Lines of the text: split at '\n' and, when maxWidth > 0, wrapped at spaces to fit.
  std::vector<std::string> Lines(std::string_view utf8, float size, float maxWidth) const;
  // Distance from the top of a line to its baseline, and line height, at pixel height `size`.
  float Ascent(float size) const;
  float LineHeight(float size) const { return size * 1.15f; }

  // One glyph's coverage, rows top first; left and top place it from the pen on the baseline
  // (top counts up).
  struct Bitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<std::uint8_t> coverage;
  };
  enum class Glyph { Drawn, Blank, Missing };
  // Rasterises a code point at pixel height `size`, no larger than maxSide pixels a side.
  // Missing: the face lacks it, or it cannot be drawn (a damaged outline, too large).
  Glyph Rasterise(std::uint32_t codepoint, float size, int maxSide, Bitmap& out) const;

  static std::vector<std::uint32_t> Decode(std::string_view utf8);

 private:
  struct Face;
  Font() = default;
  float UnitsAdvance(std::uint32_t codepoint) const;
  std::unique_ptr<Face> face_;
  std::string name_;
};

}  // namespace engine

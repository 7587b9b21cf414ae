#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace engine {

// A TrueType face from the DejaVu fonts, read with stb_truetype. Measures text here; the
// renderer bakes glyphs into an atlas from the same face.
class Font {
 public:
  // The game's faces: regular and bold. Missing font files give one log line and a face that
  // measures every glyph as a box, so layout still works.
  static Font& Regular();
  static Font& Bold();

  bool loaded() const { return !data_.empty(); }
  // Advance of one code point at pixel height `size`, kerning with `previous` (0: none).
  float Advance(std::uint32_t codepoint, std::uint32_t previous, float size) const;
  // Width of a single line.
  float LineWidth(std::string_view utf8, float size) const;
  // Lines of the text: split at '\n' and, when maxWidth > 0, wrapped at spaces to fit.
  std::vector<std::string> Lines(std::string_view utf8, float size, float maxWidth) const;
  // Distance from the top of a line to its baseline, and line height, at pixel height `size`.
  float Ascent(float size) const;
  float LineHeight(float size) const { return size * 1.15f; }

  // Raw face for the renderer's atlas.
  const std::vector<unsigned char>& data() const { return data_; }
  const void* info() const { return info_.get(); }
  float ScaleFor(float size) const;

  static std::vector<std::uint32_t> Decode(std::string_view utf8);

 private:
  explicit Font(const char* file);
  std::vector<unsigned char> data_;
  std::shared_ptr<void> info_;  // stbtt_fontinfo
  std::string file_;
};

}  // namespace engine

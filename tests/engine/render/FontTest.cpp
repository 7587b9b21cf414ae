#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "support/Harness.h"

namespace {

const char* const kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<unsigned char> FaceBytes() {
  std::ifstream in(kFace, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The face with one table's contents overwritten: its directory stays valid.
std::vector<unsigned char> WithTable(std::vector<unsigned char> bytes, const char* tag,
                                     unsigned char fill) {
  auto be32 = [&](std::size_t at) {
    return static_cast<std::size_t>(bytes[at]) << 24 | static_cast<std::size_t>(bytes[at + 1]) << 16 |
           static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
  };
  const std::size_t tables = static_cast<std::size_t>(bytes[4]) << 8 | bytes[5];
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t rec = 12 + 16 * i;
    if (std::memcmp(&bytes[rec], tag, 4) != 0) continue;
    const std::size_t offset = be32(rec + 8), length = be32(rec + 12);
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
              bytes.begin() + static_cast<std::ptrdiff_t>(offset + length), fill);
  }
  return bytes;
}

// Everything the game asks of a face: measures, wrapping and every glyph it may draw.
void UseEverything(const engine::Font& font) {
  const std::string text = "Kill 3 Deer \xC3\xA9 WATCH A VIDEO 0:75 +200 \xE2\x82\xAC AVAWAY";
  EXPECT_GE(font.LineWidth(text, 24), 0.0f);
  EXPECT_FALSE(font.Lines(text, 24, 90).empty());
  (void)font.Ascent(24);
  engine::Font::Bitmap bitmap;
  for (std::uint32_t cp = 0; cp < 0x250; ++cp) {
    if (font.Rasterise(cp, 48, 256, bitmap) == engine::Font::Glyph::Drawn) {
      ASSERT_EQ(bitmap.coverage.size(), static_cast<std::size_t>(bitmap.width * bitmap.height));
      ASSERT_LE(bitmap.width, 256);
      ASSERT_LE(bitmap.height, 256);
    }
  }
}

TEST(FontTest, DamagedFacesNeverCrashAndReadNoGlyphsTheyDoNotHave) {
  const std::vector<unsigned char> good = FaceBytes();
  ASSERT_GT(good.size(), 100000u);
  std::mt19937 random(7);
  std::vector<unsigned char> garbage(good.size());
  for (auto& b : garbage) b = static_cast<unsigned char>(random());
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"the header alone", {good.begin(), good.begin() + 12}},
      {"the table directory alone", {good.begin(), good.begin() + 12 + 16 * 20}},
      {"cut in the middle", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}},
      {"cut near the end", {good.begin(), good.end() - 1000}},
      {"garbage", garbage},
      {"outlines overwritten", WithTable(good, "glyf", 0xFF)},
      {"glyph offsets overwritten", WithTable(good, "loca", 0xFF)},
      {"metrics overwritten", WithTable(good, "hmtx", 0xFF)},
      {"character map zeroed", WithTable(good, "cmap", 0x00)},
      {"heights zeroed", WithTable(good, "hhea", 0x00)},
      {"kerning overwritten", WithTable(good, "kern", 0xFF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto font = engine::Font::FromBytes(c.bytes, c.what);
    UseEverything(*font);
  }
  EXPECT_FALSE(engine::Font::FromBytes({}, "empty")->loaded());
  EXPECT_FALSE(engine::Font::FromBytes(garbage, "garbage")->loaded());
  const auto face = engine::Font::FromBytes(good, kFace);
  ASSERT_TRUE(face->loaded());
  engine::Font::Bitmap w;
  EXPECT_EQ(face->Rasterise('W', 48, 256, w), engine::Font::Glyph::Drawn);
  EXPECT_EQ(face->Rasterise(' ', 48, 256, w), engine::Font::Glyph::Blank);
  EXPECT_EQ(face->Rasterise(0xE000, 48, 256, w), engine::Font::Glyph::Missing);
}

TEST(FontTest, AnUnreadableFaceIsOneLogLineAndTheNextReadableOne) {
  support::TempDir dir;
  const auto bad = dir.path() / "Truncated.ttf";
  {
    const auto bytes = FaceBytes();
    std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 20);
  }
  engine::Log::StartCapture();
  const auto font = engine::Font::Load({bad, std::filesystem::path(kFace)});
  const std::string log = engine::Log::StopCapture();
  ASSERT_TRUE(font->loaded());
  EXPECT_EQ(font->name(), kFace);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("Truncated.ttf"), std::string::npos) << log;
  // The fallback measures as the game's own face: the layout a player sees is unchanged.
  EXPECT_FLOAT_EQ(font->LineWidth("GUN STORE", 40), engine::Font::Regular().LineWidth("GUN STORE", 40));

  engine::Log::StartCapture();
  const auto none = engine::Font::Load({bad});
  engine::Log::StopCapture();
  EXPECT_FALSE(none->loaded());
  UseEverything(*none);
}

}  // namespace

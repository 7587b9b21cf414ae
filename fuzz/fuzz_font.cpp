// The font reader: any bytes as a TrueType file. Reading, measuring, wrapping and rasterising
// never crash or hang; a face either reads or says so, and a drawn glyph is the size it says.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const auto font = engine::Font::FromBytes({data, data + size}, "fuzz input");
  const std::string text = "GUN STORE 0:75 +200 Kill 3 Deer \xC3\xA9\xE2\x82\xAC AVAWAY";
  if (font->LineWidth(text, 24) < 0) __builtin_trap();
  if (font->Lines(text, 24, 80).empty()) __builtin_trap();
  engine::Font::Bitmap bitmap;
  // The characters the game's texts use, at the atlas's size and at a large one.
  for (std::uint32_t cp = 0x20; cp < 0x100; ++cp)
    for (float px : {48.0f, 300.0f})
      if (font->Rasterise(cp, px, 256, bitmap) == engine::Font::Glyph::Drawn &&
          (bitmap.width > 256 || bitmap.height > 256 ||
           bitmap.coverage.size() != static_cast<std::size_t>(bitmap.width * bitmap.height)))
        __builtin_trap();
  return 0;
}

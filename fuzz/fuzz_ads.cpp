// ads.json: any text gives settings (partly the file's, partly the defaults), never a crash.
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/services/AdConfig.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Log::StartCapture();
  const engine::AdConfig c = engine::AdConfig::Parse(text, "ads.json", "com.example.game");
  engine::Log::StopCapture();
  for (const auto& p : c.placements)
    if (p.placement < 0 || p.unit.empty()) __builtin_trap();
  if (!(c.bannerHeight >= 16 && c.bannerHeight <= 240)) __builtin_trap();
  return 0;
}

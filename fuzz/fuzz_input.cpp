// input.json: any text gives bindings (the file's, which may be none, or the built-in ones),
// each with a source, and at most one line.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/InputConfig.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Log::StartCapture();
  const engine::InputConfig config = engine::InputConfig::FromText(text, "input.json");
  const std::string log = engine::Log::StopCapture();
  if (!log.empty()) fuzz::CheckOneLine(log.substr(0, log.size() - 1));
  for (const engine::InputBinding& b : config.bindings())
    if (b.positive.empty() && b.negative.empty()) __builtin_trap();
  return 0;
}

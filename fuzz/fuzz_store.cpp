// The store's open path: any bytes as prefs.sqlite. Opening never crashes or hangs; a save
// that succeeds is read back exactly by the next session, without moving anything aside.
#include <cstdint>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Store.h"
#include "fuzz/FuzzSupport.h"
#include "state/Saturating.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const auto dir = fuzz::TempDir() / "store";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "prefs.sqlite", std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Log::StartCapture();
  int cash = 0;
  bool saved = false;
  {
    engine::Store s(dir);
    cash = SaturatingAdd(s.GetInt("totalcash"), 340);
    s.SetInt("totalcash", cash);
    s.SetInt("unlockedlevels", SaturatingAdd(s.GetInt("unlockedlevels", 1), 1));
    s.SetFloat("Music", s.GetFloat("Music", 0.6f));
    s.SetString("Selected Gun", s.GetString("Selected Gun", "Rifle"));
    saved = s.Save();
  }
  if (saved) {
    const auto asideBefore = std::distance(std::filesystem::directory_iterator(dir), {});
    engine::Store again(dir);
    if (again.GetInt("totalcash") != cash) __builtin_trap();
    if (std::distance(std::filesystem::directory_iterator(dir), {}) > asideBefore) __builtin_trap();
  }
  engine::Log::StopCapture();
  return 0;
}

/*
 * Drives the audio system through SDL_mixer on the dummy driver. One test writes silent WAV files,
 * points the resource roots at them and counts mixer channels while sources play, pause and stop;
 * the other decodes the build's sound files and compares their lengths with what the header probe
 * reports. The driver variable has to be set before the AudioSystem is made, because SDL reads it
 * when the device opens.
 */
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/app/DataPaths.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"
#include "support/Harness.h"

namespace {

// Appends the low `bytes` bytes of `v`, lowest first, as RIFF needs: 22050 in 4 bytes becomes 22
// 56 00 00 hex.
void Put(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// 16-bit mono at 22050 Hz, so 22050 * 5 frames last five seconds. The body is built first because
// the RIFF size written ahead of it counts everything from "WAVE" on.
std::string SilentWav(int frames) {
  std::string b = "WAVEfmt ";
  Put(b, 16, 4);
  Put(b, 1, 2);
  Put(b, 1, 2);
  Put(b, 22050, 4);
  Put(b, 44100, 4);
  Put(b, 2, 2);
  Put(b, 16, 2);
  b += "data";
  Put(b, static_cast<std::uint32_t>(frames * 2), 4);
  b += std::string(static_cast<std::size_t>(frames * 2), '\0');
  std::string out = "RIFF";
  Put(out, static_cast<std::uint32_t>(b.size()), 4);
  return out + b;
}

// The mixer path, on SDL's silent dummy device: channels are handed out, grow past the first
// pool and come back when sounds stop. Skipped where no audio device can be opened at all.
TEST(AudioDevice, ChannelsGrowAndComeBack) {
  engine::Log::SetQuiet(true);
  support::TempDir dir;
  std::filesystem::create_directories(dir.path() / "Sound");
  std::ofstream(dir.path() / "Sound" / "Long.wav", std::ios::binary) << SilentWav(22050 * 5);
  std::ofstream(dir.path() / "Sound" / "Wind.wav", std::ios::binary) << SilentWav(22050 * 25);
  // Kept so that both the skip path and the end of the test can put the roots back.
  const auto roots = engine::Resources::Roots();
  engine::Resources::SetRoots({dir.path()});
  engine::AudioClip::ClearCache();

  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    engine::Runtime rt;
    auto* sys = rt.Add(std::make_unique<engine::AudioSystem>(false));
    if (!sys->deviceOpen()) {
      engine::Resources::SetRoots(roots);
      GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    rt.scenes().RegisterBuilder("band", [](engine::Scene& s) {
      s.CreateObject("Band")->AddComponent<engine::AudioSource>();
      s.CreateObject("Wind")->AddComponent<engine::AudioSource>();
      s.CreateObject("Gust")->AddComponent<engine::AudioSource>();
    });
    rt.scenes().LoadNow("band");
    auto* src =
        engine::SceneManager::activeScene().Find("Band")->GetComponent<engine::AudioSource>();
    src->clip = engine::AudioClip::Load("Sound/Long");
    src->Play();
    // With the clip itself this makes 40 voices at once, each needing its own channel.
    for (int i = 0; i < 39; ++i) src->PlayOneShot(src->clip);
    // An argument of -1 returns the channel count without changing it.
    EXPECT_GE(Mix_AllocateChannels(-1), 40) << "the pool grew past its first size";
    EXPECT_EQ(Mix_Playing(-1), 40);
    // A tenth of a second into a five-second clip no voice has ended, so all 40 must survive the
    // update.
    sys->Animate(0.1f);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->oneShotsPlaying(), 39);

    src->Pause();
    EXPECT_EQ(Mix_Paused(-1), 40);
    src->UnPause();
    EXPECT_EQ(Mix_Paused(-1), 0);

    src->Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);
    src->Play();
    EXPECT_EQ(Mix_Playing(-1), 1) << "a stopped source's channels are free again";

    // Long ambience streams; a second one at the same time is decoded onto a channel instead.
    auto* wind =
        engine::SceneManager::activeScene().Find("Wind")->GetComponent<engine::AudioSource>();
    auto* gust =
        engine::SceneManager::activeScene().Find("Gust")->GetComponent<engine::AudioSource>();
    wind->clip = gust->clip = engine::AudioClip::Load("Sound/Wind");
    ASSERT_TRUE(wind->clip->streamed());
    wind->loop = true;
    wind->Play();
    // SDL_mixer has one music stream, and it takes no channel: the one channel counted next is
    // still Band's.
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    gust->Play();
    EXPECT_EQ(Mix_Playing(-1), 2);
    wind->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // The scene goes before the systems, so the sources are unloaded while the audio system still
    // exists.
    rt.scenes().UnloadActive();
    rt.ClearSystems();
  }
  ::unsetenv("SDL_AUDIODRIVER");
  // Clips read from the temporary folder must not be served to later tests.
  engine::AudioClip::ClearCache();
  engine::Resources::SetRoots(roots);
}

// The generated sounds (Ogg Vorbis) decode in SDL_mixer, and the length the game reads from
// their headers, which headless runs go by, is the decoded length.
TEST(AudioDevice, GeneratedSoundsDecodeToTheLengthInTheirHeaders) {
  engine::Log::SetQuiet(true);
  std::vector<std::filesystem::path> files;
  for (const auto& root : engine::DataPaths::FindForProcess().roots)
    if (std::filesystem::is_directory(root / "Sound"))
      for (const auto& e : std::filesystem::directory_iterator(root / "Sound"))
        files.push_back(e.path());
  // Without this floor an empty list would let the loop below pass unchecked.
  ASSERT_GE(files.size(), 20u) << "the build's generated sounds";
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    engine::Runtime rt;
    auto* sys = rt.Add(std::make_unique<engine::AudioSystem>(false));
    if (!sys->deviceOpen()) GTEST_SKIP() << "no audio device, not even the dummy one";
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The opened format may differ from the requested one, so the sizes below use the actual one.
    // The result is how often the device has been opened.
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    // 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame.
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    for (const auto& f : files) {
      SCOPED_TRACE(f.filename().string());
      EXPECT_EQ(f.extension(), ".ogg");
      const engine::AudioClip::Info info = engine::AudioClip::Probe(f);
      ASSERT_TRUE(info.ok);
      EXPECT_EQ(info.frequency, 44100);
      EXPECT_EQ(info.channels, 1);
      // Mix_LoadWAV converts to the device's format, so `alen` counts device bytes: 176400 bytes
      // in 4-byte frames at 44100 Hz are one second.
      Mix_Chunk* chunk = Mix_LoadWAV(f.c_str());
      ASSERT_NE(chunk, nullptr) << Mix_GetError();
      const double decoded = static_cast<double>(chunk->alen) / frameBytes / rate;
      EXPECT_NEAR(info.length, decoded, 0.002);
      Mix_FreeChunk(chunk);
    }
    rt.ClearSystems();
  }
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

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

// Three sources ("Band", "Wind", "Gust") in a scene, clips of 5 s ("Sound/Long") and of 25 s
// ("Sound/Wind", streamed), SDL's audio driver set to `driver`, and an audio system that has
// not opened its device yet.
struct Band {
  explicit Band(const char* driver, engine::MixerSource mixer = &engine::Mixer) {
    engine::Log::SetQuiet(true);
    std::filesystem::create_directories(dir.path() / "Sound");
    std::ofstream(dir.path() / "Sound" / "Long.wav", std::ios::binary) << SilentWav(22050 * 5);
    std::ofstream(dir.path() / "Sound" / "Wind.wav", std::ios::binary) << SilentWav(22050 * 25);
    engine::Resources::SetRoots({dir.path()});
    engine::AudioClip::ClearCache();
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    sys = rt.Add(std::make_unique<engine::AudioSystem>(false, mixer));
    rt.scenes().RegisterBuilder("band", [](engine::Scene& s) {
      for (const char* name : {"Band", "Wind", "Gust"})
        s.CreateObject(name)->AddComponent<engine::AudioSource>();
    });
    rt.scenes().LoadNow("band");
  }
  ~Band() {
    rt.scenes().UnloadActive();
    rt.ClearSystems();
    ::unsetenv("SDL_AUDIODRIVER");
    engine::AudioClip::ClearCache();
    engine::Resources::SetRoots(roots);
  }
  engine::AudioSource& Source(const char* name) {
    return *engine::SceneManager::activeScene().Find(name)->GetComponent<engine::AudioSource>();
  }
  // The source `name` playing `clip`.
  engine::AudioSource& Play(const char* name, const char* clip, bool loop) {
    engine::AudioSource& s = Source(name);
    s.clip = engine::AudioClip::Load(clip);
    s.loop = loop;
    s.Play();
    return s;
  }

  const std::vector<std::filesystem::path> roots = engine::Resources::Roots();
  support::TempDir dir;
  engine::Runtime rt;
  engine::AudioSystem* sys = nullptr;
};

// The mixer path, on SDL's silent dummy device: channels are handed out, grow past the first
// pool and come back when sounds stop. Skipped where no audio device can be opened at all.
TEST(AudioDevice, ChannelsGrowAndComeBack) {
  Band band("dummy");
  band.sys->OpenDevice();
  if (!band.sys->deviceOpen()) GTEST_SKIP() << "no audio device, not even the dummy one";
  const engine::MixerApi& mix = *band.sys->mixer();
  engine::AudioSource* src = &band.Source("Band");
  src->clip = engine::AudioClip::Load("Sound/Long");
  src->Play();
  for (int i = 0; i < 39; ++i) src->PlayOneShot(src->clip);
  EXPECT_GE(mix.AllocateChannels(-1), 40) << "the pool grew past its first size";
  EXPECT_EQ(mix.Playing(-1), 40);
  band.sys->Animate(0.1f);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->oneShotsPlaying(), 39);

  src->Pause();
  EXPECT_EQ(mix.Paused(-1), 40);
  src->UnPause();
  EXPECT_EQ(mix.Paused(-1), 0);

  src->Stop();
  EXPECT_EQ(mix.Playing(-1), 0);
  src->Play();
  EXPECT_EQ(mix.Playing(-1), 1) << "a stopped source's channels are free again";

  // Long ambience streams; a second one at the same time is decoded onto a channel instead.
  engine::AudioSource* wind = &band.Source("Wind");
  engine::AudioSource* gust = &band.Source("Gust");
  wind->clip = gust->clip = engine::AudioClip::Load("Sound/Wind");
  ASSERT_TRUE(wind->clip->streamed());
  wind->loop = true;
  wind->Play();
  EXPECT_EQ(mix.PlayingMusic(), 1);
  EXPECT_EQ(mix.Playing(-1), 1);
  gust->Play();
  EXPECT_EQ(mix.Playing(-1), 2);
  wind->Stop();
  EXPECT_EQ(mix.PlayingMusic(), 0);
}

// The device opens after the first frame: what the first frame started sounds from then on,
// music included, and what it paused stays paused.
TEST(AudioDevice, SoundsStartedBeforeTheDeviceOpensSoundWhenItOpens) {
  Band band("dummy");
  engine::AudioSource& loop = band.Play("Band", "Sound/Long", true);
  loop.PlayOneShot(loop.clip);
  band.Play("Wind", "Sound/Wind", false);
  engine::AudioSource& held = band.Play("Gust", "Sound/Long", false);
  held.Pause();
  band.sys->Animate(0.5f);
  EXPECT_EQ(band.sys->mixer(), nullptr) << "nothing of the mixer before the device opens";

  band.sys->EndFrame();
  EXPECT_FALSE(band.sys->deviceOpen()) << "not before the next frame begins";
  band.sys->BeginFrame();
  if (!band.sys->deviceOpen()) GTEST_SKIP() << "no audio device, not even the dummy one";
  const engine::MixerApi& mix = *band.sys->mixer();
  EXPECT_EQ(mix.PlayingMusic(), 1) << "the streamed clip";
  EXPECT_EQ(mix.Playing(-1), 3) << "the loop, its one-shot and the paused source";
  EXPECT_EQ(mix.Paused(-1), 1);
  band.sys->Animate(0.1f);
  EXPECT_TRUE(loop.isPlaying());
  EXPECT_EQ(loop.oneShotsPlaying(), 1);
  held.UnPause();
  EXPECT_EQ(mix.Paused(-1), 0);
}

// A movie holds the game from the first frame on: the device opens while everything is held,
// and what plays sounds once the hold ends.
TEST(AudioDevice, SoundsStartedUnderAHoldSoundWhenItEnds) {
  Band band("dummy");
  band.Play("Wind", "Sound/Wind", true);
  band.Play("Band", "Sound/Long", true);
  band.rt.suspended = 1;
  band.sys->BeginFrame();
  band.sys->EndFrame();
  band.sys->BeginFrame();
  if (!band.sys->deviceOpen()) GTEST_SKIP() << "no audio device, not even the dummy one";
  const engine::MixerApi& mix = *band.sys->mixer();
  EXPECT_EQ(mix.Paused(-1), 1) << "held";
  EXPECT_EQ(mix.PausedMusic(), 1);
  band.rt.suspended = 0;
  band.sys->BeginFrame();
  EXPECT_EQ(mix.Playing(-1), 1);
  EXPECT_EQ(mix.Paused(-1), 0);
  EXPECT_EQ(mix.PlayingMusic(), 1);
  EXPECT_EQ(mix.PausedMusic(), 0);
}

// Without the mixer library, or with no sound device to open, the game plays on in silence:
// sources keep their clocks and end their clips as they would sounding.
TEST(AudioDevice, RunsSilentWithoutTheMixerLibraryOrADevice) {
  const struct {
    const char* what;
    const char* driver;
    engine::MixerSource mixer;
  } cases[] = {
      {"no mixer library", "dummy", [] { return static_cast<const engine::MixerApi*>(nullptr); }},
      {"no sound device", "no-such-driver", &engine::Mixer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Band band(c.driver, c.mixer);
    band.sys->OpenDevice();
    EXPECT_FALSE(band.sys->deviceOpen());
    EXPECT_EQ(band.sys->mixer(), nullptr);
    engine::AudioSource& src = band.Play("Band", "Sound/Long", false);
    src.PlayOneShot(src.clip);
    band.sys->Animate(4.9f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.oneShotsPlaying(), 1);
    band.sys->Animate(0.2f);
    EXPECT_FALSE(src.isPlaying()) << "the 5 s clip ended on time";
    EXPECT_EQ(src.oneShotsPlaying(), 0);
  }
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
  ASSERT_GE(files.size(), 20u) << "the build's generated sounds";
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    engine::Runtime rt;
    auto* sys = rt.Add(std::make_unique<engine::AudioSystem>(false));
    sys->OpenDevice();
    if (!sys->deviceOpen()) GTEST_SKIP() << "no audio device, not even the dummy one";
    const engine::MixerApi& mix = *sys->mixer();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(mix.QuerySpec(&rate, &format, &channels), 1);
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    for (const auto& f : files) {
      SCOPED_TRACE(f.filename().string());
      EXPECT_EQ(f.extension(), ".ogg");
      const engine::AudioClip::Info info = engine::AudioClip::Probe(f);
      ASSERT_TRUE(info.ok);
      EXPECT_EQ(info.frequency, 44100);
      EXPECT_EQ(info.channels, 1);
      Mix_Chunk* chunk = mix.LoadWAV_RW(SDL_RWFromFile(f.c_str(), "rb"), 1);
      ASSERT_NE(chunk, nullptr) << Mix_GetError();
      const double decoded = static_cast<double>(chunk->alen) / frameBytes / rate;
      EXPECT_NEAR(info.length, decoded, 0.002);
      mix.FreeChunk(chunk);
    }
    rt.ClearSystems();
  }
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

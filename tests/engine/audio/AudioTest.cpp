/*
 * Builds small WAV and Ogg files byte by byte, checks the length and format the probe reads from
 * them, then uses such files to check how an AudioSource keeps time, pauses, fades with distance
 * and copies. The fixture puts its temporary sound folder ahead of the usual resource roots; a
 * test calls Load to build the scene, then steps the harness clock and looks at the source. Roots,
 * clip cache and time scale are shared by the whole process, so they are put back or cleared after
 * use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/io/SceneLoader.h"
#include "support/Harness.h"

using engine::AudioClip;
using engine::AudioSource;
using nlohmann::json;

namespace {

// Lowest byte first, as both RIFF and Ogg store their numbers.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// 44100 is AC44 hex and is written as 44 AC.
void Put16(std::string& s, std::uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}
// Needed for the Ogg granule position, which is 64 bits wide.
void Put64(std::string& s, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// 16-bit PCM of silence; `junk` puts an odd-sized chunk (with its pad byte) before the data.
std::string Wav(int rate, int channels, int frames, bool junk = false) {
  std::string body = "WAVE";
  body += "fmt ";
  Put32(body, 16);
  // Format tag 1 means PCM.
  Put16(body, 1);
  Put16(body, static_cast<std::uint16_t>(channels));
  Put32(body, static_cast<std::uint32_t>(rate));
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400. The next field is the size of
  // one frame, 4 bytes for stereo.
  Put32(body, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(body, static_cast<std::uint16_t>(channels * 2));
  Put16(body, 16);
  if (junk) {
    body += "junk";
    // The size leaves out the pad byte that keeps chunks on even offsets. A reader that skips just
    // 3 bytes would look for "data" one byte too early.
    Put32(body, 3);
    body += std::string("abc") + '\0';
  }
  body += "data";
  Put32(body, static_cast<std::uint32_t>(frames * channels * 2));
  body += std::string(static_cast<std::size_t>(frames * channels * 2), '\0');
  std::string out = "RIFF";
  Put32(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

// One page holding one whole packet. The granule is the sample position reached at the end of the
// page, which is what the length is worked out from.
std::string OggPage(std::uint64_t granule, const std::string& packet) {
  std::string p = "OggS";
  p.push_back(0);
  p.push_back(0);
  Put64(p, granule);
  Put32(p, 1);  // serial
  Put32(p, 0);  // sequence
  Put32(p, 0);  // checksum, not read
  p.push_back(1);
  // The single segment entry is the packet's length, so a packet must stay under 255 bytes; 255
  // would mean that it goes on in another segment.
  p.push_back(static_cast<char>(packet.size()));
  return p + packet;
}

// The identification header and a last page: enough for the header probe.
std::string Ogg(bool opus, int channels, std::uint32_t rate, std::uint64_t lastGranule) {
  std::string head;
  if (opus) {
    head = "OpusHead";
    head.push_back(1);
    head.push_back(static_cast<char>(channels));
    // Pre-skip: samples to leave out of the length. The Opus case below ends at 96312, and (96312
    // - 312) / 48000 = 2 s.
    Put16(head, 312);
    // This is the rate of the original input. Opus granules count at 48 kHz whatever it says, so
    // the probe is expected to report 48000 for a header holding 44100.
    Put32(head, rate);
    Put16(head, 0);
    head.push_back(0);
  } else {
    // Packet type 1 marks the identification header; the zeros after the rate fill the remaining
    // fields.
    head.push_back(1);
    head += "vorbis";
    Put32(head, 0);
    head.push_back(static_cast<char>(channels));
    Put32(head, rate);
    head += std::string(15, '\0');
  }
  // The middle page carries half the final granule, so a probe that stopped there would report 1.5
  // s for the 3 s Vorbis case.
  return OggPage(0, head) + OggPage(lastGranule / 2, std::string(8, 'x')) +
         OggPage(lastGranule, "end!");
}

// Creates missing parent folders. The temporary stream closes at the end of its statement, so the
// file can be read as soon as this returns.
void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A WAV lasts frames over rate, 4000 / 8000 = 0.5 s; a Vorbis file lasts last granule over rate,
// 132300 / 44100 = 3 s. Text under a .wav name must give ok false and zeros.
TEST(AudioClipProbe, LengthComesFromTheHeader) {
  support::TempDir dir;
  const struct {
    const char* name;
    std::string bytes;
    bool ok;
    float length;
    int frequency, channels;
  } cases[] = {
      {"mono.wav", Wav(8000, 1, 4000), true, 0.5f, 8000, 1},
      {"stereo.wav", Wav(44100, 2, 88200), true, 2, 44100, 2},
      {"padded.wav", Wav(8000, 1, 2000, true), true, 0.25f, 8000, 1},
      {"vorbis.ogg", Ogg(false, 2, 44100, 44100 * 3), true, 3, 44100, 2},
      {"opus.ogg", Ogg(true, 1, 44100, 48000 * 2 + 312), true, 2, 48000, 1},
      {"text.wav", "this is not a sound file at all", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    WriteFile(dir.path() / c.name, c.bytes);
    const AudioClip::Info info = AudioClip::Probe(dir.path() / c.name);
    EXPECT_EQ(info.ok, c.ok) << c.name;
    EXPECT_NEAR(info.length, c.length, 1e-5) << c.name;
    EXPECT_EQ(info.frequency, c.frequency) << c.name;
    EXPECT_EQ(info.channels, c.channels) << c.name;
  }
}

// A headless game with sounds of known length in an asset folder of its own.
class AudioSources : public ::testing::Test {
 protected:
  // The usual roots stay in the list behind the temporary folder. The cache is cleared after the
  // switch so that no clip loaded under the old roots is reused.
  void SetUp() override {
    WriteFile(sounds.path() / "Sound" / "Shot.wav", Wav(8000, 1, 4000));         // 0.5 s
    WriteFile(sounds.path() / "Sound" / "Click.ogg", Ogg(false, 1, 8000, 800));  // 0.1 s
    roots = engine::Resources::Roots();
    std::vector<std::filesystem::path> withSounds{sounds.path()};
    withSounds.insert(withSounds.end(), roots.begin(), roots.end());
    engine::Resources::SetRoots(withSounds);
    AudioClip::ClearCache();
  }
  void TearDown() override {
    engine::Resources::SetRoots(roots);
    AudioClip::ClearCache();
  }
  // Merges the given fields into a bare AudioSource on "Gun". The tagged camera, at the origin by
  // default, is the point distances are measured from. Must run before Gun() is used.
  void Load(json sourceFields, json cameraAt = {0, 0, 0}) {
    json source = {{"type", "AudioSource"}};
    source.update(sourceFields);
    const json doc = {
        {"objects",
         {{{"name", "Camera"}, {"tag", "MainCamera"}, {"transform", {{"position", cameraAt}}}},
          {{"name", "Gun"}, {"components", {source}}}}}};
    h.BuildScene("audio",
                 [&](engine::Scene& s) { engine::SceneLoader::LoadJson(doc, "audio", s); });
  }
  AudioSource& Gun() { return h.Get<AudioSource>("Gun"); }

  // Declared before `h`, so the harness and its scene are destroyed before the folder is.
  support::TempDir sounds;
  std::vector<std::filesystem::path> roots;
  support::Harness h;
};

TEST_F(AudioSources, PlayRunsForTheClipsLengthInScaledTime) {
  Load({{"clip", "Sound/Shot"}, {"volume", 0.6}});
  EXPECT_FLOAT_EQ(Gun().volume, 0.6f);
  ASSERT_TRUE(Gun().clip);
  EXPECT_FLOAT_EQ(Gun().clip->length(), 0.5f);
  EXPECT_FALSE(Gun().isPlaying()) << "playOnAwake is off unless asked";

  Gun().Play();
  h.StepSeconds(0.4);
  EXPECT_TRUE(Gun().isPlaying());
  EXPECT_NEAR(Gun().time(), 0.4f, 1e-4);
  h.StepSeconds(0.2);
  EXPECT_FALSE(Gun().isPlaying()) << "the clip ran out";
  // Running out rewinds the clip as Stop does.
  EXPECT_EQ(Gun().time(), 0);

  engine::Time::SetTimeScale(0.5f);
  Gun().Play();
  h.StepSeconds(0.9);
  EXPECT_TRUE(Gun().isPlaying()) << "half speed: 0.45 s of the clip so far";
  h.StepSeconds(0.2);
  EXPECT_FALSE(Gun().isPlaying());
  // The scale is global, and the looping check below counts on full speed.
  engine::Time::SetTimeScale(1);

  Gun().loop = true;
  Gun().Play();
  h.StepSeconds(1.2);
  EXPECT_TRUE(Gun().isPlaying()) << "a looping clip goes round";
  // 1.2 s is two rounds of 0.5 s and 0.2 s of the third.
  EXPECT_NEAR(Gun().time(), 0.2f, 1e-3);
}

TEST_F(AudioSources, PauseHoldsUnPauseResumesStopRewinds) {
  Load({{"clip", "Sound/Shot"}});
  Gun().Play();
  h.StepSeconds(0.1);
  Gun().Pause();
  // Twice the clip's length, so a source that kept running would have ended.
  h.StepSeconds(1);
  EXPECT_FALSE(Gun().isPlaying());
  EXPECT_TRUE(Gun().isPaused());
  EXPECT_NEAR(Gun().time(), 0.1f, 1e-4);
  Gun().UnPause();
  h.StepSeconds(0.2);
  EXPECT_TRUE(Gun().isPlaying());
  // 0.1 s before the pause and 0.2 s after it; the paused second does not count.
  EXPECT_NEAR(Gun().time(), 0.3f, 1e-4);
  Gun().Stop();
  EXPECT_FALSE(Gun().isPlaying());
  EXPECT_EQ(Gun().time(), 0);

  // The same through the operations a scene file can bind.
  EXPECT_TRUE(Gun().Call("Play"));
  h.Step();
  EXPECT_TRUE(Gun().isPlaying());
  h.Object("Gun").SetActive(false);
  EXPECT_FALSE(Gun().isPlaying()) << "a source on a hidden object falls silent";
}

TEST_F(AudioSources, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
  Load({{"clip", "Sound/Shot"}});
  const auto click = AudioClip::Load("Sound/Click");
  EXPECT_NEAR(click->length(), 0.1f, 1e-5);
  Gun().Play();
  Gun().PlayOneShot(click, 0.5f);
  Gun().PlayOneShot(click);
  EXPECT_EQ(Gun().oneShotsPlaying(), 2);
  // Past the end of the 0.1 s click but well inside the 0.5 s clip.
  h.StepSeconds(0.15);
  EXPECT_EQ(Gun().oneShotsPlaying(), 0);
  EXPECT_TRUE(Gun().isPlaying()) << "one-shots leave the clip alone";
  EXPECT_NEAR(Gun().time(), 0.15f, 1e-4);
}

TEST_F(AudioSources, EverythingHoldsWhileUnfocusedOrSuspended) {
  Load({{"clip", "Sound/Shot"}});
  Gun().Play();
  // Six steps of a sixtieth make 0.1 s. The 30 steps below would use up the whole clip if time
  // still ran.
  h.Step(6);
  const float before = Gun().time();
  h.runtime().focused = false;
  h.Step(30);
  EXPECT_FLOAT_EQ(Gun().time(), before);
  // Focus returns first, so that the suspension is tested alone.
  h.runtime().focused = true;
  h.runtime().suspended = 1;
  h.Step(30);
  EXPECT_FLOAT_EQ(Gun().time(), before);
  h.runtime().suspended = 0;
  h.Step(6);
  EXPECT_NEAR(Gun().time(), before + 0.1f, 1e-4);
}

// Full volume up to 1, silence from 501: at 401 it is 1 - 400 / 500 = 0.2. The blend mixes this
// with 1, so half blend at 251 gives (1 + 0.5) / 2 = 0.75, and blend 0 ignores distance.
TEST_F(AudioSources, RollOffIsLinearBetweenMinAndMaxDistance) {
  Load({{"clip", "Sound/Shot"}, {"minDistance", 1}, {"maxDistance", 501}, {"volume", 0.8}});
  const struct {
    float blend, distance, rollOff;
  } cases[] = {
      {1, 0.5f, 1}, {1, 1, 1},   {1, 251, 0.5f},     {1, 401, 0.2f},
      {1, 501, 0},  {1, 900, 0}, {0.5f, 251, 0.75f}, {0, 900, 1},
  };
  for (const auto& c : cases) {
    Gun().spatialBlend = c.blend;
    h.Object("Gun").transform().SetPosition({0, 0, c.distance});
    EXPECT_NEAR(Gun().RollOff(), c.rollOff, 1e-5) << "blend " << c.blend << " at " << c.distance;
    EXPECT_NEAR(Gun().EffectiveVolume(), 0.8f * c.rollOff, 1e-5);
  }
  // The last case left roll-off at 1, so the zero can come from mute alone.
  Gun().mute = true;
  EXPECT_EQ(Gun().EffectiveVolume(), 0);
}

TEST_F(AudioSources, MissingSoundIsOneLineAndSilence) {
  engine::Log::StartCapture();
  // Loaded inside the capture with playOnAwake on: the failed load and the attempt to play must
  // share one log line.
  Load({{"clip", "Sound/Nope"}, {"playOnAwake", true}});
  const std::string log = engine::Log::StopCapture();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("Sound/Nope"), std::string::npos) << log;
  EXPECT_FALSE(Gun().isPlaying());
  Gun().Play();
  h.Step();
  EXPECT_FALSE(Gun().isPlaying());
}

TEST_F(AudioSources, PlayOnAwakeAndCopiesStartSilent) {
  Load({{"clip", "Sound/Shot"}, {"playOnAwake", true}, {"volume", 0.3}});
  EXPECT_TRUE(Gun().isPlaying());
  h.Step(3);
  // The copy takes over this field. With it off, a playing copy could only have inherited the
  // original's playback.
  Gun().playOnAwake = false;
  engine::GameObject* copy = h.scene().Instantiate(h.Object("Gun"));
  auto* src = copy->GetComponent<AudioSource>();
  EXPECT_FALSE(src->isPlaying()) << "the copy shares no voice with the original";
  EXPECT_EQ(src->time(), 0);
  EXPECT_EQ(src->clip, Gun().clip);
  EXPECT_FLOAT_EQ(src->volume, 0.3f);
  EXPECT_TRUE(Gun().isPlaying());
}

}  // namespace

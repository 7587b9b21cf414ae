#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/FieldTraits.h"

struct Mix_Chunk;

namespace engine {
struct MixerApi;

// A sound by resource path: "Sound/Gun Loading1" reads Sound/Gun Loading1.wav or .ogg from the
// asset folders. The length comes from the file's header, so it is known with or without a
// sound device; the samples are decoded only when a device plays it. Long clips (ambience) are
// streamed from the file instead of decoded whole.
class AudioClip {
 public:
  // Cached per path for the life of the process. A missing or unreadable file gives one log
  // line and a silent clip of length 0.
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // Forgets the cache (tests); clips still held elsewhere stay valid.
  static void ClearCache();

  // Clips at least this long are streamed.
  static constexpr float kStreamSeconds = 20;

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  float length() const { return length_; }  // seconds
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  bool missing() const { return missing_; }
  bool streamed() const { return length_ >= kStreamSeconds; }

  // What a file's header says, without decoding it. Reads RIFF WAVE (PCM and others with a
  // "fact" chunk) and Ogg (Vorbis, Opus). `ok` is false for anything else.
  struct Info {
    bool ok = false;
    float length = 0;
    int frequency = 0;
    int channels = 0;
  };
  static Info Probe(const std::filesystem::path& file);

  // The audio system's side, with a device open: decoded (converted to the device's format) on
  // first use; null when the decoder refuses the file (one log line).
  Mix_Chunk* chunk(const MixerApi& mixer);
  void* music(const MixerApi& mixer);  // a Mix_Music stream
  // Frees every decoded chunk and stream; called before the device closes.
  static void ReleaseDeviceData();

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  AudioClip() = default;
  ~AudioClip();

 private:
  void Release();
  std::string name_;
  std::filesystem::path file_;
  float length_ = 0;
  int frequency_ = 0, channels_ = 0;
  bool missing_ = true;
  const MixerApi* decodedBy_ = nullptr;  // the mixer that holds chunk_ and music_
  Mix_Chunk* chunk_ = nullptr;
  void* music_ = nullptr;
  bool decodeFailed_ = false;
};

// In files: "clip": "Sound/Button Click2", or null.
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
  static constexpr bool kHasRefs = false;
  static void Parse(std::shared_ptr<AudioClip>& out, const nlohmann::json& v, FieldContext& ctx) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    if (!v.is_string()) ctx.Fail("expected a sound path, got " + v.dump());
    out = AudioClip::Load(ctx.Resource(v.get<std::string>()));
  }
};

}  // namespace engine

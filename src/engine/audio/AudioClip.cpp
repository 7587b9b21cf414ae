/*
 * Finds sound files, reads their length and format from the headers alone, and decodes them only
 * when a mixer first asks. Load resolves a path, probes the file and caches the clip; chunk and
 * music later decode or open it through the given MixerApi and keep the result. A clip that is
 * missing or cannot be decoded yields null from both, which callers play as silence. The clip
 * remembers which mixer made its data, because Release must free it through the same one, so that
 * mixer has to outlive the data.
 */
#include "audio/AudioClip.h"

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

#include "audio/Mixer.h"
#include "core/Log.h"
#include "io/Resources.h"

namespace engine {
namespace {

// Built on first use. The transparent comparison lets Load search by string_view without making a
// string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
  return cache;
}

// WAV and Ogg store their numbers with the low byte first; putting them together byte by byte
// works at any alignment and on any host.
std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::int64_t I64(const unsigned char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return static_cast<std::int64_t>(v);
}

std::vector<unsigned char> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
}

AudioClip::Info ProbeWav(const std::vector<unsigned char>& d) {
  AudioClip::Info info;
  std::uint32_t dataBytes = 0, factFrames = 0;
  std::uint16_t blockAlign = 0;
  bool haveFmt = false, haveData = false;
  // Starts after the 12 bytes of "RIFF", size and "WAVE". Chunks may come in any order and unknown
  // ones are stepped over, so nothing is computed until the walk ends.
  for (std::size_t at = 12; at + 8 <= d.size();) {
    const std::uint32_t size = U32(&d[at + 4]);
    const unsigned char* body = &d[at + 8];
    const std::size_t avail = d.size() - (at + 8);
    if (std::memcmp(&d[at], "fmt ", 4) == 0 && avail >= 16) {
      info.channels = U16(body + 2);
      info.frequency = static_cast<int>(U32(body + 4));
      blockAlign = U16(body + 12);
      haveFmt = true;
    } else if (std::memcmp(&d[at], "fact", 4) == 0 && avail >= 4) {
      factFrames = U32(body);
    } else if (std::memcmp(&d[at], "data", 4) == 0) {
      // A writer that streamed the file may leave the size open; the rest of the file is data.
      dataBytes = static_cast<std::uint32_t>(std::min<std::size_t>(size, avail));
      haveData = true;
    }
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFmt || !haveData || info.frequency <= 0 || blockAlign == 0) return {};
  // In a compressed WAV a block holds many frames, so the frame count of a "fact" chunk wins when
  // there is one. Without it, 176400 data bytes in blocks of 4 are 44100 frames, which is 1 s at
  // 44100 Hz.
  const double frames = factFrames ? factFrames : static_cast<double>(dataBytes / blockAlign);
  info.length = static_cast<float>(frames / info.frequency);
  info.ok = true;
  return info;
}

AudioClip::Info ProbeOgg(const std::vector<unsigned char>& d) {
  AudioClip::Info info;
  if (d.size() < 28 + 19) return {};
  const std::size_t segments = d[26];
  // The page header is 27 bytes followed by a table of one byte per segment, whose count is in
  // byte 26. With one segment the first packet starts at 28. The 19 bytes checked next cover every
  // field read from it below.
  const std::size_t packet = 27 + segments;
  if (packet + 19 > d.size()) return {};
  double rate = 0;
  std::int64_t preSkip = 0;
  if (d[packet] == 1 && std::memcmp(&d[packet + 1], "vorbis", 6) == 0) {
    info.channels = d[packet + 11];
    rate = U32(&d[packet + 12]);
  } else if (std::memcmp(&d[packet], "OpusHead", 8) == 0) {
    info.channels = d[packet + 9];
    preSkip = U16(&d[packet + 10]);
    rate = 48000;  // Opus positions always count 48 kHz samples
  } else {
    return {};
  }
  if (rate <= 0) return {};
  // The last page's granule position is the stream's length in samples. A page header has
  // version 0 and the first page's serial number, which tells it from "OggS" in packet data.
  std::int64_t granule = -1;
  // Searches backwards, so the first match is the last page, and starts 27 bytes before the end,
  // so a whole header always fits.
  for (std::size_t at = d.size() - 27; at > 0; --at) {
    if (std::memcmp(&d[at], "OggS", 4) == 0 && d[at + 4] == 0 &&
        std::memcmp(&d[at + 14], &d[14], 4) == 0) {
      granule = I64(&d[at + 6]);
      break;
    }
  }
  // No later page was found, or its position is -1, which Ogg uses for a page on which no packet
  // ends.
  if (granule < 0) return {};
  info.frequency = static_cast<int>(rate);
  // Opus counts priming samples that are not played. A last position of 96312 with a pre-skip of
  // 312 leaves 96000 samples, 2 s at 48 kHz.
  info.length =
      static_cast<float>(static_cast<double>(std::max<std::int64_t>(0, granule - preSkip)) / rate);
  info.ok = true;
  return info;
}

}  // namespace

AudioClip::Info AudioClip::Probe(const std::filesystem::path& file) {
  const std::vector<unsigned char> d = ReadAll(file);
  if (d.size() >= 12 && std::memcmp(d.data(), "RIFF", 4) == 0 && std::memcmp(&d[8], "WAVE", 4) == 0)
    return ProbeWav(d);
  if (d.size() >= 4 && std::memcmp(d.data(), "OggS", 4) == 0) return ProbeOgg(d);
  return {};
}

// Never returns null. Clips that failed are cached as well, so a bad path is searched for and
// logged once, not at each request.
std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::string(path);
  if (const auto file = Resources::Resolve(path, {".wav", ".ogg"})) {
    const Info info = Probe(*file);
    if (info.ok) {
      clip->file_ = *file;
      clip->length_ = info.length;
      clip->frequency_ = info.frequency;
      clip->channels_ = info.channels;
      clip->missing_ = false;
    } else {
      Log::Write("sound \"", path, "\": ", file->string(),
                 " is not a WAV or Ogg file; playing silence");
    }
  } else {
    Log::Write("sound \"", path, "\": not found in the assets; playing silence");
  }
  cache.emplace(std::string(path), clip);
  return clip;
}

// Drops only the cache's own references: a clip still held elsewhere lives on, and the next Load
// of its path makes a new one.
void AudioClip::ClearCache() {
  Cache().clear();
}

AudioClip::~AudioClip() {
  Release();
}

void AudioClip::Release() {
  if (chunk_) decodedBy_->FreeChunk(chunk_);
  if (music_) decodedBy_->FreeMusic(static_cast<Mix_Music*>(music_));
  // Cleared so that a second Release frees nothing twice and a later chunk or music call can
  // decode again.
  chunk_ = nullptr;
  music_ = nullptr;
}

// The clip keeps ownership of the chunk. A failure is remembered, so the file is not opened and
// logged again on every play.
Mix_Chunk* AudioClip::chunk(const MixerApi& mixer) {
  if (chunk_ || missing_ || decodeFailed_) return chunk_;
  decodedBy_ = &mixer;
  // The 1 hands the opened file over to the mixer, which closes it.
  chunk_ = mixer.LoadWAV_RW(SDL_RWFromFile(file_.c_str(), "rb"), 1);
  if (!chunk_) {
    decodeFailed_ = true;
    Log::Write("sound \"", name_, "\": ", file_.string(), " cannot be decoded (", Mix_GetError(),
               "); playing silence");
  }
  return chunk_;
}

void* AudioClip::music(const MixerApi& mixer) {
  if (music_ || missing_ || decodeFailed_) return music_;
  decodedBy_ = &mixer;
  music_ = mixer.LoadMUS(file_.c_str());
  if (!music_) {
    decodeFailed_ = true;
    Log::Write("sound \"", name_, "\": ", file_.string(), " cannot be streamed (", Mix_GetError(),
               "); playing silence");
  }
  return music_;
}

// Clips stay in the cache with their name, file and length; only the mixer's data goes, and it is
// made anew at the next request. Call it while the mixer that decoded them can still free.
void AudioClip::ReleaseDeviceData() {
  for (auto& [name, clip] : Cache()) clip->Release();
}

}  // namespace engine

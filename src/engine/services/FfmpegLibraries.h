#pragma once

namespace engine {

// Closes FFmpeg's libraries (opened by the first call into them) once no movie needs them: they
// and what they pull in are megabytes the rest of the run has no use for. The next call into
// them opens them again.
void ReleaseFfmpegLibraries();

// Whether ReleaseFfmpegLibraries unloads them. Not under the address sanitizer: FFmpeg keeps a
// few allocations of its own for the life of the process in its globals, and once those are
// unmapped the leak check takes them for leaks it cannot even name.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kFfmpegUnloads = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kFfmpegUnloads = false;
#else
inline constexpr bool kFfmpegUnloads = true;
#endif
#else
inline constexpr bool kFfmpegUnloads = true;
#endif

}  // namespace engine

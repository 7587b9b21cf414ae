#pragma once

namespace engine {

// Closes FFmpeg's libraries (opened by the first call into them) once no movie needs them: they
// and what they pull in are megabytes the rest of the run has no use for. The next call into
// them opens them again.
void ReleaseFfmpegLibraries();

}  // namespace engine

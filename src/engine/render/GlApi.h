#pragma once
// The OpenGL dialect of the platform, in one place: desktop OpenGL 3.3 core through libepoxy, or
// OpenGL ES 3.0 (WebGL2) in the browser. The renderer is written against the common subset; what
// differs is the shaders' preamble, the context asked for and the few calls ES lacks.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kEs = true;
// highp: positions in the world's metres and fog distances need more than mediump's 10 bits.
inline constexpr const char* kShaderPreamble =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
inline constexpr int kContextMajor = 3, kContextMinor = 0;
inline constexpr const char* kContextName = "OpenGL ES 3.0 (WebGL2)";
#else
inline constexpr bool kEs = false;
inline constexpr const char* kShaderPreamble = "#version 330 core\n";
inline constexpr int kContextMajor = 3, kContextMinor = 3;
inline constexpr const char* kContextName = "OpenGL 3.3 core";
#endif

// True when the current context offers at least the version above.
inline bool ContextSufficient() {
#ifdef __EMSCRIPTEN__
  return true;  // the browser gave a WebGL2 context or none at all
#else
  return epoxy_gl_version() >= kContextMajor * 10 + kContextMinor;
#endif
}

// Several index ranges of the bound arrays in one call; ES 3.0 has no multi-draw, so there it is
// one draw per range.
inline void MultiDrawElements(GLenum mode, const GLsizei* counts, GLenum type,
                              const void* const* offsets, GLsizei n) {
#ifdef __EMSCRIPTEN__
  for (GLsizei i = 0; i < n; ++i) glDrawElements(mode, counts[i], type, offsets[i]);
#else
  glMultiDrawElements(mode, counts, type, offsets, n);
#endif
}

}  // namespace engine::gl

#include "render/GlDevice.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "core/Log.h"
#include "render/GlApi.h"
#include "render/Texture.h"

namespace engine {
namespace {

// Lighting and fog are worked out per vertex: our shapes are small and flat-shaded enough
// that it does not show, and a software rasteriser spends its time per pixel, much of it on
// each value carried from the vertices to the pixels. So the light is folded into the colour
// here, and the solid pipeline gets its final colour (fog and all) as its only value.
const char* kMainVertex = R"(layout(location = 0) in vec3 aPosition;
#ifdef GLYPHS
layout(location = 1) in uvec3 aGlyph;  // the glyph and its effect, packed (GlyphAtlas.cpp)
flat out vec4 vRect;
flat out vec4 vGlyph;
flat out vec4 vEffect;
#else
layout(location = 1) in vec3 aNormal;
#endif
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUV;
uniform mat4 uViewProjection;
uniform bool uLit;
uniform bool uFog;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogParams;
out vec4 vColor;
#ifdef SOLID
uniform vec3 uFogColor;
#else
out vec2 vUV;
out float vFog;
#endif
void main() {
#ifdef SOLID
  float vFog;
#endif
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
#ifndef SOLID
  vUV = aUV * iUV.xy + iUV.zw;
#endif
  vColor = aColor * iColor;
  vec3 vLight = vec3(1.0);
#ifdef GLYPHS
  uint w0 = aGlyph.x, w1 = aGlyph.y, w2 = aGlyph.z;
  vec2 corner = vec2(float(w0 & 1023u), float((w0 >> 10) & 4095u));
  vRect = vec4(corner, corner + vec2(float(w1 & 511u), float((w1 >> 9) & 511u)));
  // Reach in atlas pixels, outline, shadow, and which of the two passes this is.
  vGlyph = vec4(float(w0 >> 22) / 40.0, float((w1 >> 18) & 1u), float((w1 >> 19) & 1u),
                float(gl_InstanceID));
  vEffect = vec4(float(w2 & 255u), float((w2 >> 8) & 255u), float((w2 >> 16) & 255u),
                 float((w1 >> 20) & 255u)) / 255.0;
#else
  if (uLit) {
    // Normals stay perpendicular under non-uniform scale (a squashed sphere for a deer's
    // body): for model = R S the inverse transpose R S^-1 equals model S^-2, and S^2 is the
    // squared length of each column. Cheaper than inverting per vertex.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-12))));
    float sun = max(dot(n, -uLightDirection), 0.0);
    // Sky light from above is a little stronger than light bounced from the ground.
    vLight = uAmbient * (0.8 + 0.2 * n.y) + uLightColor * sun;
  }
#endif
  vFog = 1.0;
  if (uFog && uFogMode != 0) {
    float d = length(world.xyz - uCameraPosition);
    if (uFogMode == 1) vFog = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) vFog = exp(-uFogParams.z * d);
    else { float k = uFogParams.z * d; vFog = exp(-k * k); }
  }
  gl_Position = uViewProjection * world;
  vColor.rgb *= vLight;
#ifdef SOLID
  // The solid pipeline has no discard: a fully transparent instance is left out here instead
  // (outside the view volume), as the main pipeline's discard would leave out its pixels.
  if (vColor.a < 0.002) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
  vColor.rgb = mix(uFogColor, vColor.rgb, vFog);
#endif
}
)";

// Untextured opaque surfaces (the ground, the sky, trees, rocks: most pixels) have a pipeline
// of their own without discard, so that the rasteriser tests depth before shading and hidden
// pixels (the sky behind the hills) cost next to nothing.
const char* kSolidFragment = R"(in vec4 vColor;
out vec4 oColor;
void main() {
  oColor = vec4(vColor.rgb, 1.0);
}
)";

const char* kMainFragment = R"(in vec2 vUV;
in vec4 vColor;
in float vFog;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform bool uCoverage;  // a one-channel texture: white, its red channel the alpha
uniform float uAlphaClip;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
  vec4 c = vColor;
  if (uTextured) {
    vec4 tex = texture(uTexture, vUV);
    if (uCoverage) tex = vec4(1.0, 1.0, 1.0, tex.r);
    if (tex.a < uAlphaClip) discard;
    c *= tex;
  }
  if (c.a < 0.002) discard;
  // Only opaque draws clip: one covers its pixel, which a camera's layer needs to know.
  if (uAlphaClip > 0.0) c.a = 1.0;
  c.rgb = mix(uFogColor, c.rgb, vFog);
  oColor = c;
}
)";

// A camera's layer put on the screen: the layer covers the viewport pixel for pixel and holds
// premultiplied colour (blending does the rest).
const char* kLayerVertex = R"(layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
const char* kLayerFragment = R"(uniform sampler2D uLayer;
uniform ivec2 uOrigin;
out vec4 oColor;
void main() { oColor = texelFetch(uLayer, ivec2(gl_FragCoord.xy) - uOrigin, 0); }
)";

// An outlined or shadowed text's glyph, one quad grown by the effect's reach, drawn twice: first
// the effect (the glyph's coverage `reach` away in eight directions for the outline, right and
// down for the shadow, composed as if each were a copy of the glyph blended in turn), then the
// letter alone, so that no glyph's effect covers a neighbour's letter. Coverage is read only
// inside the glyph's own place in the atlas, as a copy of its quad would.
const char* kGlyphFragment = R"(in vec2 vUV;
in vec4 vColor;
in float vFog;
flat in vec4 vRect;
flat in vec4 vGlyph;
flat in vec4 vEffect;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 oColor;
vec2 atlasSize, uvDx, uvDy;
float Coverage(vec2 texel) {
  if (any(lessThan(texel, vRect.xy)) || any(greaterThan(texel, vRect.zw))) return 0.0;
  return textureGrad(uTexture, texel / atlasSize, uvDx, uvDy).r;
}
void main() {
  atlasSize = vec2(textureSize(uTexture, 0));
  uvDx = dFdx(vUV);
  uvDy = dFdy(vUV);
  vec2 at = vUV * atlasSize;
  vec4 c;
  if (vGlyph.w > 0.5) {
    c = vec4(vColor.rgb, vColor.a * Coverage(at));
  } else {
    float r = vGlyph.x, d = 0.7 * vGlyph.x;
    float clear = 1.0;  // how much of what lies beneath still shows through the copies
    if (vGlyph.z > 0.5) clear *= 1.0 - vEffect.a * Coverage(at - vec2(r, -r));
    if (vGlyph.y > 0.5) {
      clear *= (1.0 - vEffect.a * Coverage(at - vec2(r, 0.0))) *
               (1.0 - vEffect.a * Coverage(at + vec2(r, 0.0))) *
               (1.0 - vEffect.a * Coverage(at - vec2(0.0, r))) *
               (1.0 - vEffect.a * Coverage(at + vec2(0.0, r)));
      clear *= (1.0 - vEffect.a * Coverage(at - vec2(d, d))) *
               (1.0 - vEffect.a * Coverage(at + vec2(d, d))) *
               (1.0 - vEffect.a * Coverage(at - vec2(d, -d))) *
               (1.0 - vEffect.a * Coverage(at + vec2(d, -d)));
    }
    c = vec4(vEffect.rgb, 1.0 - clear);
  }
  if (c.a < 0.002) discard;
  c.rgb = mix(uFogColor, c.rgb, vFog);
  oColor = c;
}
)";

// Every shader starts with the platform's preamble (version and precision), then `prefix`.
GLuint Compile(GLenum type, const char* source, std::string& error, const char* prefix = "") {
  const GLuint s = glCreateShader(type);
  const char* parts[3] = {gl::kShaderPreamble, prefix, source};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Returns 0 with the reason in `error` when a stage or the link fails, and leaves no GL objects
// behind in that case.
GLuint Link(const char* vs, const char* vsPrefix, const char* fs, std::string& error) {
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, error, vsPrefix);
  if (!v) return 0;
  const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // An attached shader is only marked here; GL frees it when the program that holds it is deleted,
  // so the destructor need not know about shaders.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Halves the image level by level (a 2 x 2 box) and uploads each; returns the last level made.
// Done here rather than by the driver: a software driver builds a pipeline for its own blits.
int UploadMips(const Texture& t) {
  int w = t.width(), h = t.height(), level = 0;
  const int n = t.channels();
  const GLenum format = n == 1 ? GL_RED : GL_RGBA;
  const GLint internal = n == 1 ? GL_R8 : GL_RGBA8;
  // The first level halves the texture's own pixels (no copy of them: a big overlay would
  // double its memory while it uploads); later ones the level before.
  std::vector<std::uint8_t> own, dst;
  const std::uint8_t* from = t.pixels().data();
  while ((w > 1 || h > 1) && level < t.mipLevels) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    dst.assign(
        static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * static_cast<std::size_t>(n),
        0);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x) {
        const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int c = 0; c < n; ++c) {
          const auto at = [&](int xx, int yy) {
            return from[static_cast<std::size_t>((yy * w + xx) * n + c)];
          };
          dst[static_cast<std::size_t>((y * nw + x) * n + c)] = static_cast<std::uint8_t>(
              (at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
        }
      }
    ++level;
    glTexImage2D(GL_TEXTURE_2D, level, internal, nw, nh, 0, format, GL_UNSIGNED_BYTE, dst.data());
    own.swap(dst);
    from = own.data();
    w = nw;
    h = nh;
  }
  return level;
}

// Records locations 0 to 3 in the vertex array bound now, reading from the buffer bound to
// GL_ARRAY_BUFFER now; callers bind both first. The locations must match the layout lines of
// kMainVertex.
void VertexAttributes() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  // Normalised bytes: 255 reaches the shader as 1.0 and 128 as about 0.5.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// OpenGL 3.3 has no draw call with a base instance, so a draw that begins at instance `first`
// moves the attribute pointers instead: first = 3 starts them 3 * sizeof(InstanceData) bytes in.
// The matrix takes locations 4 to 7, one column each. The caller binds the vertex array and the
// instance buffer and enables the locations.
void InstanceAttributes(std::size_t first) {
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  const std::size_t base = first * sizeof(InstanceData);
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(static_cast<GLuint>(4 + i), 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, model) +
                                                  sizeof(Vec4) * static_cast<std::size_t>(i)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(InstanceData, uvTransform)));
}
// Plain colour (most of the world) skips the texture fetch altogether.
bool Textured(const Texture* texture) {
  // Compared by identity: null and the shared white texture count as plain, while another texture
  // that happens to be white is still fetched.
  return texture && texture != Texture::White().get();
}
}  // namespace

struct GlDevice::State {
  enum { kMain, kSolid, kGlyphs };
  struct Program {
    GLuint id = 0;
    struct {
      GLint viewProjection, texture, lit, fog, alphaClip, cameraPosition, lightDirection,
          lightColor, ambient, fogColor, fogMode, fogParams, textured, coverage;
    } u{};
    bool textured = false, coverage = false;
    bool built = false;      // compiled (or tried and failed: id stays 0)
    std::uint64_t view = 0;  // the view uniforms it holds, by `viewSerial`
  };
  Program programs[3];
  // The camera's uniforms as last set; programs take them when next used, so that one built
  // late, or idle while the view changed, draws with the current view.
  ViewUniforms view;
  std::uint64_t viewSerial = 1;
  int active = kMain;
  Program& program() { return programs[active]; }
  GLuint instanceBuffer = 0, identityInstance = 0, dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0,
         glyphVao = 0;
  std::size_t instanceCapacity = 0, dynamicVertexCapacity = 0, dynamicIndexCapacity = 0;
  // How each texture samples now: its wrap, whether its mip levels are made and used.
  struct Sampling {
    bool repeat = false, mipsMade = false, mipsUsed = false;
  };
  std::unordered_map<GLuint, Sampling> sampling;
  Rect2 viewport{0, 0, 0, 0};
  // Cameras' layers by their id: where on the screen, a colour texture and its framebuffer, a
  // depth buffer while one is drawn, if the camera's draws need one.
  struct Layer {
    GLint x = 0, y = 0;
    GLsizei w = 0, h = 0;
    GLuint framebuffer = 0, color = 0, depth = 0;
    // The parts of it that hold something, as triangles in the layer's clip space: only they
    // are put on the screen (a menu's controls leave most of it clear).
    GLuint parts = 0;
    GLsizei partVertices = 0;
  };
  std::unordered_map<std::uint32_t, Layer> layers;
  std::uint32_t drawing = 0;              // the layer being drawn
  GLint originX = 0, originY = 0;         // the corner of the layer being drawn, else 0
  GLuint layerProgram = 0, layerVao = 0;  // made when the first layer is shown
  GLint layerOrigin = -1;
  std::uint32_t context = 0;
  bool haveState = false;
  DrawState current;
};

std::unique_ptr<GlDevice> GlDevice::Create() {
  std::unique_ptr<GlDevice> d(new GlDevice());
  // When Init fails part way, the destructor deletes what was made so far.
  if (!d->Init()) return nullptr;
  return d;
}

bool GlDevice::Build(int program) {
  State::Program& prog = s_->programs[program];
  if (prog.built) return prog.id != 0;
  prog.built = true;
  const char* const kSources[3][2] = {{"", kMainFragment},
                                      {"#define SOLID\n", kSolidFragment},
                                      {"#define GLYPHS\n", kGlyphFragment}};
  static constexpr const char* kNames[3] = {"main", "solid", "glyph"};
  std::string error;
  prog.id = Link(kMainVertex, kSources[program][0], kSources[program][1], error);
  if (!prog.id) {
    Log::Write("renderer: the ", kNames[program], " shader does not build: ", error);
    return false;
  }
  const GLuint p = prog.id;
  prog.u = {glGetUniformLocation(p, "uViewProjection"),
            glGetUniformLocation(p, "uTexture"),
            glGetUniformLocation(p, "uLit"),
            glGetUniformLocation(p, "uFog"),
            glGetUniformLocation(p, "uAlphaClip"),
            glGetUniformLocation(p, "uCameraPosition"),
            glGetUniformLocation(p, "uLightDirection"),
            glGetUniformLocation(p, "uLightColor"),
            glGetUniformLocation(p, "uAmbient"),
            glGetUniformLocation(p, "uFogColor"),
            glGetUniformLocation(p, "uFogMode"),
            glGetUniformLocation(p, "uFogParams"),
            glGetUniformLocation(p, "uTextured"),
            glGetUniformLocation(p, "uCoverage")};
  glUseProgram(p);
  glUniform1i(prog.u.texture, 0);
  glUniform1i(prog.u.textured, 0);
  glUniform1i(prog.u.coverage, 0);
  glUseProgram(s_->program().id);  // the active program stays bound
  return true;
}

void GlDevice::SyncView() {
  State::Program& p = s_->program();
  if (p.view == s_->viewSerial || !p.id) return;
  p.view = s_->viewSerial;
  const ViewUniforms& v = s_->view;
  glUniformMatrix4fv(p.u.viewProjection, 1, GL_FALSE, &v.viewProjection[0][0]);
  glUniform3fv(p.u.cameraPosition, 1, &v.cameraPosition[0]);
  glUniform3fv(p.u.lightDirection, 1, &v.lightDirection[0]);
  glUniform3fv(p.u.lightColor, 1, &v.lightColor[0]);
  glUniform3fv(p.u.ambient, 1, &v.ambient[0]);
  glUniform3fv(p.u.fogColor, 1, &v.fogColor[0]);
  glUniform1i(p.u.fogMode, v.fogMode);
  glUniform3f(p.u.fogParams, v.fogStart, v.fogEnd, v.fogDensity);
}

bool GlDevice::Init() {
  s_ = std::make_unique<State>();
  static std::uint32_t contexts = 0;
  s_->context = ++contexts;
  if (!gl::ContextSufficient()) {
    Log::Write("renderer: ", gl::kContextName, " is needed, this context offers ",
               reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return false;
  }
  // Only the main program is built here, so that a context that cannot build it is refused
  // at once; the others are built by their first draw (each costs start-up time).
  if (!Build(State::kMain)) return false;
  glGenBuffers(1, &s_->instanceBuffer);
  glGenBuffers(1, &s_->identityInstance);
  glGenVertexArrays(1, &s_->dynamicVao);
  glGenBuffers(1, &s_->dynamicVbo);
  glGenBuffers(1, &s_->dynamicIbo);
  // Loose geometry is already in world (or screen) space; it is drawn as one instance of an
  // identity transform so that every draw has the same vertex layout.
  const InstanceData identity{Mat4(1), Vec4(1), Vec4(1, 1, 0, 0)};
  glBindBuffer(GL_ARRAY_BUFFER, s_->identityInstance);
  glBufferData(GL_ARRAY_BUFFER, sizeof identity, &identity, GL_STATIC_DRAW);
  glBindVertexArray(s_->dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, s_->dynamicVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s_->dynamicIbo);
  VertexAttributes();
  glBindBuffer(GL_ARRAY_BUFFER, s_->identityInstance);
  for (GLuint a = 4; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  InstanceAttributes(0);
  // The same loose quads as the glyph shader reads them: the normal holds a glyph's packed
  // effect, and both passes read the one identity instance.
  glGenVertexArrays(1, &s_->glyphVao);
  glBindVertexArray(s_->glyphVao);
  glBindBuffer(GL_ARRAY_BUFFER, s_->dynamicVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s_->dynamicIbo);
  VertexAttributes();
  glVertexAttribIPointer(1, 3, GL_UNSIGNED_INT, static_cast<GLsizei>(sizeof(Vertex)),
                         reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glBindBuffer(GL_ARRAY_BUFFER, s_->identityInstance);
  for (GLuint a = 4; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 2);
  }
  InstanceAttributes(0);
  glBindVertexArray(0);
  // Our axes are left-handed and the projection flips Z into GL's clip space, which mirrors
  // every triangle: front faces are the clockwise ones.
  glFrontFace(GL_CW);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_SCISSOR_TEST);
  glUseProgram(s_->programs[State::kMain].id);
  s_->active = State::kMain;
  return true;
}

GlDevice::~GlDevice() {
  if (!s_) return;
  for (const State::Program& p : s_->programs)
    if (p.id) glDeleteProgram(p.id);
  glDeleteBuffers(1, &s_->instanceBuffer);
  glDeleteBuffers(1, &s_->dynamicVbo);
  glDeleteBuffers(1, &s_->dynamicIbo);
  glDeleteVertexArrays(1, &s_->dynamicVao);
  glDeleteVertexArrays(1, &s_->glyphVao);
  glDeleteBuffers(1, &s_->identityInstance);
  while (!s_->layers.empty()) FreeLayer(s_->layers.begin()->first);
  if (s_->layerProgram) glDeleteProgram(s_->layerProgram);
  glDeleteVertexArrays(1, &s_->layerVao);
}

std::string GlDevice::Describe() const {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

void GlDevice::BeginFrame(int width, int height) {
  // Buffers and textures whose owners went since the last frame.
  const GpuGarbage::Pile pile = GpuGarbage::Take(s_->context);
  for (GLuint a : pile.arrays) glDeleteVertexArrays(1, &a);
  for (GLuint b : pile.buffers) glDeleteBuffers(1, &b);
  for (GLuint t : pile.textures) {
    s_->sampling.erase(t);
    glDeleteTextures(1, &t);
  }
  s_->haveState = false;
  SetViewport({0, 0, static_cast<float>(width), static_cast<float>(height)});
}

void GlDevice::SetViewport(const Rect2& r) {
  s_->viewport = r;
  const auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  const auto w = static_cast<GLsizei>(r.w), h = static_cast<GLsizei>(r.h);
  glViewport(x - s_->originX, y - s_->originY, w, h);
  glScissor(x - s_->originX, y - s_->originY, w, h);  // clears stay inside the camera's rectangle
}

void GlDevice::SetScissor(const Rect2& clip) {
  const Rect2& v = s_->viewport;
  if (clip.w < 0) {
    glScissor(static_cast<GLint>(v.x) - s_->originX, static_cast<GLint>(v.y) - s_->originY,
              static_cast<GLsizei>(v.w), static_cast<GLsizei>(v.h));
    return;
  }
  const float x0 = std::max(clip.x, v.x), y0 = std::max(clip.y, v.y);
  const float x1 = std::min(clip.x + clip.w, v.x + v.w), y1 = std::min(clip.y + clip.h, v.y + v.h);
  glScissor(static_cast<GLint>(std::floor(x0)) - s_->originX,
            static_cast<GLint>(std::floor(y0)) - s_->originY,
            static_cast<GLsizei>(std::max(0.0f, std::ceil(x1 - x0))),
            static_cast<GLsizei>(std::max(0.0f, std::ceil(y1 - y0))));
}

void GlDevice::Clear(bool color, const Color& c, bool depth) {
  GLbitfield bits = 0;
  if (color) {
    glClearColor(c.r, c.g, c.b, 1);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // glClear obeys the depth mask, so after a draw without depth writes the depth buffer would
    // stay as it was. The mask may then differ from `current`, hence the reset of haveState.
    glDepthMask(GL_TRUE);
    s_->haveState = false;
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

void GlDevice::SetView(const ViewUniforms& v) {
  s_->view = v;
  ++s_->viewSerial;
  SyncView();
}

bool GlDevice::Use(int program) {
  if (!Build(program)) return false;
  if (program != s_->active) {
    s_->active = program;
    glUseProgram(s_->program().id);
    s_->haveState = false;  // the draw state's uniforms are the program's own
  }
  SyncView();
  return true;
}

void GlDevice::Apply(const DrawState& st) {
  if (s_->haveState && s_->current == st) return;
  if (st.depthTest)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDepthMask(st.depthWrite ? GL_TRUE : GL_FALSE);
  if (st.cullBack)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
  switch (st.blend) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has factors of its own so that the target's alpha builds up as coverage: 0.5 drawn
      // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds colour weighted by its alpha and leaves the target's alpha as it is: 0.4 at alpha 0.5
      // over 0.3 gives 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
  const auto& u = s_->program().u;
  glUniform1i(u.lit, st.lit ? 1 : 0);
  glUniform1i(u.fog, st.fog ? 1 : 0);
  // Opaque surfaces cut holes where their texture is clear (leaves); blended ones fade.
  glUniform1f(u.alphaClip, st.blend == BlendMode::Opaque ? 0.5f : 0.0f);
  s_->current = st;
  s_->haveState = true;
}

void GlDevice::Bind(Texture* texture, bool repeat, bool mips) {
  const bool textured = Textured(texture);
  if (textured != s_->program().textured) {
    glUniform1i(s_->program().u.textured, textured ? 1 : 0);
    s_->program().textured = textured;
  }
  if (!textured) return;
  Texture* t = texture;
  if (const bool coverage = t->channels() == 1; coverage != s_->program().coverage) {
    glUniform1i(s_->program().u.coverage, coverage ? 1 : 0);
    s_->program().coverage = coverage;
  }
  glActiveTexture(GL_TEXTURE0);
  if (t->glContext != s_->context) {
    t->glHandle = 0;  // made by a device that is gone (an earlier window)
    t->glContext = s_->context;
  }
  // Asked only when the pixels are needed: a picture's copy may have been let go.
  const auto ok = [t] {
    return t->width() > 0 && t->height() > 0 &&
           t->pixels().size() >= static_cast<std::size_t>(t->width()) *
                                     static_cast<std::size_t>(t->height()) *
                                     static_cast<std::size_t>(t->channels());
  };
  if (!t->glHandle || t->uploadedRevision != t->revision) {
    const bool whole = ok();
    const bool fresh = t->glHandle == 0;
    if (fresh) glGenTextures(1, &t->glHandle);
    glBindTexture(GL_TEXTURE_2D, t->glHandle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = t->channels() == 1 ? GL_RED : GL_RGBA;
    const GLint internal = t->channels() == 1 ? GL_R8 : GL_RGBA8;
    static const std::uint8_t white[4] = {255, 255, 255, 255};
    if (whole && fresh)
      glTexImage2D(GL_TEXTURE_2D, 0, internal, t->width(), t->height(), 0, format, GL_UNSIGNED_BYTE,
                   t->pixels().data());
    else if (whole)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), format, GL_UNSIGNED_BYTE,
                      t->pixels().data());
    else
      glTexImage2D(GL_TEXTURE_2D, 0, internal, 1, 1, 0, format, GL_UNSIGNED_BYTE, white);
    // The mip levels are made when the picture is first drawn smaller than itself (below).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    const GLint filter = t->smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    t->uploadedRevision = t->revision;
    s_->sampling.erase(t->glHandle);
  } else {
    glBindTexture(GL_TEXTURE_2D, t->glHandle);
  }
  auto [it, added] = s_->sampling.try_emplace(t->glHandle);
  State::Sampling& now = it->second;
  const bool wantRepeat = repeat || t->repeat;
  if (added || now.repeat != wantRepeat) {
    const GLint mode = wantRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
    now.repeat = wantRepeat;
  }
  const bool wantMips = mips && t->smooth;
  if (wantMips && !now.mipsMade) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, ok() ? UploadMips(*t) : 0);
    now.mipsMade = true;
  }
  if (now.mipsMade && wantMips != now.mipsUsed) {
    // Nearest mip level, filtered within it: trilinear costs a software rasteriser twice
    // the fetches for a difference hard to see at our texture sizes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    wantMips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    now.mipsUsed = wantMips;
  }
  // The GPU has all it needs of the picture (a file holds it too).
  if (now.mipsMade || !wantMips) t->ReleasePixels();
}

void GlDevice::Upload(Mesh& mesh) {
  // Names from another device mean nothing in this context, so they are dropped without a delete
  // and the mesh is built again.
  if (mesh.gpu.context != s_->context) mesh.gpu = {0, 0, 0, 0, s_->context, false};
  if (mesh.gpu.vao && mesh.gpu.uploaded == mesh.version) return;
  if (!mesh.gpu.vao) {
    glGenVertexArrays(1, &mesh.gpu.vao);
    glGenBuffers(1, &mesh.gpu.vbo);
    glGenBuffers(1, &mesh.gpu.ibo);
    glBindVertexArray(mesh.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpu.ibo);
    VertexAttributes();
    // Meshes share this one instance buffer. UploadInstances replaces its storage but keeps its
    // name, so the vertex arrays stay valid.
    glBindBuffer(GL_ARRAY_BUFFER, s_->instanceBuffer);
    for (GLuint a = 4; a <= 9; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    InstanceAttributes(0);
  } else {
    // Needed before the index upload below: the GL_ELEMENT_ARRAY_BUFFER binding is part of the
    // vertex array, so without this the indices would go to another mesh's buffer.
    glBindVertexArray(mesh.gpu.vao);
  }
  // One vertex with alpha below 255 sends the whole mesh to the main program. Found once per
  // upload, so that draws need not scan the vertices.
  mesh.gpu.solid = std::all_of(mesh.vertices.begin(), mesh.vertices.end(),
                               [](const Vertex& v) { return v.color.w == 255; });
  glBindBuffer(GL_ARRAY_BUFFER, mesh.gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  mesh.gpu.uploaded = mesh.version;
}

void GlDevice::UploadInstances(std::span<const InstanceData> instances) {
  glBindBuffer(GL_ARRAY_BUFFER, s_->instanceBuffer);
  const std::size_t bytes = instances.size() * sizeof(InstanceData);
  if (bytes > s_->instanceCapacity) {
    s_->instanceCapacity = std::max(bytes, s_->instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_->instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for the previous view's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_->instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

bool GlDevice::Prepare(Mesh& mesh, Texture* texture, const DrawState& state,
                       std::size_t firstInstance) {
  Upload(mesh);
  if (!Use(state.blend == BlendMode::Opaque && !Textured(texture) && mesh.gpu.solid ? State::kSolid
                                                                                    : State::kMain))
    return false;
  Apply(state);
  Bind(texture, state.repeat, state.mips);
  glBindVertexArray(mesh.gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s_->instanceBuffer);
  InstanceAttributes(firstInstance);
  return true;
}

void GlDevice::DrawMesh(Mesh& mesh, Texture* texture, const DrawState& state, std::size_t first,
                        std::size_t count, std::size_t firstIndex, std::size_t indexCount) {
  if (count == 0 || indexCount == 0 || mesh.indices.empty()) return;
  if (!Prepare(mesh, texture, state, first)) return;
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)),
                          static_cast<GLsizei>(count));
}

void GlDevice::DrawMeshRanges(Mesh& mesh, Texture* texture, const DrawState& state,
                              std::size_t instance, const IndexRange* ranges, std::size_t count) {
  if (count == 0 || mesh.indices.empty()) return;
  if (!Prepare(mesh, texture, state, instance)) return;
  // Not instanced: the per-instance attributes read their first element, the one set above.
  std::vector<GLsizei> counts(count);
  std::vector<const void*> offsets(count);
  for (std::size_t i = 0; i < count; ++i) {
    counts[i] = static_cast<GLsizei>(ranges[i].count);
    offsets[i] = reinterpret_cast<const void*>(ranges[i].first * sizeof(std::uint32_t));
  }
  gl::MultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(),
                        static_cast<GLsizei>(count));
}

void GlDevice::UploadDynamic(std::span<const Vertex> vertices,
                             std::span<const std::uint32_t> indices) {
  glBindVertexArray(s_->dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, s_->dynamicVbo);
  const std::size_t vb = vertices.size() * sizeof(Vertex),
                    ib = indices.size() * sizeof(std::uint32_t);
  s_->dynamicVertexCapacity = std::max(vb, s_->dynamicVertexCapacity);
  s_->dynamicIndexCapacity = std::max(ib, s_->dynamicIndexCapacity);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_->dynamicVertexCapacity), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), vertices.data());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_->dynamicIndexCapacity), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indices.data());
}

void GlDevice::DrawDynamic(Texture* texture, const DrawState& state, std::size_t firstIndex,
                           std::size_t count) {
  if (count == 0) return;
  // Loose quads are built opaque or blended as a whole (plain fills of the 2D layer are opaque).
  if (!Use(state.glyphEffects                                       ? State::kGlyphs
           : state.blend == BlendMode::Opaque && !Textured(texture) ? State::kSolid
                                                                    : State::kMain))
    return;
  Apply(state);
  Bind(texture, state.repeat, state.mips);
  glBindVertexArray(state.glyphEffects ? s_->glyphVao : s_->dynamicVao);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)),
                          state.glyphEffects ? 2 : 1);
}

void GlDevice::EndFrame() {
  // Unbinding keeps later index buffer binds from altering the last mesh's vertex array. The depth
  // mask no longer has to match `current`, so the cache is dropped too.
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  s_->haveState = false;
}

bool GlDevice::BeginLayer(std::uint32_t id, const Rect2& pixels, bool depth) {
  const auto x = static_cast<GLint>(pixels.x), y = static_cast<GLint>(pixels.y);
  const auto w = static_cast<GLsizei>(pixels.w), h = static_cast<GLsizei>(pixels.h);
  if (w < 1 || h < 1) return false;
  if (const auto it = s_->layers.find(id);
      it != s_->layers.end() && (it->second.w != w || it->second.h != h))
    FreeLayer(id);
  State::Layer& l = s_->layers[id];
  const bool fresh = !l.framebuffer;
  if (fresh) {
    l.w = w;
    l.h = h;
    glGenTextures(1, &l.color);
    glBindTexture(GL_TEXTURE_2D, l.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &l.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, l.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, l.color, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, l.framebuffer);
  // The depth buffer lives only while the layer is drawn (EndLayer lets it go).
  if (depth) {
    glGenRenderbuffers(1, &l.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, l.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, l.depth);
  }
  if ((fresh || depth) && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    FreeLayer(id);
    return false;
  }
  l.x = x;
  l.y = y;
  s_->drawing = id;
  s_->originX = x;
  s_->originY = y;
  glViewport(0, 0, w, h);
  glScissor(0, 0, w, h);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

// Squares of the layer looked at one by one for something drawn in them.
constexpr GLsizei kLayerTile = 32;

void GlDevice::EndLayer() {
  // Which squares hold anything, read back once per drawing of the layer; runs of them along
  // each row become one rectangle.
  State::Layer& l = s_->layers[s_->drawing];
  // A row of squares at a time: a whole screen's copy would add to the peak memory.
  std::vector<std::uint32_t> px(static_cast<std::size_t>(l.w) *
                                static_cast<std::size_t>(kLayerTile));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<float> corners;
  const auto clipX = [&](GLsizei x) {
    return 2.0f * static_cast<float>(std::min(x, l.w)) / static_cast<float>(l.w) - 1;
  };
  const auto clipY = [&](GLsizei y) {
    return 2.0f * static_cast<float>(std::min(y, l.h)) / static_cast<float>(l.h) - 1;
  };
  const GLsizei across = (l.w + kLayerTile - 1) / kLayerTile;
  for (GLsizei ty = 0; ty < l.h; ty += kLayerTile) {
    const GLsizei rows = std::min(kLayerTile, l.h - ty);
    glReadPixels(0, ty, l.w, rows, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    GLsizei runFrom = -1;
    for (GLsizei i = 0; i <= across; ++i) {  // one past the last square ends the row's run
      const GLsizei tx = i * kLayerTile;
      bool used = false;
      for (GLsizei y = 0; i < across && !used && y < rows; ++y) {
        const std::uint32_t* row = &px[static_cast<std::size_t>(y) * static_cast<std::size_t>(l.w)];
        used = std::any_of(row + tx, row + std::min(tx + kLayerTile, l.w),
                           [](std::uint32_t p) { return p != 0; });
      }
      if (used && runFrom < 0) runFrom = tx;
      if (used || runFrom < 0) continue;
      const float x0 = clipX(runFrom), x1 = clipX(tx), y0 = clipY(ty), y1 = clipY(ty + kLayerTile);
      corners.insert(corners.end(), {x0, y0, x1, y0, x0, y1, x1, y0, x1, y1, x0, y1});
      runFrom = -1;
    }
  }
  if (!l.parts) glGenBuffers(1, &l.parts);
  glBindBuffer(GL_ARRAY_BUFFER, l.parts);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)),
               corners.data(), GL_STATIC_DRAW);
  l.partVertices = static_cast<GLsizei>(corners.size() / 2);
  if (l.depth) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &l.depth);
    l.depth = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  s_->originX = s_->originY = 0;
  SetViewport(s_->viewport);
}

void GlDevice::DrawLayer(std::uint32_t id, bool opaque) {
  const auto it = s_->layers.find(id);
  if (it == s_->layers.end()) return;
  const State::Layer& l = it->second;
  if (!s_->layerProgram) {
    std::string error;
    s_->layerProgram = Link(kLayerVertex, "", kLayerFragment, error);
    if (!s_->layerProgram) {
      Log::Write("renderer: the layer shader does not build: ", error);
      return;
    }
    glUseProgram(s_->layerProgram);
    glUniform1i(glGetUniformLocation(s_->layerProgram, "uLayer"), 0);
    s_->layerOrigin = glGetUniformLocation(s_->layerProgram, "uOrigin");
    glGenVertexArrays(1, &s_->layerVao);
    glBindVertexArray(s_->layerVao);
    glEnableVertexAttribArray(0);
  }
  if (l.partVertices == 0) return;
  glUseProgram(s_->layerProgram);
  glUniform2i(s_->layerOrigin, l.x, l.y);
  glViewport(l.x, l.y, l.w, l.h);
  glScissor(l.x, l.y, l.w, l.h);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  if (opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, l.color);
  glBindVertexArray(s_->layerVao);
  glBindBuffer(GL_ARRAY_BUFFER, l.parts);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glDrawArrays(GL_TRIANGLES, 0, l.partVertices);
  glUseProgram(s_->program().id);
  s_->haveState = false;
  SetViewport(s_->viewport);
}

void GlDevice::FreeLayer(std::uint32_t id) {
  const auto it = s_->layers.find(id);
  if (it == s_->layers.end()) return;
  glDeleteFramebuffers(1, &it->second.framebuffer);
  glDeleteTextures(1, &it->second.color);
  glDeleteRenderbuffers(1, &it->second.depth);
  glDeleteBuffers(1, &it->second.parts);
  s_->layers.erase(it);
}

bool GlDevice::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  // Four bytes per pixel, rows from the bottom up as GL delivers them. Reads the back buffer, so
  // it has to happen before the frame is presented.
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine

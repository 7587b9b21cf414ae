#include "engine/render/GlDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

const char* kMainVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUV;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Normals stay perpendicular under non-uniform scale (a squashed sphere for a deer's body).
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUV = aUV * iUV.xy + iUV.zw;
  vColor = aColor * iColor;
  gl_Position = uViewProjection * world;
}
)";

const char* kMainFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uLit;
uniform bool uFog;
uniform float uAlphaClip;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform int uFogMode;
uniform vec3 uFogParams;
out vec4 oColor;
void main() {
  vec4 tex = texture(uTexture, vUV);
  if (tex.a < uAlphaClip) discard;
  vec4 c = tex * vColor;
  if (c.a < 0.002) discard;
  if (uLit) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float sun = max(dot(n, -uLightDirection), 0.0);
    // Sky light from above is a little stronger than light bounced from the ground.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    c.rgb *= ambient + uLightColor * sun;
  }
  if (uFog && uFogMode != 0) {
    float d = length(vWorld - uCameraPosition);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.z * d);
    else { float k = uFogParams.z * d; f = exp(-k * k); }
    c.rgb = mix(uFogColor, c.rgb, f);
  }
  oColor = c;
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
  vec4 a = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 c;
  if (dir.y >= 0.0) {
    float t = 1.0 - pow(1.0 - dir.y, 2.5);
    c = mix(uHorizon, uTop, t);
  } else {
    c = mix(uHorizon, uGround, clamp(-dir.y * 5.0, 0.0, 1.0));
  }
  float s = max(dot(dir, -uSunDirection), 0.0);
  c += uSunColor * (pow(s, 600.0) * 1.2 + pow(s, 24.0) * 0.22 + pow(s, 4.0) * 0.06);
  oColor = vec4(c, 1.0);
}
)";

GLuint Compile(GLenum type, const char* source, std::string& error) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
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

GLuint Link(const char* vs, const char* fs, std::string& error) {
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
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

void VertexAttributes() {
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

void InstanceAttributes(std::size_t first) {
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  const std::size_t base = first * sizeof(InstanceData);
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(static_cast<GLuint>(4 + i), 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, model) + sizeof(Vec4) * static_cast<std::size_t>(i)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(InstanceData, uvTransform)));
}
}  // namespace

struct GlDevice::State {
  GLuint program = 0, skyProgram = 0;
  GLuint instanceBuffer = 0, dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0, emptyVao = 0;
  std::size_t instanceCapacity = 0, dynamicVertexCapacity = 0, dynamicIndexCapacity = 0;
  struct {
    GLint viewProjection, texture, lit, fog, alphaClip, cameraPosition, lightDirection, lightColor, ambient,
        fogColor, fogMode, fogParams;
  } u{};
  struct {
    GLint inverseViewProjection, top, horizon, ground, sunDirection, sunColor;
  } sky{};
  std::unordered_map<GLuint, bool> wrap;  // texture -> repeat
  Rect2 viewport{0, 0, 0, 0};
  std::uint32_t context = 0;
  bool haveState = false;
  DrawState current;
};

std::unique_ptr<GlDevice> GlDevice::Create() {
  std::unique_ptr<GlDevice> d(new GlDevice());
  if (!d->Init()) return nullptr;
  return d;
}

bool GlDevice::Init() {
  s_ = std::make_unique<State>();
  static std::uint32_t contexts = 0;
  s_->context = ++contexts;
  if (epoxy_gl_version() < 33) {
    Log::Write("renderer: OpenGL 3.3 is needed, this context offers ", epoxy_gl_version() / 10, ".",
               epoxy_gl_version() % 10);
    return false;
  }
  std::string error;
  s_->program = Link(kMainVertex, kMainFragment, error);
  if (!s_->program) {
    Log::Write("renderer: the main shader does not build: ", error);
    return false;
  }
  s_->skyProgram = Link(kSkyVertex, kSkyFragment, error);
  if (!s_->skyProgram) {
    Log::Write("renderer: the sky shader does not build: ", error);
    return false;
  }
  const GLuint p = s_->program;
  s_->u = {glGetUniformLocation(p, "uViewProjection"), glGetUniformLocation(p, "uTexture"),
           glGetUniformLocation(p, "uLit"),            glGetUniformLocation(p, "uFog"),
           glGetUniformLocation(p, "uAlphaClip"),      glGetUniformLocation(p, "uCameraPosition"),
           glGetUniformLocation(p, "uLightDirection"), glGetUniformLocation(p, "uLightColor"),
           glGetUniformLocation(p, "uAmbient"),        glGetUniformLocation(p, "uFogColor"),
           glGetUniformLocation(p, "uFogMode"),        glGetUniformLocation(p, "uFogParams")};
  const GLuint sp = s_->skyProgram;
  s_->sky = {glGetUniformLocation(sp, "uInverseViewProjection"), glGetUniformLocation(sp, "uTop"),
             glGetUniformLocation(sp, "uHorizon"), glGetUniformLocation(sp, "uGround"),
             glGetUniformLocation(sp, "uSunDirection"), glGetUniformLocation(sp, "uSunColor")};
  glGenBuffers(1, &s_->instanceBuffer);
  glGenVertexArrays(1, &s_->emptyVao);
  glGenVertexArrays(1, &s_->dynamicVao);
  glGenBuffers(1, &s_->dynamicVbo);
  glGenBuffers(1, &s_->dynamicIbo);
  glBindVertexArray(s_->dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, s_->dynamicVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s_->dynamicIbo);
  VertexAttributes();
  glBindVertexArray(0);
  // Our axes are left-handed and the projection flips Z into GL's clip space, which mirrors
  // every triangle: front faces are the clockwise ones.
  glFrontFace(GL_CW);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_SCISSOR_TEST);
  glUseProgram(s_->program);
  glUniform1i(s_->u.texture, 0);
  return true;
}

GlDevice::~GlDevice() {
  if (!s_) return;
  glDeleteProgram(s_->program);
  glDeleteProgram(s_->skyProgram);
  glDeleteBuffers(1, &s_->instanceBuffer);
  glDeleteBuffers(1, &s_->dynamicVbo);
  glDeleteBuffers(1, &s_->dynamicIbo);
  glDeleteVertexArrays(1, &s_->dynamicVao);
  glDeleteVertexArrays(1, &s_->emptyVao);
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
    s_->wrap.erase(t);
    glDeleteTextures(1, &t);
  }
  s_->haveState = false;
  SetViewport({0, 0, static_cast<float>(width), static_cast<float>(height)});
}

void GlDevice::SetViewport(const Rect2& r) {
  s_->viewport = r;
  const auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  const auto w = static_cast<GLsizei>(r.w), h = static_cast<GLsizei>(r.h);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);  // clears stay inside the camera's rectangle
}

void GlDevice::SetScissor(const Rect2& clip) {
  const Rect2& v = s_->viewport;
  if (clip.w < 0) {
    glScissor(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.w), static_cast<GLsizei>(v.h));
    return;
  }
  const float x0 = std::max(clip.x, v.x), y0 = std::max(clip.y, v.y);
  const float x1 = std::min(clip.x + clip.w, v.x + v.w), y1 = std::min(clip.y + clip.h, v.y + v.h);
  glScissor(static_cast<GLint>(std::floor(x0)), static_cast<GLint>(std::floor(y0)),
            static_cast<GLsizei>(std::max(0.0f, std::ceil(x1 - x0))), static_cast<GLsizei>(std::max(0.0f, std::ceil(y1 - y0))));
}

void GlDevice::Clear(bool color, const Color& c, bool depth) {
  GLbitfield bits = 0;
  if (color) {
    glClearColor(c.r, c.g, c.b, 1);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    s_->haveState = false;
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

void GlDevice::DrawSky(const SkyUniforms& sky) {
  glUseProgram(s_->skyProgram);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  s_->haveState = false;
  glUniformMatrix4fv(s_->sky.inverseViewProjection, 1, GL_FALSE, &sky.inverseViewProjection[0][0]);
  glUniform3fv(s_->sky.top, 1, &sky.top[0]);
  glUniform3fv(s_->sky.horizon, 1, &sky.horizon[0]);
  glUniform3fv(s_->sky.ground, 1, &sky.ground[0]);
  glUniform3fv(s_->sky.sunDirection, 1, &sky.sunDirection[0]);
  glUniform3fv(s_->sky.sunColor, 1, &sky.sunColor[0]);
  glBindVertexArray(s_->emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glUseProgram(s_->program);
}

void GlDevice::SetView(const ViewUniforms& v) {
  glUseProgram(s_->program);
  glUniformMatrix4fv(s_->u.viewProjection, 1, GL_FALSE, &v.viewProjection[0][0]);
  glUniform3fv(s_->u.cameraPosition, 1, &v.cameraPosition[0]);
  glUniform3fv(s_->u.lightDirection, 1, &v.lightDirection[0]);
  glUniform3fv(s_->u.lightColor, 1, &v.lightColor[0]);
  glUniform3fv(s_->u.ambient, 1, &v.ambient[0]);
  glUniform3fv(s_->u.fogColor, 1, &v.fogColor[0]);
  glUniform1i(s_->u.fogMode, v.fogMode);
  glUniform3f(s_->u.fogParams, v.fogStart, v.fogEnd, v.fogDensity);
}

void GlDevice::Apply(const DrawState& st) {
  if (s_->haveState && s_->current == st) return;
  if (st.depthTest) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthMask(st.depthWrite ? GL_TRUE : GL_FALSE);
  if (st.cullBack) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
  switch (st.blend) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
  glUniform1i(s_->u.lit, st.lit ? 1 : 0);
  glUniform1i(s_->u.fog, st.fog ? 1 : 0);
  // Opaque surfaces cut holes where their texture is clear (leaves); blended ones fade.
  glUniform1f(s_->u.alphaClip, st.blend == BlendMode::Opaque ? 0.5f : 0.0f);
  s_->current = st;
  s_->haveState = true;
}

void GlDevice::Bind(Texture* texture, bool repeat) {
  Texture* t = texture ? texture : Texture::White().get();
  glActiveTexture(GL_TEXTURE0);
  if (t->glContext != s_->context) {
    t->glHandle = 0;  // made by a device that is gone (an earlier window)
    t->glContext = s_->context;
  }
  if (!t->glHandle || t->uploadedRevision != t->revision) {
    const bool fresh = t->glHandle == 0;
    if (fresh) glGenTextures(1, &t->glHandle);
    glBindTexture(GL_TEXTURE_2D, t->glHandle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool ok = t->width() > 0 && t->height() > 0 &&
                    t->pixels().size() >= static_cast<std::size_t>(t->width()) * static_cast<std::size_t>(t->height()) * 4;
    static const std::uint8_t white[4] = {255, 255, 255, 255};
    if (ok && fresh)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
    else if (ok)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
    else
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    if (t->smooth) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, std::max(0, t->mipLevels));
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    t->uploadedRevision = t->revision;
    s_->wrap.erase(t->glHandle);
  } else {
    glBindTexture(GL_TEXTURE_2D, t->glHandle);
  }
  const bool wantRepeat = repeat || t->repeat;
  auto it = s_->wrap.find(t->glHandle);
  if (it == s_->wrap.end() || it->second != wantRepeat) {
    const GLint mode = wantRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
    s_->wrap[t->glHandle] = wantRepeat;
  }
}

void GlDevice::Upload(Mesh& mesh) {
  if (mesh.gpu.context != s_->context) mesh.gpu = {0, 0, 0, 0, s_->context};
  if (mesh.gpu.vao && mesh.gpu.uploaded == mesh.version) return;
  if (!mesh.gpu.vao) {
    glGenVertexArrays(1, &mesh.gpu.vao);
    glGenBuffers(1, &mesh.gpu.vbo);
    glGenBuffers(1, &mesh.gpu.ibo);
    glBindVertexArray(mesh.gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.gpu.ibo);
    VertexAttributes();
    glBindBuffer(GL_ARRAY_BUFFER, s_->instanceBuffer);
    for (GLuint a = 4; a <= 9; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    InstanceAttributes(0);
  } else {
    glBindVertexArray(mesh.gpu.vao);
  }
  glBindBuffer(GL_ARRAY_BUFFER, mesh.gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  mesh.gpu.uploaded = mesh.version;
}

void GlDevice::UploadInstances(const std::vector<InstanceData>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, s_->instanceBuffer);
  const std::size_t bytes = instances.size() * sizeof(InstanceData);
  if (bytes > s_->instanceCapacity) {
    s_->instanceCapacity = std::max(bytes, s_->instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_->instanceCapacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for the previous view's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_->instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

void GlDevice::DrawMesh(Mesh& mesh, Texture* texture, const DrawState& state, std::size_t first, std::size_t count) {
  if (count == 0 || mesh.indices.empty()) return;
  Upload(mesh);
  Apply(state);
  Bind(texture, state.repeat);
  glBindVertexArray(mesh.gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s_->instanceBuffer);
  InstanceAttributes(first);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
}

void GlDevice::UploadDynamic(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
  glBindVertexArray(s_->dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, s_->dynamicVbo);
  const std::size_t vb = vertices.size() * sizeof(Vertex), ib = indices.size() * sizeof(std::uint32_t);
  s_->dynamicVertexCapacity = std::max(vb, s_->dynamicVertexCapacity);
  s_->dynamicIndexCapacity = std::max(ib, s_->dynamicIndexCapacity);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_->dynamicVertexCapacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), vertices.data());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_->dynamicIndexCapacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indices.data());
}

void GlDevice::DrawDynamic(Texture* texture, const DrawState& state, std::size_t firstIndex, std::size_t count) {
  if (count == 0) return;
  Apply(state);
  Bind(texture, state.repeat);
  glBindVertexArray(s_->dynamicVao);
  // Loose geometry is already in world (or screen) space: the per-instance inputs are left
  // unbound and read their constant values.
  glVertexAttrib4f(4, 1, 0, 0, 0);
  glVertexAttrib4f(5, 0, 1, 0, 0);
  glVertexAttrib4f(6, 0, 0, 1, 0);
  glVertexAttrib4f(7, 0, 0, 0, 1);
  glVertexAttrib4f(8, 1, 1, 1, 1);
  glVertexAttrib4f(9, 1, 1, 0, 0);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)));
}

void GlDevice::EndFrame() {
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  s_->haveState = false;
}

bool GlDevice::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine

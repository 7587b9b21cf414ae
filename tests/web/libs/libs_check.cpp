// Runs each library of the web build once in the browser, the way the game uses it, and
// reports to the page: scripts/web-libs' output is only trusted once this passes.
#include <SDL.h>
#include <SDL_mixer.h>
#include <btBulletDynamicsCommon.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sqlite3.h>

#include <GLES3/gl3.h>
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Puts five libraries to work in turn and judges each by a measurable result: a pixel read back, a
// tone's frequency, a ball's resting height, a value reread from a file, the ink in a glyph. Each
// check cleans up after its own work and reports through verdict, which prints a line and raises
// this shared count on failure. main runs the SDL-dependent checks only once SDL has started, then
// hands the count to the page.
int failures = 0;

void verdict(const char* name, bool ok, const std::string& detail)
{
  std::printf("%s %s: %s\n", ok ? "ok" : "FAIL", name, detail.c_str());
  if (!ok) ++failures;
}

void checkWebGL2()
{
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("check", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        64, 64, SDL_WINDOW_OPENGL);
  // Without a window no context is attempted, so the one null test below covers both failures, and
  // SDL_GetError names whichever happened.
  SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!gl) {
    verdict("SDL2 WebGL2 context", false, SDL_GetError());
    return;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char px[4] = {};
  glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The clear colour in bytes is 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153; one step
  // either way allows for rounding.
  bool cleared = std::abs(px[0] - 51) <= 1 && std::abs(px[1] - 102) <= 1 && std::abs(px[2] - 153) <= 1;
  char detail[256];
  std::snprintf(detail, sizeof detail, "\"%s\", cleared pixel %d,%d,%d", version ? version : "?",
                px[0], px[1], px[2]);
  verdict("SDL2 WebGL2 context", version && std::strstr(version, "WebGL 2.0") && cleared, detail);
  SDL_GL_DeleteContext(gl);
  SDL_DestroyWindow(window);
}

// The tone is 440 Hz: decoding is right when the samples cross zero at that rate and keep
// their loudness.
void checkMixer()
{
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
    verdict("SDL2_mixer Ogg Vorbis", false, std::string("Mix_OpenAudio: ") + Mix_GetError());
    return;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The device may open with other settings than those asked for, and Mix_LoadWAV converts to what
  // was opened, so the arithmetic below uses the queried rate and channel count.
  Mix_QuerySpec(&rate, &format, &channels);
  Mix_Chunk* chunk = Mix_LoadWAV("/tone.ogg");
  if (!chunk || format != AUDIO_S16SYS) {
    verdict("SDL2_mixer Ogg Vorbis", false, chunk ? "unexpected mixer format" : Mix_GetError());
    Mix_CloseAudio();
    return;
  }
  const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
  // alen counts bytes: half a second of 16-bit mono at 44100 Hz is 44100 bytes, or 22050 frames.
  size_t frames = chunk->alen / sizeof(Sint16) / static_cast<size_t>(channels);
  int crossings = 0, peak = 0;
  for (size_t i = 1; i < frames; ++i) {
    int a = s[(i - 1) * channels], b = s[i * channels];
    // Zero counts as positive, so a sample landing exactly on zero between two signs gives one
    // crossing, not two. Only the first channel is read.
    if ((a < 0) != (b < 0)) ++crossings;
    peak = std::max(peak, std::abs(b));
  }
  double seconds = static_cast<double>(frames) / rate;
  // A sine crosses zero twice per cycle: 440 crossings in 0.5 s give 440 / 2 / 0.5 = 440 Hz. An
  // empty chunk makes this 0 / 0, and the NaN fails the comparison in the verdict.
  double hz = crossings / 2.0 / seconds;
  char detail[160];
  std::snprintf(detail, sizeof detail, "%.2f s at %d Hz, %.0f Hz tone, peak %d", seconds, rate, hz,
                peak);
  verdict("SDL2_mixer Ogg Vorbis", std::abs(hz - 440.0) < 10.0 && peak > 8000 && seconds > 0.4,
          detail);
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
}

// A ray down onto a static floor, and a ball that falls under gravity onto it.
void checkBullet()
{
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  btBoxShape floorShape(btVector3(50, 1, 50));
  // The box reaches 1 unit either side of its centre, so a centre at y = -1 puts the floor's top
  // at y = 0, the height the ray must hit.
  btDefaultMotionState floorMotion(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
  // Zero mass makes the body static, so gravity leaves it in place.
  btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, &floorMotion, &floorShape));
  world.addRigidBody(&floor);

  btSphereShape ballShape(0.5f);
  btVector3 inertia;
  ballShape.calculateLocalInertia(1, inertia);
  btDefaultMotionState ballMotion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
  btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1, &ballMotion, &ballShape, inertia));
  world.addRigidBody(&ball);

  // The ray runs about 4.2 units to the side of the ball, whose radius is 0.5, so only the floor
  // can be hit.
  btVector3 from(3, 10, 3), to(3, -10, 3);
  btCollisionWorld::ClosestRayResultCallback ray(from, to);
  world.rayTest(from, to, ray);
  // 180 steps make 3 seconds. The 4.5 units down to the resting height take just under one, which
  // leaves about two for settling with the centre one radius, 0.5, above the floor.
  for (int i = 0; i < 180; ++i) world.stepSimulation(1.0f / 60.0f, 1);
  float restY = ball.getCenterOfMassPosition().y();

  char detail[160];
  std::snprintf(detail, sizeof detail, "ray hit y=%.3f, ball at rest at y=%.3f",
                ray.hasHit() ? ray.m_hitPointWorld.y() : NAN, restY);
  verdict("Bullet ray cast", ray.hasHit() && ray.m_collisionObject == &floor &&
                                 std::abs(ray.m_hitPointWorld.y()) < 1e-3f &&
                                 std::abs(restY - 0.5f) < 0.05f,
          detail);
  // Locals are destroyed in reverse order, the bodies before the world, so they must leave it
  // first or its destructor would reach dead objects.
  world.removeRigidBody(&ball);
  world.removeRigidBody(&floor);
}

// The store's own table shape and upsert, written, closed and read back from the file.
void checkSqlite()
{
  const char* file = "/tmp/check.db";
  std::string got, integrity;
  bool ok = true;
  // Failure is sticky: once ok is false, later queries prepare nothing, st stays null and
  // finalizing it does nothing.
  auto query = [&](sqlite3* db, const char* sql, std::string* out) {
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
    int rc = ok ? sqlite3_step(st) : SQLITE_ERROR;
    if (rc == SQLITE_ROW && out) out->assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    ok = ok && (rc == SQLITE_ROW || rc == SQLITE_DONE);
    sqlite3_finalize(st);
  };
  // The first pass writes and closes, the second opens the file anew, so the value has to come
  // from storage. The plain CREATE TABLE fails if the table is already there.
  for (int pass = 0; pass < 2; ++pass) {
    sqlite3* db = nullptr;
    ok = ok && sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (pass == 0) {
      query(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value)", nullptr);
      query(db, "INSERT INTO prefs(key, value) VALUES('cash', 10)", nullptr);
      // The key exists by now, so the conflict branch replaces 10 with 250.
      query(db, "INSERT INTO prefs(key, value) VALUES('cash', 250) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value", nullptr);
    } else {
      query(db, "SELECT value FROM prefs WHERE key = 'cash'", &got);
      query(db, "PRAGMA integrity_check(1)", &integrity);
    }
    sqlite3_close(db);
  }
  // The value was stored as an integer and is read as text, hence "250". A zero from
  // sqlite3_threadsafe means the library was built without its mutexes.
  verdict("SQLite write and read",
          ok && got == "250" && integrity == "ok" && sqlite3_threadsafe() == 0,
          "SQLite " + std::string(sqlite3_libversion()) + ", read back cash=" + got +
              ", integrity " + integrity);
}

void checkFreetype()
{
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  // The chain stops at the first error, and a pixel width of 0 means the same as the height.
  bool ok = FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, "/DejaVuSans.ttf", 0, &face) == 0 &&
            FT_Set_Pixel_Sizes(face, 0, 32) == 0 && FT_Load_Char(face, 'g', FT_LOAD_RENDER) == 0;
  int inked = 0;
  unsigned w = 0, h = 0;
  if (ok) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    w = bm.width;
    h = bm.rows;
    for (unsigned y = 0; y < bm.rows; ++y)
      for (unsigned x = 0; x < bm.width; ++x) inked += bm.buffer[y * bm.pitch + x] > 128;
  }
  char detail[160];
  std::snprintf(detail, sizeof detail, "'g' at 32 px: %ux%u bitmap, %d inked pixels, %s", w, h,
                inked, face ? face->family_name : "no face");
  verdict("FreeType glyph", ok && w > 10 && h > 15 && inked > 50, detail);
  // The face goes before the library that owns it, and after the detail text has read its family
  // name.
  if (face) FT_Done_Face(face);
  if (lib) FT_Done_FreeType(lib);
}

} // namespace

int main(int, char**)
{
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
    verdict("SDL2 init", false, SDL_GetError());
  } else {
    checkWebGL2();
    checkMixer();
  }
  checkBullet();
  checkSqlite();
  checkFreetype();
  SDL_Quit();
  std::printf("%s\n", failures ? "web libraries: FAILED" : "web libraries: all passed");
  // The page's report function receives the failure count; the exit code is 0 either way.
  EM_ASM({ report($0); }, failures);
  return 0;
}

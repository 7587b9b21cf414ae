// What the frame does not do again: decode an image it has, build a sky that did not change,
// build draw lists no one asked for, walk every object for a look-up by type; and what a run
// does not keep: pixels the GPU already has.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <thread>

#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyDome.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiTexture.h"
#include "support/Harness.h"

namespace {

using engine::Vec3;

// An asset folder of the test's own, searched before the others.
class ImageFolder {
 public:
  ImageFolder() : old_(engine::Resources::Roots()) {
    std::vector<std::filesystem::path> roots{dir_.path()};
    roots.insert(roots.end(), old_.begin(), old_.end());
    engine::Resources::SetRoots(roots);
    std::filesystem::create_directories(dir_.path() / "Images");
  }
  ~ImageFolder() { engine::Resources::SetRoots(old_); }
  const std::filesystem::path& path() const { return dir_.path(); }
  // A 2 x 2 image of one colour at Images/<name>.png.
  void Write(const std::string& name, std::uint8_t red) const {
    const std::uint8_t px[16] = {red, 1, 2, 255, red, 1, 2, 255, red, 1, 2, 255, red, 1, 2, 255};
    const auto file = dir_.path() / "Images" / (name + ".png");
    ASSERT_NE(stbi_write_png(file.c_str(), 2, 2, 4, px, 8), 0);
  }

 private:
  support::TempDir dir_;
  std::vector<std::filesystem::path> old_;
};

TEST(TextureCache, AnImageIsDecodedOncePerProcess) {
  support::Harness h;
  ImageFolder folder;
  folder.Write("CacheOnce", 40);
  const std::uint64_t before = engine::Texture::DecodeCount();
  const engine::Texture* first = engine::Texture::Load("Images/CacheOnce").get();  // dropped
  EXPECT_EQ(first->width(), 2);
  EXPECT_EQ(engine::Texture::DecodeCount(), before) << "the size is known; the pixels wait";
  EXPECT_EQ(first->pixels()[0], 40);
  EXPECT_EQ(engine::Texture::DecodeCount(), before + 1);
  for (int i = 0; i < 50; ++i) {
    // A widget given the same picture again and again, as the crosshair is every frame.
    const engine::UiTexture again("Images/CacheOnce");
    ASSERT_TRUE(again.get());
    EXPECT_EQ(again.get().get(), first);
    EXPECT_EQ(again.get()->pixels()[0], 40);
  }
  EXPECT_EQ(engine::Texture::DecodeCount(), before + 1);
}

TEST(TextureCache, AFileChangedOnDiskIsReadAgain) {
  support::Harness h;
  ImageFolder folder;
  folder.Write("CacheChanged", 40);
  EXPECT_EQ(engine::Texture::Load("Images/CacheChanged")->pixels()[0], 40);
  folder.Write("CacheChanged", 200);
  // Files are looked at again at most once a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(engine::Texture::Load("Images/CacheChanged")->pixels()[0], 200);
  const std::uint64_t decoded = engine::Texture::DecodeCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(engine::Texture::Load("Images/CacheChanged")->pixels()[0], 200);
  EXPECT_EQ(engine::Texture::DecodeCount(), decoded);  // looked at, unchanged: not decoded
}

TEST(TextureCache, PixelsLetGoAfterUploadAreReadAgainWhenAsked) {
  support::Harness h;
  ImageFolder folder;
  folder.Write("Released", 40);
  auto picture = engine::Texture::Load("Images/Released");
  ASSERT_TRUE(picture->opaque());
  picture->ReleasePixels();  // as the device does once the GPU has it
  EXPECT_TRUE(picture->pixelsReleased());
  EXPECT_TRUE(picture->opaque()) << "worked out before the pixels went";
  EXPECT_EQ(picture->pixels().size(), 16u);
  EXPECT_EQ(picture->pixels()[0], 40) << "a new window uploads it again from the file";
  EXPECT_FALSE(picture->pixelsReleased());
  // A picture made in memory (a glyph atlas, a movie frame) has no file to read again.
  auto made = engine::Texture::FromPixels(1, 1, {7, 8, 9, 255}, "test made");
  made->ReleasePixels();
  EXPECT_FALSE(made->pixelsReleased());
  EXPECT_EQ(made->pixels()[0], 7);
}

TEST(TextureCache, AFileDamagedPastItsHeaderShowsAPlaceholderWhenItsPixelsAreAskedFor) {
  support::Harness h;
  ImageFolder folder;
  folder.Write("Truncated", 40);
  const auto file = folder.path() / "Images" / "Truncated.png";
  std::filesystem::resize_file(file, 40);  // the size survives, the picture does not
  auto picture = engine::Texture::Load("Images/Truncated");
  ASSERT_EQ(picture->width(), 2);
  ASSERT_EQ(picture->pixels().size(), 16u);
  const std::vector<std::uint8_t> magenta(picture->pixels().begin(), picture->pixels().begin() + 4);
  EXPECT_EQ(magenta, (std::vector<std::uint8_t>{255, 0, 255, 255}));
  EXPECT_TRUE(picture->placeholder());
}

// The worker and the pictures race for the same files: each is decoded once, by whoever gets
// there first, and every picture ends up with its own pixels.
TEST(TextureCache, PrefetchedPicturesAreDecodedOnceWhoeverAsksFirst) {
  support::Harness h;
  ImageFolder folder;
  std::vector<std::string> paths;
  for (int i = 0; i < 12; ++i) {
    folder.Write("Ahead" + std::to_string(i), static_cast<std::uint8_t>(10 * i));
    paths.push_back("Images/Ahead" + std::to_string(i));
  }
  paths.push_back("Images/NotThere");  // a placeholder: nothing to decode
  const std::uint64_t before = engine::Texture::DecodeCount();
  engine::Texture::Prefetch(paths);
  // From the far end first, where the worker has most likely not been yet.
  for (int i = 11; i >= 0; --i)
    EXPECT_EQ(engine::Texture::Load(paths[static_cast<std::size_t>(i)])->pixels()[0], 10 * i);
  EXPECT_EQ(engine::Texture::DecodeCount(), before + 12);
  engine::Texture::Prefetch(paths);  // all in memory already: nothing is handed out again
  for (const std::string& p : paths) engine::Texture::Load(p)->pixels();
  EXPECT_EQ(engine::Texture::DecodeCount(), before + 12);
  EXPECT_TRUE(engine::Texture::Load("Images/NotThere")->placeholder());
}

TEST(SkyDome, BuiltOnceAndAgainOnlyWhenItsLookChanges) {
  engine::RenderSettings settings;
  engine::SkyDome sky;
  const Vec3 sun = glm::normalize(Vec3(0.3f, -1, 0.2f));
  auto look = engine::SkyDome::LookOf(settings, sun, Vec3(1), true);
  EXPECT_TRUE(sky.Update(look));
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(sky.Update(look));
  EXPECT_EQ(sky.builds(), 1);
  ASSERT_TRUE(sky.dome());
  ASSERT_TRUE(sky.sun());
  // The gradient as the colour function gives it, at every vertex (unit directions).
  for (const engine::Vertex& v : sky.dome()->vertices) {
    EXPECT_NEAR(glm::length(v.position), 1, 1e-4f);
    const Vec3 c = engine::SkyDome::Color(look, v.position);
    EXPECT_NEAR(v.color.x, engine::Clamp01(c.x) * 255, 1.0f);
    EXPECT_NEAR(v.color.z, engine::Clamp01(c.z) * 255, 1.0f);
  }
  EXPECT_EQ(sky.dome()->triangleCount(),
            static_cast<std::size_t>(2 * engine::SkyDome::kSegments * engine::SkyDome::kRings));
  // The sun's disc sits where the light comes from.
  Vec3 centre(0);
  for (const engine::Vertex& v : sky.sun()->vertices) centre += v.position * 0.25f;
  EXPECT_NEAR(glm::dot(glm::normalize(centre), -sun), 1, 1e-4f);

  settings.skyTopColor = engine::Color(1, 0, 0, 1);
  look = engine::SkyDome::LookOf(settings, sun, Vec3(1), true);
  EXPECT_TRUE(sky.Update(look));
  EXPECT_EQ(sky.builds(), 2);
  settings.sunDisc = false;
  EXPECT_TRUE(sky.Update(engine::SkyDome::LookOf(settings, sun, Vec3(1), true)));
  EXPECT_FALSE(sky.sun());
}

TEST(HeadlessDrawing, NoDrawListsUnlessAsked) {
  support::Harness h;
  h.BuildScene("Lists", [](engine::Scene& s) {
    engine::GameObject* cam = s.CreateObject("Main Camera");
    cam->AddComponent<engine::Camera>();
    for (int i = 0; i < 5; ++i) {
      engine::GameObject* g = s.CreateObject("Mesh");
      g->transform().SetPosition({static_cast<float>(i), 0, 10});
      g->AddComponent<engine::MeshRenderer>();
    }
  });
  engine::Renderer& r = *h.runtime().Get<engine::Renderer>();
  ASSERT_TRUE(r.headless());
  EXPECT_FALSE(r.buildsDrawLists());
  h.Step(2);
  EXPECT_EQ(r.stats().cameras, 0);
  EXPECT_EQ(r.stats().drawCalls, 0);
  // A test that wants the counters gets those of a windowed frame.
  r.SetBuildDrawLists(true);
  h.Step();
  EXPECT_EQ(r.stats().cameras, 1);
  EXPECT_EQ(r.stats().meshesDrawn, 5);
  EXPECT_EQ(r.stats().drawCalls, 2);  // the cubes in one batch, the sky
}

// Fills the whole screen with an opaque colour from OnGUI while `on` (an interstitial ad).
class Cover : public engine::Component {
 public:
  bool on = false;
  void OnGUI() override {
    if (on) engine::Draw2D::Quad({0, 0, 1280, 720}, engine::Color::Black(), {}, {0, 0, 1, 1}, 100);
  }
};

TEST(HeadlessDrawing, NothingOfTheWorldUnderAFullScreenCover) {
  support::Harness h;
  h.BuildScene("Covered", [](engine::Scene& s) {
    s.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    engine::GameObject* mesh = s.CreateObject("Mesh");
    mesh->transform().SetPosition({0, 0, 10});
    mesh->AddComponent<engine::MeshRenderer>();
    s.CreateObject("Ad")->AddComponent<Cover>();
  });
  engine::Renderer& r = *h.runtime().Get<engine::Renderer>();
  r.SetBuildDrawLists(true);
  Cover& cover = *h.scene().Find("Ad")->GetComponent<Cover>();
  h.Step();
  EXPECT_EQ(r.stats().cameras, 1);
  cover.on = true;
  h.Step(3);
  EXPECT_EQ(r.stats().cameras, 0) << "the world is hidden: not drawn";
  EXPECT_EQ(r.stats().meshesDrawn, 0);
  cover.on = false;
  h.Step();
  EXPECT_EQ(r.stats().cameras, 1) << "drawn again in the very frame the cover goes";
  EXPECT_EQ(r.stats().meshesDrawn, 1);
}

class Marker : public engine::Component {};

TEST(LookUpByType, RemembersItsAnswerUntilTheSceneChanges) {
  support::Harness h;
  engine::Scene& s = h.BuildScene("Types", [](engine::Scene& sc) {
    for (int i = 0; i < 3; ++i) sc.CreateObject("M" + std::to_string(i))->AddComponent<Marker>();
  });
  auto names = [&](bool inactiveToo) {
    std::string out;
    for (Marker* m : s.FindObjectsOfType<Marker>(inactiveToo)) out += m->gameObject().name + " ";
    return out;
  };
  EXPECT_EQ(names(false), "M0 M1 M2 ");
  const std::uint64_t g = s.generation();
  EXPECT_EQ(names(false), "M0 M1 M2 ");
  EXPECT_EQ(s.generation(), g);  // asking changes nothing
  engine::GameObject* m1 = s.Find("M1");
  m1->SetActive(false);
  EXPECT_EQ(names(false), "M0 M2 ");
  EXPECT_EQ(names(true), "M0 M1 M2 ");
  m1->SetActive(true);
  m1->GetComponent<Marker>()->SetEnabled(false);
  EXPECT_EQ(names(false), "M0 M2 ");
  EXPECT_EQ(s.FindObjectOfType<Marker>()->gameObject().name, "M0");
  s.Find("M0")->transform().SetParent(&s.Find("M2")->transform());
  EXPECT_EQ(names(false), "M2 M0 ");
  EXPECT_EQ(s.FindObjectOfType<Marker>()->gameObject().name, "M2");
  engine::GameObject* copy = s.Instantiate(*s.Find("M2"));
  copy->name = "Copy";
  EXPECT_EQ(names(false), "M2 M0 Copy M0 ");
  engine::Destroy(s.Find("M2"));
  EXPECT_EQ(names(false), "M2 M0 Copy M0 ");  // found until the end of the frame, as before
  h.Step();
  EXPECT_EQ(names(false), "Copy M0 ");
  copy->AddComponent<Marker>();
  EXPECT_EQ(names(false), "Copy Copy M0 ");
}

}  // namespace

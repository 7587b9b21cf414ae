#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "support/Harness.h"

namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  // A camera at `position` turned by `euler`, on an object tagged MainCamera.
  Camera& Make(const Vec3& position, const Vec3& euler,
               const std::function<void(Camera&)>& setUp = {}) {
    harness_.BuildScene("CameraTest", [&](engine::Scene& s) {
      engine::GameObject* g = s.CreateObject("Main Camera");
      g->tag = "MainCamera";
      g->transform().SetPosition(position);
      g->transform().SetEulerAngles(euler);
      Camera* c = g->AddComponent<Camera>();
      if (setUp) setUp(*c);
    });
    return *Camera::main();
  }
  support::Harness harness_;
};

TEST_F(CameraTest, WorldToScreenAndBackAgree) {
  struct Case {
    const char* name;
    Vec3 position, euler;
    bool orthographic;
    engine::Vec4 rect;
  };
  const Case cases[] = {
      {"level, full screen", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}},
      {"turned and raised", {3, 2, -5}, {15, 130, 0}, false, {0, 0, 1, 1}},
      {"rolled, in a corner viewport", {-1, 4, 2}, {-20, 45, 30}, false, {0.5f, 0.25f, 0.5f, 0.5f}},
      {"orthographic", {2, 1, 0}, {0, 90, 0}, true, {0, 0, 1, 1}},
  };
  const Vec3 points[] = {{10, 12, 700}, {640, 360, 5}, {0, 0, 50}, {1280, 720, 1}, {300, 600, 20}};
  for (const Case& c : cases) {
    Camera& cam = Make(c.position, c.euler, [&](Camera& k) {
      k.orthographic = c.orthographic;
      k.rect = c.rect;
    });
    for (const Vec3& screen : points) {
      const Vec3 world = cam.ScreenToWorldPoint(screen);
      ExpectNear(cam.WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, screen.z), c.name);
    }
  }
}

TEST_F(CameraTest, ScreenCentreLooksAlongForward) {
  Camera& cam = Make({1, 2, 3}, {10, 70, 0});
  const engine::Ray ray = cam.ScreenPointToRay({640, 360});
  const Vec3 forward = cam.transform().forward();
  ExpectNear(ray.direction, forward, 1e-5f, "direction");
  ExpectNear(ray.origin, Vec3{1, 2, 3} + forward * cam.nearClipPlane, 1e-4f,
             "origin on the near plane");
  // A point ahead on the axis lands in the middle of the screen at its distance.
  ExpectNear(cam.WorldToScreenPoint(Vec3{1, 2, 3} + forward * 25.0f), {640, 360, 25}, 1e-3f,
             "centre");
  // Screen axes follow the camera: right is +x, up is +y, origin at the bottom left.
  const Vec3 rightOf =
      cam.WorldToScreenPoint(Vec3{1, 2, 3} + forward * 10.0f + cam.transform().right());
  const Vec3 above = cam.WorldToScreenPoint(Vec3{1, 2, 3} + forward * 10.0f + cam.transform().up());
  EXPECT_GT(rightOf.x, 640);
  EXPECT_GT(above.y, 360);
  // Behind the camera reads as negative depth.
  EXPECT_LT(cam.WorldToScreenPoint(Vec3{1, 2, 3} - forward * 4.0f).z, 0);
}

TEST_F(CameraTest, FieldOfViewSetsTheScreenEdges) {
  Camera& cam = Make({0, 0, 0}, {0, 0, 0});
  for (float fov : {60.0f, 23.0f, 90.0f}) {
    cam.fieldOfView = fov;
    // A point at half the vertical field of view above the axis sits on the top edge.
    const float t = std::tan(glm::radians(fov * 0.5f));
    EXPECT_NEAR(cam.WorldToScreenPoint({0, t * 10, 10}).y, 720, 0.05f) << fov;
    // Horizontally the edge is wider by the aspect ratio.
    EXPECT_NEAR(cam.WorldToScreenPoint({t * 10 * 1280.0f / 720.0f, 0, 10}).x, 1280, 0.05f) << fov;
    // Rays through the corners spread with the field of view.
    const Vec3 top = cam.ScreenPointToRay({640, 720}).direction;
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top, engine::kForward))), fov * 0.5f, 1e-2f) << fov;
  }
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCamera) {
  Make({0, 0, 0}, {0, 0, 0});
  Camera* main = Camera::main();
  ASSERT_NE(main, nullptr);
  engine::GameObject* other = harness_.scene().CreateObject("Other");
  Camera* untagged = other->AddComponent<Camera>();
  untagged->depth = -5;
  EXPECT_EQ(Camera::main(), main);
  EXPECT_EQ(Camera::allCameras().front(), untagged);  // drawn first, by depth
  main->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main->SetEnabled(true);
  main->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace

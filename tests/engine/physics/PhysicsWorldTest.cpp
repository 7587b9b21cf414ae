/*
 * Runs small scenes through the physics engine and checks what game code sees of it: ray hits,
 * contact and trigger callbacks, and the motion of bodies. Every test builds its scene through the
 * harness, steps it, and then casts rays or reads back positions, velocities and the logs kept by
 * Recorder components. Objects are placed in world space even when they have a parent, so the
 * expected distances follow from the coordinates written in the scene. Moves, callbacks and
 * destruction are checked after a step, while a disabled or newly made collider has to show in a
 * ray cast at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "support/Harness.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::Scene;
using engine::SphereCollider;
using engine::Vec3;

// Writes down every contact and trigger callback its object receives, in order.
class Recorder final : public engine::Component {
 public:
  // One line per callback, made of the event and the name of the other side. The tests compare the
  // whole vector, so a repeated or missing event fails as surely as a wrong one.
  std::vector<std::string> log;
  // Copies taken on entering, so that contact points and normals can be examined after the step
  // that reported them.
  std::vector<engine::Collision> collisions;
  void OnCollisionEnter(const engine::Collision& c) override {
    log.push_back("CollisionEnter " + c.collider->name());
    collisions.push_back(c);
  }
  void OnCollisionExit(const engine::Collision& c) override {
    // The collider may be empty on exit, so the name falls back to "?" instead of going through a
    // null.
    log.push_back("CollisionExit " + (c.collider ? c.collider->name() : std::string("?")));
  }
  void OnTriggerEnter(engine::Collider& other) override {
    log.push_back("TriggerEnter " + other.name());
  }
  void OnTriggerExit(engine::Collider& other) override {
    log.push_back("TriggerExit " + other.name());
  }
};

// The position is set after the parent and is a world position: a child made at z 7 under a parent
// at z 6 stands at z 7, not 13.
GameObject* Make(Scene& s, const std::string& name, const Vec3& pos,
                 engine::Transform* parent = nullptr) {
  GameObject* g = s.CreateObject(name, parent);
  g->transform().SetPosition(pos);
  return g;
}

// The size is the full edge length. The default box reaches 0.5 from its centre, which is where
// the half units in the expected distances come from.
BoxCollider* Box(GameObject* g, const Vec3& size = Vec3(1)) {
  auto* b = g->AddComponent<BoxCollider>();
  b->size = size;
  return b;
}

// An animal as the hunting scenes build it: a kinematic body on the model with hit colliders
// on children, tagged for shots and named by zone, along +Z from `pos`.
GameObject* Animal(Scene& s, const std::string& name, const Vec3& pos) {
  GameObject* root = Make(s, name, pos);
  GameObject* model = Make(s, "Model", pos, &root->transform());
  // The body sits on the model, not on the root or the parts, so the three spheres below form one
  // compound and a hit on any of them reports the model's body.
  model->AddComponent<Rigidbody>()->isKinematic = true;
  const char* zones[] = {"DeerHeadCollider", "DeerNeckCollider", "DeerBodyCollider"};
  for (int i = 0; i < 3; ++i) {
    // Parts stand one unit apart with radius 0.4, which leaves a gap of 0.2 between neighbours.
    // With the head at z 6 the spheres are entered at 5.6, 6.6 and 7.6 along the ray.
    GameObject* part = Make(s, zones[i], pos + Vec3(0, 0, 1.0f * i), &model->transform());
    part->tag = "DeerCollider";
    part->AddComponent<SphereCollider>()->radius = 0.4f;
  }
  return root;
}

TEST(PhysicsRaycast, NearestHitHonoursLayersTriggersAndCompoundChildren) {
  support::Harness h;
  h.BuildScene("Rays", [](Scene& s) {
    // Shot along +Z from the origin: a trigger at z 2, a wall at z 4 on layer 8, then the
    // animal whose head is at z 6, neck at 7 and body at 8, then the ground wall at z 12.
    GameObject* trigger = Make(s, "Sensor", {0, 0, 2});
    Box(trigger)->isTrigger = true;
    GameObject* wall = Make(s, "Fence", {0, 0, 4});
    wall->SetLayer(8);
    wall->tag = "Fence";
    // The wall is 0.2 thick, so its near face is at z 3.9.
    Box(wall, {4, 4, 0.2f});
    Animal(s, "Deer1", {0, 0, 6});
    Box(Make(s, "Rock", {0, 0, 12}));
  });
  // The rays below are cast after one step of the finished scene.
  h.Step();

  struct Case {
    int mask;
    engine::QueryTriggers triggers;
    const char* first;
    float distance;
  };
  // All layers with bit 8 cleared, which takes the fence out and leaves everything else in the way
  // of the ray.
  const int noFence = Physics::kAllLayers & ~(1 << 8);
  // Distances run to the near surface: the sensor at 2 - 0.5 = 1.5, the fence at 4 - 0.1 = 3.9,
  // the head at 6 - 0.4 = 5.6. The fourth row lets triggers count but selects layer 8, so the
  // nearer sensor is still passed over. The last row selects a layer that no object here was put
  // on, so nothing may be hit.
  const Case cases[] = {
      {Physics::kAllLayers, engine::QueryTriggers::Collide, "Sensor", 1.5f},
      {Physics::kAllLayers, engine::QueryTriggers::Ignore, "Fence", 3.9f},
      {noFence, engine::QueryTriggers::Ignore, "DeerHeadCollider", 5.6f},
      {1 << 8, engine::QueryTriggers::Collide, "Fence", 3.9f},
      {1 << 3, engine::QueryTriggers::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first ? c.first : "nothing");
    engine::RaycastHit hit;
    const bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask, hit, c.triggers);
    ASSERT_EQ(got, c.first != nullptr);
    // On a miss there is no hit to examine, and the row has no expected name to compare with.
    if (!got) continue;
    EXPECT_EQ(hit.gameObject()->name, c.first);
    EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    // The ray starts at the origin and runs along +Z with unit length, so the z of the point
    // equals the distance.
    EXPECT_NEAR(hit.point.z, c.distance, 0.02f);
    // The surface faces back towards the start of the ray, hence a normal of -1 in z.
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  }

  // The struck child keeps its own name, tag and transform; its body is the model's.
  engine::RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, noFence, hit, engine::QueryTriggers::Ignore));
  EXPECT_EQ(hit.gameObject()->tag, "DeerCollider");
  EXPECT_EQ(hit.transform(), &h.Object("Deer1/Model/DeerHeadCollider").transform());
  EXPECT_EQ(hit.rigidbody->gameObject().name, "Model");
  EXPECT_EQ(hit.transform()->root()->gameObject().name, "Deer1");

  // A ray that stops short of the animal misses it.
  EXPECT_FALSE(
      Physics::Raycast({0, 0, 0}, {0, 0, 1}, 5, noFence, hit, engine::QueryTriggers::Ignore));

  // The ray passes through everything and returns one entry per collider, even for the three that
  // share a body. In order the surfaces lie at 1.5, 3.9, 5.6, 6.6, 7.6 and 11.5.
  const auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers,
                                       engine::QueryTriggers::Collide, true);
  std::vector<std::string> names;
  for (const auto& x : all) names.push_back(x.gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Sensor", "Fence", "DeerHeadCollider",
                                             "DeerNeckCollider", "DeerBodyCollider", "Rock"}));
  // Strictly increasing, so two entries at the same distance would fail too.
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].distance, all[i].distance);
}

TEST(PhysicsRaycast, SeesEnabledMovedAndDestroyedColliders) {
  support::Harness h;
  h.BuildScene("Rays", [](Scene& s) { Animal(s, "Deer1", {0, 0, 5}); });
  h.Step();
  engine::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "DeerHeadCollider");

  // The animal walks aside: a ray in the next frame follows it.
  h.Object("Deer1").transform().SetPosition({3, 0, 5});
  h.Step();
  // The spheres now span x 2.6 to 3.4, so the old line along x 0 must find nothing; a hit would
  // mean the colliders were left behind when the root moved.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "DeerHeadCollider");

  // Disabling the head leaves the neck as the nearest; a collider made in the frame is hit.
  h.Object("Deer1/Model/DeerHeadCollider").GetComponent<SphereCollider>()->SetEnabled(false);
  // No step comes between the change and this ray, so the query itself has to take account of
  // colliders switched off, or added as below, since the last step.
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "DeerNeckCollider");
  // Its near face is at z 1.5, well before the neck's surface at 5.6.
  Box(Make(h.scene(), "Bush", {3, 0, 2}));
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Bush");

  // A hit kept across frames reads as empty once its collider is destroyed.
  engine::Destroy(&h.Object("Bush"));
  h.Step();
  EXPECT_FALSE(hit.collider);
  EXPECT_EQ(hit.gameObject(), nullptr);
  ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name, "DeerNeckCollider");
  engine::Destroy(&h.Object("Deer1"));
  h.Step();
  EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
  // With the bush and the animal both gone, the physics world must hold no bodies at all, so
  // nothing leaks when objects are destroyed.
  EXPECT_EQ(h.runtime().Get<engine::PhysicsWorld>()->bodyCount(), 0u);
}

TEST(PhysicsTriggers, EnteredOnceAndLeftOnce) {
  support::Harness h;
  h.BuildScene("Hurdle", [](Scene& s) {
    GameObject* hurdle = Make(s, "Hurdle", {0, 0, 5});
    // The trigger spans z 4.75 to 5.25. A leg of radius 0.3 overlaps it from about z 4.45 to 5.55.
    Box(hurdle, {4, 2, 0.5f})->isTrigger = true;
    hurdle->AddComponent<Recorder>();
    // The collider sits on a child of the moving body: both the child and the body hear.
    GameObject* model = Make(s, "DeerModel", {0, 0, 0});
    model->AddComponent<Rigidbody>()->isKinematic = true;
    model->AddComponent<Recorder>();
    GameObject* leg = Make(s, "Leg", {0, 0, 0}, &model->transform());
    leg->AddComponent<SphereCollider>()->radius = 0.3f;
    leg->AddComponent<Recorder>();
  });
  // Walk through the hurdle at 3 units per second, well past it.
  auto& model = h.Object("DeerModel").transform();
  // Moves 0.05 per step and ends at z 11.95. The overlap lasts some 22 steps, so an event sent on
  // every step of contact would show up as a long log.
  for (int i = 0; i < 240; ++i) {
    model.SetPosition({0, 0, i * 0.05f});
    h.Step();
  }
  // The hurdle hears the name of the child that owns the collider, not that of the moving body.
  const std::vector<std::string> once{"TriggerEnter Leg", "TriggerExit Leg"};
  EXPECT_EQ(h.Get<Recorder>("Hurdle").log, once);
  const std::vector<std::string> seen{"TriggerEnter Hurdle", "TriggerExit Hurdle"};
  EXPECT_EQ(h.Get<Recorder>("DeerModel").log, seen);
  EXPECT_EQ(h.Get<Recorder>("DeerModel/Leg").log, seen);
}

// Nothing moves here: switching the collider off must produce the exit by itself, and switching it
// on again while still inside must count as a new entry.
TEST(PhysicsTriggers, DisablingAColliderInsideEndsTheContact) {
  support::Harness h;
  h.BuildScene("Hurdle", [](Scene& s) {
    GameObject* hurdle = Make(s, "Hurdle", {0, 0, 0});
    Box(hurdle, {2, 2, 2})->isTrigger = true;
    hurdle->AddComponent<Recorder>();
    GameObject* deer = Make(s, "Deer", {0, 0, 0});
    deer->AddComponent<Rigidbody>()->isKinematic = true;
    deer->AddComponent<SphereCollider>();
  });
  h.Step(3);
  h.Object("Deer").GetComponent<SphereCollider>()->SetEnabled(false);
  h.Step(3);
  h.Object("Deer").GetComponent<SphereCollider>()->SetEnabled(true);
  h.Step(3);
  EXPECT_EQ(
      h.Get<Recorder>("Hurdle").log,
      (std::vector<std::string>{"TriggerEnter Deer", "TriggerExit Deer", "TriggerEnter Deer"}));
}

TEST(PhysicsBodies, KinematicFollowsItsObjectAndFallsOnceReleased) {
  support::Harness h;
  h.BuildScene("Fall", [](Scene& s) {
    GameObject* ground = Make(s, "Ground", {-10, 0, -10});
    // Three by three samples over 20 by 20 units, starting at the object's corner, so the ground
    // runs from -10 to 10 in x and z. Heights are fractions of the size in y: 0.5 * 4 = 2.
    engine::HeightField field;
    field.width = field.depth = 3;
    field.size = {20, 4, 20};
    field.heights.assign(9, 0.5f);  // flat at height 2
    ground->AddComponent<engine::TerrainCollider>()->terrainData = field;
    ground->AddComponent<Recorder>();
    GameObject* crate = Make(s, "Crate", {0, 10, 0});
    crate->AddComponent<Rigidbody>()->isKinematic = true;
    Box(crate);
    crate->AddComponent<Recorder>();
  });
  auto& crate = h.Object("Crate");
  auto* rb = crate.GetComponent<Rigidbody>();
  h.StepSeconds(0.5);
  // Half a second without any fall shows that gravity leaves a kinematic body alone.
  EXPECT_NEAR(crate.transform().position().y, 10, 1e-5f);

  // Moved by its object, a kinematic body is found there by the next query and step.
  crate.transform().SetPosition({5, 8, 0});
  h.Step(2);
  engine::RaycastHit hit;
  // The top of the crate is at 8 + 0.5 = 8.5. The ray at x -5 further down misses the crate, which
  // spans x 4.5 to 5.5, and reaches the ground at 2.
  ASSERT_TRUE(Physics::Raycast({5, 20, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), &crate);
  EXPECT_NEAR(hit.point.y, 8.5f, 0.02f);
  ASSERT_TRUE(Physics::Raycast({-5, 20, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Ground");
  EXPECT_NEAR(hit.point.y, 2, 0.02f);

  // Released, it falls under gravity: after 0.5 s about g t^2 / 2 = 1.2 units.
  rb->isKinematic = false;
  h.StepSeconds(0.5);
  // The tolerances leave room for the error of stepping in fixed slices; the speed to expect is
  // 9.8 * 0.5 = 4.9 downwards.
  EXPECT_NEAR(crate.transform().position().y, 8 - 1.2f, 0.15f);
  EXPECT_NEAR(rb->velocity.y, -4.9f, 0.3f);
  // It comes to rest on the terrain, touching it once.
  h.StepSeconds(3);
  EXPECT_NEAR(crate.transform().position().y, 2.5f, 0.1f);
  EXPECT_NEAR(rb->velocity.y, 0, 0.1f);
  // A single entry also means the crate did not bounce clear of the ground, which would add an
  // exit and a second entry.
  EXPECT_EQ(h.Get<Recorder>("Crate").log, std::vector<std::string>{"CollisionEnter Ground"});
  EXPECT_EQ(h.Get<Recorder>("Ground").log, std::vector<std::string>{"CollisionEnter Crate"});
  const engine::Collision& c = h.Get<Recorder>("Crate").collisions.front();
  EXPECT_EQ(c.gameObject()->name, "Ground");
  // Stops the test here if there are no contacts, because front() on an empty vector is undefined.
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_GT(c.contacts.front().normal.y, 0.9f);  // pushes the crate up
}

TEST(PhysicsBodies, ContactsNameTheTouchingChildOfACompound) {
  support::Harness h;
  h.BuildScene("Compound", [](Scene& s) {
    // A ramp of two triangles under the right-hand child only.
    GameObject* ramp = Make(s, "Ramp", {0, 0, 0});
    // Both triangles are wound so that their normals point up, towards the child above. They cover
    // x 2 to 6 at height 0.
    ramp->AddComponent<engine::MeshCollider>()->SetMesh(
        {{2, 0, -2}, {6, 0, -2}, {6, 0, 2}, {2, 0, 2}}, {0, 2, 1, 0, 3, 2});
    ramp->AddComponent<Recorder>();
    GameObject* trap = Make(s, "Trap", {-4, 0, 0});
    Box(trap, {2, 2, 2})->isTrigger = true;
    trap->AddComponent<Recorder>();
    GameObject* body = Make(s, "Body", {0, 0.2f, 0});
    // The body is kinematic and the ramp has none, yet the overlap is still expected to be
    // reported as a collision.
    body->AddComponent<Rigidbody>()->isKinematic = true;
    // Left and Right span y -0.3 to 0.7, so Left sits inside the trap and Right cuts the ramp.
    // Middle hangs at y 3 and touches neither; its name in a log would mean the wrong child was
    // reported.
    Box(Make(s, "Left", {-4, 0.2f, 0}, &body->transform()), {1, 1, 1});
    Box(Make(s, "Middle", {0, 3, 0}, &body->transform()), {1, 1, 1});
    Box(Make(s, "Right", {4, 0.2f, 0}, &body->transform()), {1, 1, 1});
  });
  h.Step(3);
  EXPECT_EQ(h.Get<Recorder>("Ramp").log, std::vector<std::string>{"CollisionEnter Right"});
  EXPECT_EQ(h.Get<Recorder>("Trap").log, std::vector<std::string>{"TriggerEnter Left"});
}

TEST(PhysicsBodies, IgnoredLayerPairsPassThrough) {
  support::Harness h;
  h.BuildScene("Layers", [](Scene& s) {
    GameObject* floor = Make(s, "Floor", {0, 0, 0});
    floor->SetLayer(8);
    Box(floor, {10, 1, 10});
    floor->AddComponent<Recorder>();
    for (int layer : {0, 9}) {
      // The layer also sets the place: x -2 for layer 0 and 2.5 for layer 9, both above the floor,
      // which spans x -5 to 5.
      GameObject* ball = Make(s, "Ball" + std::to_string(layer), {layer * 0.5f - 2, 3, 0});
      ball->SetLayer(layer);
      ball->AddComponent<Rigidbody>();
      ball->AddComponent<SphereCollider>();
    }
  });
  Physics::IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped, since an ignored pair has no order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  h.StepSeconds(2);
  // The floor's top is at 0.5 and the ball's radius is 0.5, so it rests at 1. The other ball falls
  // freely for 2 s, about 19.6 units, far below -5.
  EXPECT_NEAR(h.Object("Ball0").transform().position().y, 1.0f, 0.1f);
  EXPECT_LT(h.Object("Ball9").transform().position().y, -5);
  EXPECT_EQ(h.Get<Recorder>("Floor").log, std::vector<std::string>{"CollisionEnter Ball0"});
}

TEST(PhysicsBodies, ExplosionPushesDynamicBodiesInRangeOnly) {
  support::Harness h;
  h.BuildScene("Blast", [](Scene& s) {
    const float xs[] = {2, 4, 20};
    for (int i = 0; i < 3; ++i) {
      GameObject* g = Make(s, "Crate" + std::to_string(i), {xs[i], 0, 0});
      auto* rb = g->AddComponent<Rigidbody>();
      // Without gravity the blast is all that changes the velocity, so crates out of reach can be
      // compared with exactly zero.
      rb->useGravity = false;
      Box(g);
    }
    GameObject* pinned = Make(s, "Pinned", {0, 0, 3});
    pinned->AddComponent<Rigidbody>()->isKinematic = true;
    Box(pinned);
  });
  // A radius of zero reaches nothing, not even the nearest crate.
  Physics::AddExplosionForce(10, {0, 0, 0}, 0, 0);
  h.Step(2);
  EXPECT_EQ(h.Object("Crate0").GetComponent<Rigidbody>()->velocity, Vec3(0));

  // The push fades linearly from 10 at the centre to 0 at the radius, measured to the nearest
  // face: 8.5 for the crate at x 2 and 6.5 for the one at x 4. The crate at x 20 is out of range.
  Physics::AddExplosionForce(10, {0, 0, 0}, 10, 0);
  h.Step(2);
  const Vec3 v0 = h.Object("Crate0").GetComponent<Rigidbody>()->velocity;
  const Vec3 v1 = h.Object("Crate1").GetComponent<Rigidbody>()->velocity;
  // The nearer crate (1.5 from the blast at its face) gets more than the farther (3.5).
  EXPECT_NEAR(v0.x, 10 * (1 - 1.5f / 10), 0.2f);
  EXPECT_NEAR(v1.x, 10 * (1 - 3.5f / 10), 0.2f);
  EXPECT_EQ(h.Object("Crate2").GetComponent<Rigidbody>()->velocity, Vec3(0));
  // The pinned box is within range, its face 2.5 from the blast, and stays put because its body is
  // kinematic.
  EXPECT_NEAR(h.Object("Pinned").transform().position().z, 3, 1e-5f);
}

}  // namespace

/*
 * Keeps a Bullet world in step with the game's colliders and rigid bodies, and answers rays and
 * explosions from it. Add only queues a component; ResolvePending turns it into Bullet objects at
 * the next sync or query. FixedStep reads Transforms and settings into Bullet, steps, writes poses
 * and velocities back, then reports contacts that began or ended, so callbacks see the finished
 * step. A solid convex collider under a built Rigidbody joins that body's compound; triggers,
 * concave shapes and colliders without a Rigidbody get an object of their own. Component handles
 * and Bullet user pointers hold raw Body pointers and must be cleared with the record.
 */
#include "physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"

namespace engine {
namespace {

btVector3 ToBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
// The two libraries order the components differently: Quat's constructor takes w first,
// btQuaternion takes it last.
Quat FromBt(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
btTransform Pose(const Vec3& p, const Quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// Rigidbody angular velocity, torque and angular impulse are in degrees, Bullet's in radians: 180
// divided by this is about 3.14. Divide on the way in, multiply on the way out.
constexpr float kDegPerRad = 57.29577951308232f;
// Rays need an end point; this is far beyond any hunting ground.
constexpr float kMaxRayLength = 100000.0f;
// A manifold point counts as touching up to this separation (Bullet keeps points a little
// beyond contact for stability).
constexpr float kTouchDistance = 0.01f;

// Compares squared length, so the tolerance is 1e-5 units. It keeps rounding noise from looking
// like a change made by the game.
bool Near(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}
// q and -q are the same rotation, hence the absolute value. The dot product is the cosine of half
// the angle between them, so the limit is roughly 0.05 degrees.
bool Near(const Quat& a, const Quat& b) {
  return std::abs(glm::dot(a, b)) > 1.0f - 1e-7f;
}
// The mask keeps the shift within 32 bits; layer 3 gives 8, and a layer of 35 would wrap to the
// same bit.
std::uint32_t LayerBit(const GameObject& g) {
  return 1u << (g.layer() & 31);
}

}  // namespace

// The world's records; private to this file.
namespace physics_internal {

// One collider as built into Bullet. The key, scale and trigger flag record what the shape was
// made from, so a sync can tell by comparison whether the component has changed since.
struct Part {
  Collider* collider = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  ShapeKey key;
  Vec3 scale{1};
  bool trigger = false;
  btTransform local = btTransform::getIdentity();  // compound child pose in the body
};

// One Bullet object and what it was built from. With rb set it is a compound of zero or more
// parts; without rb it holds exactly one part, and attached is null when no Rigidbody carries it.
// The cached settings and pose are compared with the components at each sync to find changes.
struct Body {
  Rigidbody* rb = nullptr;        // the body of this Rigidbody, a compound of its parts
  Rigidbody* attached = nullptr;  // a standalone collider (trigger, mesh) moving with this body
  std::unique_ptr<btCollisionObject> object;
  // Points at the shapes owned by parts without owning them, so it has to be rebuilt when a part
  // is removed or gets a new shape.
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> placeholder;
  std::vector<std::unique_ptr<Part>> parts;
  // The union of the layer bits of all parts, so tests on it are coarse; contacts and rays check
  // the single part's layer afterwards.
  std::uint32_t layers = 0;
  bool trigger = false;  // a standalone trigger
  // Set when AddCollider appends a part, so that a batch of new colliders costs one rebuild at the
  // end of ResolvePending.
  bool needsRebuild = false;
  // Settings the Bullet body was built with.
  float mass = 0, drag = 0, angularDrag = 0;
  bool kinematic = false, gravity = true, freeze = false, detect = true;
  // Pose and motion last exchanged with the Transform and the Rigidbody's fields.
  Vec3 pos{0};
  Quat rot{1, 0, 0, 0};
  // Same units as the Rigidbody fields, so angVel is in degrees per second.
  Vec3 vel{0}, angVel{0};

  // The Rigidbody this object moves with, or null for a static collider.
  Rigidbody* owner() const { return rb ? rb : attached; }
  bool empty() const { return parts.empty(); }
};

// Two touching colliders, kept from step to step. The Refs are read again before each use, because
// a callback may destroy either collider.
struct PairState {
  Ref<Collider> a, b;  // a has the lower object slot
  bool trigger = false;
  std::vector<ContactPoint> contacts;  // normals point towards a
};

}  // namespace physics_internal
using physics_internal::Body;
using physics_internal::PairState;
using physics_internal::Part;

// The Bullet side of PhysicsWorld. It is also the world's pair filter, so Bullet calls back into
// ShouldPair whenever two bounds start to overlap.
struct PhysicsWorld::Impl : public btOverlapFilterCallback {
  explicit Impl(PhysicsWorld& owner) : self(owner) {
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, written
    // through when made: 4.4 MiB in every scene, the menus' included. A hunt has a few dozen
    // bodies; the pools take what it touches at once, and past them Bullet allocates as it goes.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config.reset(new btDefaultCollisionConfiguration(pools));
    dispatcher.reset(new btCollisionDispatcher(config.get()));
    broadphase.reset(new btDbvtBroadphase());
    solver.reset(new btSequentialImpulseConstraintSolver());
    // The world keeps raw pointers to the four objects made above, which therefore come first here
    // and go last in the destructor.
    world.reset(new btDiscreteDynamicsWorld(dispatcher.get(), broadphase.get(), solver.get(),
                                            config.get()));
    world->setGravity(btVector3(0, -9.81f, 0));
    // Static colliders are moved by hand, and their bounds updated when they move.
    world->setForceUpdateAllAabbs(false);
    // Replaces Bullet's own group and mask test: from here on needBroadphaseCollision alone
    // decides which objects pair.
    world->getPairCache()->setOverlapFilterCallback(this);
  }

  // Handles are cleared first, so components that outlive the world no longer point into it.
  // Objects leave the world before their records are freed, and the world goes before the solver,
  // broadphase and dispatcher it uses while being destroyed.
  ~Impl() override {
    for (auto& b : bodies) Forget(*b);
    for (Collider* c : pendingColliders) c->handle_ = {};
    for (Rigidbody* r : pendingBodies) r->handle_ = {};
    for (auto& b : bodies) TakeOut(*b);
    bodies.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
  }

  // ---- pairing ----------------------------------------------------------------------------

  bool LayersCollide(std::uint32_t a, std::uint32_t b) const {
    // True if at least one layer in a may touch one in b. With a holding layers 0 and 2, b holding
    // layer 3 and only 0 and 3 ignoring each other, i = 0 finds nothing but i = 2 returns true.
    for (int i = 0; a; ++i, a >>= 1)
      if ((a & 1u) && (b & ~ignore[i])) return true;
    return false;
  }

  // Decides from the cached Body fields, not the components, so those fields must be current
  // before an object is inserted or its proxy refreshed.
  bool ShouldPair(const Body& a, const Body& b) const {
    // A Rigidbody without colliders has a placeholder sphere in Bullet, which must not touch
    // anything.
    if (a.empty() || b.empty()) return false;
    Rigidbody* ra = a.owner();
    Rigidbody* rb = b.owner();
    // Two objects without a Rigidbody are both static, so no contact is wanted between them, not
    // even with a trigger.
    if (!ra && !rb) return false;
    // A trigger or concave collider must not collide with the very body that carries it.
    if (ra == rb) return false;
    if (!a.detect || !b.detect) return false;
    // Two solid kinematic bodies cannot push each other, so they are skipped; if either is a
    // trigger the pair is kept for its enter and exit messages.
    if (!a.trigger && !b.trigger && ra && rb && a.kinematic && b.kinematic) return false;
    return LayersCollide(a.layers, b.layers);
  }

  // An object whose user pointer is not set pairs with nothing.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    auto* b0 = static_cast<const Body*>(o0->getUserPointer());
    auto* b1 = static_cast<const Body*>(o1->getUserPointer());
    return b0 && b1 && ShouldPair(*b0, *b1);
  }

  static Body* BodyOf(const btCollisionObject* o) {
    return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
  }

  // The part a contact point or a ray hit belongs to: compound children carry their part.
  static Part* PartAt(const Body& b, int childIndex) {
    // Without a compound the index may be a triangle of a mesh, so it is ignored and the single
    // part is returned. An index outside the compound falls back to the first part too.
    if (b.parts.empty()) return nullptr;
    if (b.compound && childIndex >= 0 && childIndex < b.compound->getNumChildShapes())
      return static_cast<Part*>(b.compound->getChildShape(childIndex)->getUserPointer());
    return b.parts.front().get();
  }

  // ---- building ---------------------------------------------------------------------------

  static Rigidbody* FindOwner(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      for (const auto& comp : t->gameObject().components())
        if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->handle_.body) return r;
    return nullptr;
  }

  static void ColliderPose(Collider& c, Vec3& pos, Quat& rot, Vec3& scale) {
    const Transform& t = c.transform();
    // Shapes are built with positive sizes, so a mirrored scale of -2 counts as 2. The offset
    // below still goes through the real, signed Transform.
    scale = glm::abs(t.lossyScale());
    rot = t.rotation();
    pos = t.TransformPoint(c.ShapeOffset());
  }

  // Returns null when the collider yields no shape. The shape's user pointer leads back to the
  // Part, which stays at one address on the heap while its owner pointer is moved around.
  std::unique_ptr<Part> MakePart(Collider& c) {
    auto p = std::make_unique<Part>();
    p->collider = &c;
    Vec3 pos;
    Quat rot;
    ColliderPose(c, pos, rot, p->scale);
    p->key = c.Key();
    p->trigger = c.isTrigger;
    p->shape = c.BuildShape(p->scale);
    if (!p->shape) return nullptr;
    p->shape->setUserPointer(p.get());
    return p;
  }

  // Records are held by unique_ptr so that their addresses survive growth of the vector; handles
  // and Bullet user pointers depend on that.
  Body& NewBody() {
    bodies.push_back(std::make_unique<Body>());
    return *bodies.back();
  }

  // Removes the Bullet object and destroys it, leaving the record and its shapes in place. Does
  // nothing if there is no object, so a first build may call it as well.
  void TakeOut(Body& b) {
    if (!b.object) return;
    if (auto* r = btRigidBody::upcast(b.object.get()))
      world->removeRigidBody(r);
    else
      world->removeCollisionObject(b.object.get());
    b.object.reset();
  }

  void Insert(Body& b) {
    // Must come before the object is added: Bullet looks for overlaps while adding, and the filter
    // rejects objects without a Body.
    b.object->setUserPointer(&b);
    if (auto* r = btRigidBody::upcast(b.object.get()))
      world->addRigidBody(r, static_cast<int>(b.layers), -1);
    else
      world->addCollisionObject(b.object.get(), static_cast<int>(b.layers), -1);
  }

  std::uint32_t LayersOf(const Body& b) const {
    std::uint32_t l = 0;
    for (const auto& p : b.parts) l |= LayerBit(p->collider->gameObject());
    return l;
  }

  // Children are added in the order of parts, so child i is parts[i]; SyncRigid relies on this
  // when it moves a single child. The body's collision object must be rebuilt afterwards to use
  // the new compound.
  void RebuildCompound(Body& b) {
    b.compound = std::make_unique<btCompoundShape>();
    for (auto& p : b.parts) b.compound->addChildShape(p->local, p->shape.get());
  }

  // (Re)makes the Bullet body of a Rigidbody at its object's current pose, keeping its motion.
  void BuildRigid(Body& b) {
    Rigidbody& rb = *b.rb;
    TakeOut(b);
    b.mass = rb.mass;
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.freeze = rb.freezeRotation;
    b.detect = rb.detectCollisions;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.layers = LayersOf(b);
    const Transform& t = rb.transform();
    b.pos = t.position();
    b.rot = t.rotation();
    btCollisionShape* shape = b.compound.get();
    if (b.parts.empty() || !shape) {
      // A body without colliders still moves; it just touches nothing.
      if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
      shape = b.placeholder.get();
    }
    // Bullet takes a mass of 0 as immovable, which suits a kinematic body. A dynamic one is kept
    // at 1e-4 or more so that a zero or negative mass still moves.
    const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    // No motion state is given: poses are exchanged by hand in SyncRigid and WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = Pose(b.pos, b.rot);
    info.m_linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
    info.m_friction = 0.6f;
    auto body = std::make_unique<btRigidBody>(info);
    if (b.kinematic)
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet does not integrate sleeping bodies, and the velocity and force writes made here would
    // not wake one.
    body->setActivationState(DISABLE_DEACTIVATION);
    if (b.freeze) body->setAngularFactor(0);
    // The flag has to be set before Insert, since adding a rigid body gives it the world's gravity
    // unless the flag is there.
    if (!b.gravity) {
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(btVector3(0, 0, 0));
    }
    if (!b.kinematic) {
      body->setLinearVelocity(ToBt(rb.velocity));
      body->setAngularVelocity(ToBt(rb.angularVelocity / kDegPerRad));
    }
    // Records the values just handed over, so the next sync does not take them for a change made
    // by the game.
    b.vel = rb.velocity;
    b.angVel = rb.angularVelocity;
    b.object = std::move(body);
    Insert(b);
    b.needsRebuild = false;
  }

  // Builds the object of a body with a single part. Trigger flag, layers and attached state are
  // refreshed before Insert because the pair filter reads them during it.
  void BuildStandalone(Body& b) {
    TakeOut(b);
    Part& p = *b.parts.front();
    Vec3 pos, scale;
    Quat rot;
    ColliderPose(*p.collider, pos, rot, scale);
    b.pos = pos;
    b.rot = rot;
    b.trigger = p.trigger;
    b.layers = LayersOf(b);
    SyncAttachedState(b);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(p.shape.get());
    o->setWorldTransform(Pose(pos, rot));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (b.attached) {
      // Moved from its Transform like a kinematic body, and kept awake so that it is tested
      // against other objects as its Rigidbody carries it around.
      flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      o->setActivationState(DISABLE_DEACTIVATION);
    } else {
      // Static colliders are only looked at when something moves into them.
      o->setActivationState(ISLAND_SLEEPING);
    }
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setFriction(0.6f);
    b.object = std::move(o);
    Insert(b);
    world->updateSingleAabb(b.object.get());
  }

  // A standalone collider follows the kinematic and detection settings of the Rigidbody that
  // carries it; a static one keeps the defaults, not kinematic and detecting.
  void SyncAttachedState(Body& b) {
    if (!b.attached) return;
    b.kinematic = b.attached->isKinematic;
    b.detect = b.attached->detectCollisions;
  }

  // Clears the components' handles of a body about to go.
  void Forget(Body& b) {
    for (auto& p : b.parts) p->collider->handle_ = {};
    if (b.rb) b.rb->handle_ = {};
  }

  // The contacts end while the colliders are still known. Swapping with the last record makes
  // removal cheap but changes the order of bodies, and b is gone when this returns.
  void DestroyBody(Body& b) {
    for (auto& p : b.parts) ForceExits(*p->collider);
    TakeOut(b);
    auto it =
        std::find_if(bodies.begin(), bodies.end(), [&](const auto& x) { return x.get() == &b; });
    if (it != bodies.end()) {
      std::swap(*it, bodies.back());
      bodies.pop_back();
    }
  }

  void AddCollider(Collider& c) {
    Rigidbody* owner = FindOwner(c);
    auto part = MakePart(c);
    if (!part) {
      // Without a shape the collider is unregistered completely, so a later Add is accepted again.
      c.handle_ = {};
      return;
    }
    c.handle_.world = &self;
    c.handle_.pending = false;
    // Bullet's no-contact-response flag covers a whole object, so a trigger inside a compound
    // would stop the entire body from colliding. Concave shapes are kept apart as well.
    if (owner && !c.isTrigger && !c.concave()) {
      Body& b = *static_cast<Body*>(owner->handle_.body);
      Vec3 pos, scale;
      Quat rot;
      ColliderPose(c, pos, rot, scale);
      const Transform& t = owner->transform();
      const Quat inv = glm::inverse(t.rotation());
      // The collider's pose as seen from the body. With an unrotated owner at (10, 0, 0) and a
      // collider at (10, 2, 0), the local position is (0, 2, 0).
      part->local = Pose(inv * (pos - t.position()), inv * rot);
      c.handle_.body = &b;
      b.parts.push_back(std::move(part));
      b.needsRebuild = true;
      return;
    }
    Body& b = NewBody();
    b.attached = owner;
    b.parts.push_back(std::move(part));
    c.handle_.body = &b;
    BuildStandalone(b);
  }

  // Takes a built collider out of its body (the body goes when it was the collider's own).
  void Detach(Collider& c) {
    auto* b = static_cast<Body*>(c.handle_.body);
    c.handle_.body = nullptr;
    if (!b) return;
    ForceExits(c);
    if (!b->rb) {
      DestroyBody(*b);
      return;
    }
    auto& parts = b->parts;
    parts.erase(std::remove_if(parts.begin(), parts.end(),
                               [&](const auto& p) { return p->collider == &c; }),
                parts.end());
    // The old compound still points at the shape just freed, so compound and Bullet body are both
    // remade at once, even when no part remains.
    RebuildCompound(*b);
    BuildRigid(*b);
  }

  // Builds what was queued, in a fixed order: bodies, then colliders that change owner, then new
  // colliders, then the compounds that gained parts. Later stages look up owners through the
  // bodies made in the first.
  void ResolvePending() {
    if (pendingBodies.empty() && pendingColliders.empty()) return;
    std::vector<Rigidbody*> rbs;
    // Swapping empties the member list before work starts, so what is queued from here on lands in
    // a fresh list.
    rbs.swap(pendingBodies);
    for (Rigidbody* rb : rbs) {
      Body& b = NewBody();
      b.rb = rb;
      rb->handle_.body = &b;
      rb->handle_.pending = false;
      BuildRigid(b);
    }
    // A new body takes over the colliders below it that were built elsewhere.
    for (Rigidbody* rb : rbs) {
      for (Collider* c : rb->gameObject().GetComponentsInChildren<Collider>(true)) {
        // A collider without a body is already waiting in pendingColliders; queuing it again would
        // build it twice.
        if (!c->handle_.body) continue;
        auto* cur = static_cast<Body*>(c->handle_.body);
        // FindOwner now sees the new bodies. A collider stays put if its nearest Rigidbody is
        // still the one it was built for, for example when another body sits between the two.
        if (cur->owner() == FindOwner(*c)) continue;
        Detach(*c);
        c->handle_.pending = true;
        pendingColliders.push_back(c);
      }
    }
    std::vector<Collider*> cs;
    cs.swap(pendingColliders);
    for (Collider* c : cs) AddCollider(*c);
    for (auto& b : bodies) {
      if (!b->needsRebuild) continue;
      RebuildCompound(*b);
      BuildRigid(*b);
    }
  }

  // ---- following the scene ----------------------------------------------------------------

  void Requeue(Collider& c) {
    Detach(c);
    c.handle_.world = &self;
    c.handle_.pending = true;
    pendingColliders.push_back(&c);
  }

  // Reads one body's settings and pose from its components and Transforms.
  void SyncBody(Body& b, bool stepping) {
    if (b.rb) {
      SyncRigid(b, stepping);
    } else {
      SyncStandalone(b);
    }
  }

  // Bullet remembers overlapping pairs and does not ask the filter about them again. Refreshing
  // the proxy drops them, so they are judged anew with the body's current layers and flags.
  void RefreshFilter(Body& b) {
    if (b.object && b.object->getBroadphaseHandle()) {
      b.object->getBroadphaseHandle()->m_collisionFilterGroup = static_cast<int>(b.layers);
      world->refreshBroadphaseProxy(b.object.get());
    }
  }

  // Brings one Rigidbody's Bullet body up to date. Settings and shapes come before pose and
  // velocity, because a rebuild replaces the Bullet body that the later writes go to. With
  // stepping false, move requests and forces stay queued for the next step.
  void SyncRigid(Body& b, bool stepping) {
    Rigidbody& rb = *b.rb;
    // These settings affect inertia, flags or angular factor, so the body is made again; damping
    // below can be changed in place.
    if (rb.isKinematic != b.kinematic || rb.mass != b.mass || rb.useGravity != b.gravity ||
        rb.freezeRotation != b.freeze) {
      BuildRigid(b);
    }
    auto* body = btRigidBody::upcast(b.object.get());
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
      b.drag = rb.drag;
      b.angularDrag = rb.angularDrag;
      body->setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
    }
    const Transform& t = rb.transform();
    const Vec3 bodyPos = t.position();
    const Quat bodyRot = t.rotation();
    // Parts: shape changes rebuild, moved children update their place in the compound.
    bool moved = false, rebuild = false;
    // Children are placed relative to the Transform's pose, not the one cached in b, so a moved
    // object does not look like moved children.
    const Quat inv = glm::inverse(bodyRot);
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
      Part& p = *b.parts[i];
      Collider& c = *p.collider;
      if (c.isTrigger != p.trigger) {
        Requeue(c);  // rebuilds b; the loop restarts on the next sync
        return;
      }
      Vec3 pos, scale;
      Quat rot;
      ColliderPose(c, pos, rot, scale);
      const ShapeKey key = c.Key();
      if (!(key == p.key) || !Near(scale, p.scale)) {
        auto shape = c.BuildShape(scale);
        // If no shape can be built the old one stays in use, and since key and scale are not
        // updated the build is tried again at the next sync.
        if (shape) {
          shape->setUserPointer(&p);
          p.shape = std::move(shape);
          p.key = key;
          p.scale = scale;
          rebuild = true;
        }
      }
      const btTransform local = Pose(inv * (pos - bodyPos), inv * rot);
      if (!(local == p.local)) {
        p.local = local;
        // The false puts off recomputing the compound's bounds, which is done once after the loop.
        // After a shape change the whole compound is rebuilt instead, so single updates are
        // pointless.
        if (!rebuild && b.compound)
          b.compound->updateChildTransform(static_cast<int>(i), local, false);
        moved = true;
      }
    }
    if (rebuild) {
      RebuildCompound(b);
      BuildRigid(b);
      // BuildRigid destroyed the object that body pointed at.
      body = btRigidBody::upcast(b.object.get());
    } else if (moved && b.compound) {
      b.compound->recalculateLocalAabb();
    }
    const std::uint32_t layers = LayersOf(b);
    if (layers != b.layers || rb.detectCollisions != b.detect) {
      b.layers = layers;
      b.detect = rb.detectCollisions;
      RefreshFilter(b);
    }
    if (b.kinematic) {
      // A requested move wins over the Transform; position and rotation are chosen separately, so
      // asking for one keeps the other.
      const Vec3 p = rb.movePosition_.value_or(bodyPos);
      const Quat q = rb.moveRotation_.value_or(bodyRot);
      if (!Near(p, b.pos) || !Near(q, b.rot) || moved || rebuild) {
        body->setWorldTransform(Pose(p, q));
        // A step updates the bounds of awake bodies by itself, but a query runs without one and
        // would look for the body at its old place.
        if (!stepping) world->updateSingleAabb(body);
      }
      b.pos = p;
      b.rot = q;
      return;
    }
    // Dynamic: game code that moved the Transform (or asked to) teleports the body.
    const bool teleport =
        rb.movePosition_ || rb.moveRotation_ || !Near(bodyPos, b.pos) || !Near(bodyRot, b.rot);
    if (teleport) {
      const Vec3 p = rb.movePosition_.value_or(bodyPos);
      const Quat q = rb.moveRotation_.value_or(bodyRot);
      const btTransform pose = Pose(p, q);
      body->setWorldTransform(pose);
      // Bullet extends a body's bounds to its interpolated pose, which would otherwise still be
      // the old place.
      body->setInterpolationWorldTransform(pose);
      if (!stepping) world->updateSingleAabb(body);
      b.pos = p;
      b.rot = q;
      // A sync for a query keeps the request: the Transform has not moved yet, so without it the
      // next sync would see the old Transform and teleport the body back.
      if (stepping) {
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
      }
    }
    // The velocity is written only if the game changed it since the last exchange; otherwise
    // Bullet's own value stands. This comes before the forces so that they add to the new
    // velocity.
    if (!Near(rb.velocity, b.vel)) {
      body->setLinearVelocity(ToBt(rb.velocity));
      b.vel = rb.velocity;
    }
    if (!Near(rb.angularVelocity, b.angVel)) {
      body->setAngularVelocity(ToBt(rb.angularVelocity / kDegPerRad));
      b.angVel = rb.angularVelocity;
    }
    if (stepping) ApplyForces(b, *body);
  }

  // Hands over what the Rigidbody gathered since the last step and then clears it, so a push acts
  // once. An acceleration becomes a force: 5 on a mass of 2 gives 10, and a step of 0.02 then adds
  // 0.1 to the speed.
  static void ApplyForces(Body& b, btRigidBody& body) {
    Rigidbody& rb = *b.rb;
    const float mass = std::max(rb.mass, 1e-4f);
    const Vec3 force = rb.force_ + rb.acceleration_ * mass;
    if (force != Vec3(0)) body.applyCentralForce(ToBt(force));
    if (rb.impulse_ != Vec3(0)) body.applyCentralImpulse(ToBt(rb.impulse_));
    if (rb.velocityChange_ != Vec3(0))
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(rb.velocityChange_));
    if (rb.torque_ != Vec3(0)) body.applyTorque(ToBt(rb.torque_ / kDegPerRad));
    if (rb.angularImpulse_ != Vec3(0))
      body.applyTorqueImpulse(ToBt(rb.angularImpulse_ / kDegPerRad));
    rb.force_ = rb.acceleration_ = rb.impulse_ = rb.velocityChange_ = Vec3(0);
    rb.torque_ = rb.angularImpulse_ = Vec3(0);
  }

  // The counterpart of SyncRigid for a body with one part. It has no velocity or forces; its pose
  // comes from the collider's Transform.
  void SyncStandalone(Body& b) {
    Part& p = *b.parts.front();
    Collider& c = *p.collider;
    if (c.isTrigger != p.trigger) {
      if (b.attached && !c.concave()) {
        Requeue(c);  // a solid collider on a rigid body belongs in its compound
        return;
      }
      // Static and concave colliders stay standalone either way, so the flag is switched in place;
      // the pairs are refreshed because ShouldPair depends on it.
      p.trigger = b.trigger = c.isTrigger;
      int flags = b.object->getCollisionFlags();
      flags = c.isTrigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                          : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
      b.object->setCollisionFlags(flags);
      RefreshFilter(b);
    }
    Vec3 pos, scale;
    Quat rot;
    ColliderPose(c, pos, rot, scale);
    const ShapeKey key = c.Key();
    if (!(key == p.key) || !Near(scale, p.scale)) {
      if (auto shape = c.BuildShape(scale)) {
        shape->setUserPointer(&p);
        p.key = key;
        p.scale = scale;
        // The broadphase keeps pairs by object, so a new shape needs a fresh proxy.
        b.object->setCollisionShape(shape.get());
        // The old shape is freed here, so the object must already point at the new one.
        p.shape = std::move(shape);
        RefreshFilter(b);
      }
    }
    // The previous values are kept because SyncAttachedState overwrites them and a change has to
    // refresh the pairs.
    const bool detect = b.detect;
    const bool kinematic = b.kinematic;
    SyncAttachedState(b);
    const std::uint32_t layers = LayersOf(b);
    if (layers != b.layers || detect != b.detect || kinematic != b.kinematic) {
      b.layers = layers;
      RefreshFilter(b);
    }
    if (!Near(pos, b.pos) || !Near(rot, b.rot)) {
      b.object->setWorldTransform(Pose(pos, rot));
      b.pos = pos;
      b.rot = rot;
      // Static colliders are asleep and a step skips their bounds, so this is needed whether
      // stepping or not.
      world->updateSingleAabb(b.object.get());
    }
  }

  void SyncAll(bool stepping) {
    ResolvePending();
    // Index loop: a sync may requeue a collider, which can remove a standalone body.
    for (std::size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i], stepping);
    // Builds the colliders that the loop requeued, so a step or query does not run without them.
    ResolvePending();
    queryFrame = Time::frameCount();
  }

  // The first query in a frame without a sync reads all Transforms; later ones build only newly
  // added components. Transforms moved after that are seen in the next frame, or after
  // SyncTransforms.
  void PrepareQuery() {
    if (queryFrame != Time::frameCount()) {
      SyncAll(false);
    } else {
      ResolvePending();
    }
  }

  // Copies the result of a step to the Transforms and Rigidbody fields. Standalone colliders are
  // skipped, as they take their pose from the scene.
  void WriteBack() {
    for (auto& bp : bodies) {
      Body& b = *bp;
      if (!b.rb) continue;
      Rigidbody& rb = *b.rb;
      auto* body = btRigidBody::upcast(b.object.get());
      Transform& t = rb.transform();
      if (b.kinematic) {
        if (rb.movePosition_ || rb.moveRotation_) {
          // A kinematic move takes effect in the scene here, after the step, and the request is
          // then used up.
          t.SetPositionAndRotation(b.pos, b.rot);
          rb.movePosition_.reset();
          rb.moveRotation_.reset();
          b.pos = t.position();
          b.rot = t.rotation();
        }
        // A kinematic body's velocity field stays what the game set: a Transform that jumps
        // is a teleport, not a speed to carry over when the body is released.
        (void)body;
        continue;
      }
      const btTransform& w = body->getWorldTransform();
      t.SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
      // The pose is read back rather than kept from Bullet, because passing it through parent
      // Transforms can change the last digits. The next sync compares against exactly this and
      // sees no teleport.
      b.pos = t.position();
      b.rot = t.rotation();
      rb.velocity = b.vel = FromBt(body->getLinearVelocity());
      rb.angularVelocity = b.angVel = FromBt(body->getAngularVelocity()) * kDegPerRad;
    }
  }

  // ---- contacts ---------------------------------------------------------------------------

  static std::uint64_t PairKey(const Collider& a, const Collider& b) {
    const std::uint64_t x = a.slot(), y = b.slot();
    return x < y ? (x << 32 | y) : (y << 32 | x);
  }

  // A collider going away ends its contacts: the other side hears of it after the next step.
  void ForceExits(Collider& c) {
    for (auto it = touching.begin(); it != touching.end();) {
      if (it->second.a.get() == &c || it->second.b.get() == &c) {
        it->second.contacts.clear();
        forcedExits.push_back(std::move(it->second));
        it = touching.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Collects the collider pairs touching after the step. Bullet works per object, so each point is
  // filed under the two parts it belongs to and one compound can yield several pairs.
  std::unordered_map<std::uint64_t, PairState> Gather() {
    std::unordered_map<std::uint64_t, PairState> now;
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const int points = m->getNumContacts();
      if (points == 0) continue;
      const Body* b0 = BodyOf(m->getBody0());
      const Body* b1 = BodyOf(m->getBody1());
      if (!b0 || !b1) continue;
      for (int j = 0; j < points; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        // Bullet also keeps points of objects that are merely close: a separation of 0.005 counts,
        // 0.02 does not, and a negative one means overlap.
        if (pt.getDistance() > kTouchDistance) continue;
        const Part* p0 = PartAt(*b0, pt.m_index0);
        const Part* p1 = PartAt(*b1, pt.m_index1);
        if (!p0 || !p1) continue;
        Collider* c0 = p0->collider;
        Collider* c1 = p1->collider;
        // Objects are paired on the union of their layers, so the layers of the two parts
        // themselves are checked here.
        if (!LayersCollide(LayerBit(c0->gameObject()), LayerBit(c1->gameObject()))) continue;
        PairState& st = now[PairKey(*c0, *c1)];
        const bool zeroIsA = c0->slot() < c1->slot();
        if (!st.a) {
          st.a = zeroIsA ? c0 : c1;
          st.b = zeroIsA ? c1 : c0;
          st.trigger = p0->trigger || p1->trigger;
        }
        // Bullet's normal points from body 1 towards body 0.
        const Vec3 normal = FromBt(pt.m_normalWorldOnB);
        ContactPoint cp;
        cp.point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
        // Stored pointing towards a, whichever order Bullet had the bodies in; Tell turns it round
        // for b.
        cp.normal = zeroIsA ? normal : -normal;
        cp.separation = pt.getDistance();
        st.contacts.push_back(cp);
      }
    }
    return now;
  }

  // Read after WriteBack, so this is the velocity left by the step, not the one before impact.
  // Static colliders count as still.
  static Vec3 VelocityOf(const Collider& c) {
    const auto* b = static_cast<const Body*>(c.handle_.body);
    const Rigidbody* r = b ? b->owner() : nullptr;
    return r ? r->velocity : Vec3(0);
  }

  struct Delivery {
    bool enter;
    PairState pair;
  };

  // Informs one side of a pair: the components on the collider's own object and, if that is
  // another object, those on its Rigidbody's. A trigger pair passes just the other collider, so
  // the Collision stays empty.
  static void Tell(Collider& self, Collider& other, const PairState& pair, bool selfIsA,
                   bool enter) {
    std::vector<GameObject*> receivers{&self.gameObject()};
    Rigidbody* selfBody = self.attachedRigidbody();
    if (selfBody && &selfBody->gameObject() != &self.gameObject())
      receivers.push_back(&selfBody->gameObject());
    Collision col;
    if (!pair.trigger) {
      col.collider = &other;
      col.rigidbody = other.attachedRigidbody();
      col.thisCollider = &self;
      col.contacts = pair.contacts;
      if (!selfIsA)
        for (ContactPoint& cp : col.contacts) cp.normal = -cp.normal;
      col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    }
    const Ref<Collider> otherRef(&other);
    for (GameObject* g : receivers) {
      // Callbacks may add or destroy components, so the list is copied as Refs first and each one
      // is checked again right before its call.
      std::vector<Ref<Component>> comps;
      for (const auto& c : g->components()) comps.emplace_back(c.get());
      for (const Ref<Component>& r : comps) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Collider* o = otherRef.get();
        // An earlier callback destroyed the other collider, so there is nothing left to report.
        if (!o) return;
        if (pair.trigger) {
          enter ? c->OnTriggerEnter(*o) : c->OnTriggerExit(*o);
        } else {
          enter ? c->OnCollisionEnter(col) : c->OnCollisionExit(col);
        }
      }
    }
  }

  void Deliver(std::vector<Delivery>& events) {
    for (Delivery& e : events) {
      Collider* a = e.pair.a.get();
      Collider* b = e.pair.b.get();
      if (!a || !b) continue;
      Tell(*a, *b, e.pair, true, e.enter);
      // The callbacks of the first side may have destroyed either collider, so both are looked up
      // again before the second is told.
      a = e.pair.a.get();
      b = e.pair.b.get();
      if (!a || !b) continue;
      Tell(*b, *a, e.pair, false, e.enter);
    }
  }

  // Compares the pairs of this step with those of the last. If 1-2 and 1-3 touched before and 1-3
  // and 1-4 touch now, 1-2 gets an exit, 1-4 an enter and 1-3 nothing. Exits are delivered before
  // enters.
  void Contacts() {
    auto now = Gather();
    std::vector<Delivery> events;
    for (PairState& p : forcedExits) events.push_back({false, std::move(p)});
    forcedExits.clear();
    for (auto& [key, p] : touching)
      if (!now.count(key)) events.push_back({false, p});
    for (auto& [key, p] : now)
      if (!touching.count(key)) events.push_back({true, p});
    // The new state is in place before game code runs: callbacks may remove colliders, which
    // changes touching and forcedExits. The events hold their own copies, and exits forced now
    // wait for the next step.
    touching = std::move(now);
    Deliver(events);
  }

  PhysicsWorld& self;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<Body>> bodies;
  // Raw pointers: Remove takes a component out of these lists, so it has to be called before the
  // component is destroyed.
  std::vector<Collider*> pendingColliders;
  std::vector<Rigidbody*> pendingBodies;
  // Kept symmetric by IgnoreLayerCollision, so LayersCollide gives the same answer in either
  // order.
  std::uint32_t ignore[32] = {};  // bit b of ignore[a]: layers a and b do not touch
  // The pairs found by the last step, by PairKey.
  std::unordered_map<std::uint64_t, PairState> touching;
  std::vector<PairState> forcedExits;
  std::int64_t steps = 0;
  // The frame of the last full sync; -1 makes the first query do one.
  std::int64_t queryFrame = -1;
};

namespace {

// Collects ray hits part by part, so that the children of a compound are told apart and
// filtered by their own layer and trigger flag.
struct RayCollector : public btCollisionWorld::RayResultCallback {
  RayCollector(const btVector3& from, const btVector3& to, int mask, bool ignoreTriggers, bool all)
      : from(from),
        to(to),
        mask(static_cast<std::uint32_t>(mask)),
        ignoreTriggers(ignoreTriggers),
        all(all) {}

  // A coarse test on the whole object, to spare the shape test. A compound passes if one of its
  // parts is on a wanted layer; addSingleResult then checks the part that was hit.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* b =
        PhysicsWorld::Impl::BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return b && !b->empty() && (b->layers & mask) != 0 && !(ignoreTriggers && b->trigger);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const Body* b = PhysicsWorld::Impl::BodyOf(r.m_collisionObject);
    // For a compound Bullet passes the child's index in m_triangleIndex; for a mesh it really is a
    // triangle, so it is used only when the body has a compound.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Part* p = b ? PhysicsWorld::Impl::PartAt(*b, b->compound ? child : -1) : nullptr;
    // Returning the unchanged fraction leaves the ray at its length, so a rejected part does not
    // hide what lies behind it. Objects already queued for destruction count as gone.
    if (!p || !(LayerBit(p->collider->gameObject()) & mask) || (ignoreTriggers && p->trigger) ||
        p->collider->gameObject().destroyQueued())
      return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace
            ? r.m_hitNormalLocal
            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // m_closestHitFraction is not lowered in this mode, so the ray runs its full length and hits
    // come in no particular order.
    if (all) {
      // One hit per collider: a mesh may be crossed more than once.
      for (Hit& h : hits) {
        if (h.part == p) {
          if (r.m_hitFraction < h.fraction) h = {p, b, r.m_hitFraction, normal};
          return m_closestHitFraction;
        }
      }
      hits.push_back({p, b, r.m_hitFraction, normal});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
    // Shortens the ray to this hit. Bullet then reports only nearer ones, so a new hit can replace
    // the old without a comparison.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hits.assign(1, {p, b, r.m_hitFraction, normal});
    return r.m_hitFraction;
  }

  struct Hit {
    Part* part;
    const Body* body;
    float fraction;
    btVector3 normal;
  };
  btVector3 from, to;
  std::uint32_t mask;
  bool ignoreTriggers, all;
  std::vector<Hit> hits;
};

// Fractions run along the whole ray, so 0.25 of a length of 40 is a distance of 10. dir must be of
// unit length and length must be the one the ray was cast with.
RaycastHit MakeHit(const RayCollector::Hit& h, const Vec3& origin, const Vec3& dir, float length) {
  RaycastHit out;
  out.collider = h.part->collider;
  out.rigidbody = h.body->owner();
  out.distance = h.fraction * length;
  out.point = origin + dir * out.distance;
  out.normal = glm::normalize(FromBt(h.normal));
  return out;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
PhysicsWorld::~PhysicsWorld() = default;

// Advances the world by dt. Syncing first applies the game's changes and forces to this step;
// WriteBack comes before Contacts so that callbacks see the new poses and velocities.
void PhysicsWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  m.SyncAll(true);
  // With 0 substeps Bullet makes a single step of exactly dt instead of dividing it into its own
  // fixed steps.
  m.world->stepSimulation(dt, 0);
  ++m.steps;
  m.WriteBack();
  m.Contacts();
}

// With touching empty, colliders removed from now until the next step leave no forced exits
// behind.
void PhysicsWorld::SceneUnloading(Scene&) {
  // Nothing of a scene that goes hears of its contacts ending.
  impl_->touching.clear();
  impl_->forcedExits.clear();
}

// touching is kept, so pairs that still touch do not get a second enter.
void PhysicsWorld::SceneLoaded(Scene&) {
  // The old scene's colliders ended their contacts as they went; nobody is left to hear it.
  impl_->forcedExits.clear();
}

// Casts the segment from origin to origin + dir * reach. A direction of (0, 0, 5) with maxDistance
// 40 has length 5, becomes (0, 0, 1) and ends 40 units away. On a miss out is left untouched.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           int layerMask, QueryTriggers triggers, RaycastHit& out) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is refused together with zero and negative values.
  if (!(len > 0) || !(maxDistance > 0)) return false;
  impl_->PrepareQuery();
  const Vec3 dir = direction / len;
  // An infinite distance has to be cut down: infinity times a zero component of the direction
  // would be NaN.
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayCollector cb(from, to, layerMask, triggers == QueryTriggers::Ignore, false);
  impl_->world->rayTest(from, to, cb);
  if (cb.hits.empty()) return false;
  out = MakeHit(cb.hits.front(), origin, dir, reach);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggers triggers, bool sortByDistance) {
  std::vector<RaycastHit> out;
  const float len = glm::length(direction);
  if (!(len > 0) || !(maxDistance > 0)) return out;
  impl_->PrepareQuery();
  const Vec3 dir = direction / len;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  RayCollector cb(from, to, layerMask, triggers == QueryTriggers::Ignore, true);
  impl_->world->rayTest(from, to, cb);
  // Sorting by fraction equals sorting by distance, as all hits share one ray.
  if (sortByDistance)
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  out.reserve(cb.hits.size());
  for (const auto& h : cb.hits) out.push_back(MakeHit(h, origin, dir, reach));
  return out;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Both numbers serve as array index and shift count, so values outside 0 to 31 are logged and
  // change nothing.
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Write("physics: no layer pair ", a, ", ", b, " (layers are 0 to 31)");
    return;
  }
  // Runs for both orders to keep the matrix symmetric: layers 3 and 5 set bit 5 of ignore[3] and
  // bit 3 of ignore[5].
  auto set = [&](int x, int y) {
    if (ignore)
      impl_->ignore[x] |= 1u << y;
    else
      impl_->ignore[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
  // Pairs already found were judged by the old matrix.
  for (auto& body : impl_->bodies)
    if ((body->layers >> a & 1u) || (body->layers >> b & 1u)) impl_->RefreshFilter(*body);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->ignore[a] >> b) & 1u;
}

// The falloff is measured from position and the direction from the lowered centre. With power 10
// and radius 5, a body whose bounds are 2 away gets 10 * (1 - 2 / 5) = 6.
void PhysicsWorld::AddExplosionForce(float power, const Vec3& position, float radius,
                                     float upwardsModifier, ForceMode mode) {
  if (!(radius > 0)) return;
  impl_->PrepareQuery();
  const Vec3 centre = position - Vec3(0, upwardsModifier, 0);
  for (auto& bp : impl_->bodies) {
    Body& b = *bp;
    if (!b.rb || b.kinematic || !b.object) continue;
    btVector3 lo, hi;
    b.object->getCollisionShape()->getAabb(b.object->getWorldTransform(), lo, hi);
    // The point of the body's world bounds closest to position. If position lies inside them the
    // distance is 0 and the body gets full power.
    const Vec3 nearest = glm::clamp(position, FromBt(lo), FromBt(hi));
    const float d = glm::length(nearest - position);
    if (d > radius) continue;
    Vec3 dir = b.rb->transform().position() - centre;
    const float l = glm::length(dir);
    // A body sitting right on the centre has no direction of its own and is pushed straight up,
    // which also avoids dividing by zero.
    dir = l > 1e-6f ? dir / l : kUp;
    b.rb->AddForce(dir * (power * (1.0f - d / radius)), mode);
  }
}

Vec3 PhysicsWorld::gravity() const {
  return FromBt(impl_->world->getGravity());
}

// Rigid bodies carry their own copy of gravity, so existing ones are updated too; those with
// gravity switched off keep their zero.
void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->world->setGravity(ToBt(g));
  for (auto& b : impl_->bodies)
    if (b->rb && b->gravity && !b->kinematic)
      btRigidBody::upcast(b->object.get())->setGravity(ToBt(g));
}

// Skips the once-per-frame check, so Transforms changed after an earlier query of this frame are
// read as well.
void PhysicsWorld::SyncTransforms() {
  impl_->SyncAll(false);
}

// Only queues the collider, which gets its body at the next sync or query. One that already has a
// world is ignored, so adding twice does no harm.
void PhysicsWorld::Add(Collider& c) {
  if (c.handle_.world) return;
  c.handle_.world = this;
  c.handle_.pending = true;
  impl_->pendingColliders.push_back(&c);
}

// Works for pending and built colliders alike. Dropping it from the queue matters, because
// ResolvePending would otherwise use the pointer later.
void PhysicsWorld::Remove(Collider& c) {
  if (c.handle_.world != this) return;
  auto& pend = impl_->pendingColliders;
  pend.erase(std::remove(pend.begin(), pend.end(), &c), pend.end());
  impl_->Detach(c);
  c.handle_ = {};
}

// Queued like a collider. Until it is built, FindOwner passes over it and colliders below it are
// not attached to it.
void PhysicsWorld::Add(Rigidbody& rb) {
  if (rb.handle_.world) return;
  rb.handle_.world = this;
  rb.handle_.pending = true;
  impl_->pendingBodies.push_back(&rb);
}

// Takes the Rigidbody away but keeps its colliders registered: they are queued and built again
// under the next Rigidbody up the hierarchy, or as static ones.
void PhysicsWorld::Remove(Rigidbody& rb) {
  if (rb.handle_.world != this) return;
  Impl& m = *impl_;
  auto& pend = m.pendingBodies;
  pend.erase(std::remove(pend.begin(), pend.end(), &rb), pend.end());
  auto* b = static_cast<Body*>(rb.handle_.body);
  // Cleared before the colliders are rebuilt, so FindOwner no longer finds this Rigidbody.
  rb.handle_ = {};
  if (!b) return;
  // Its colliders, and those that only moved with it, find a new owner at the next sync.
  std::vector<Collider*> orphans;
  // Collected up front because Detach removes records from bodies, which must not happen while
  // looping over it.
  for (auto& p : b->parts) orphans.push_back(p->collider);
  for (auto& other : m.bodies)
    if (other->attached == &rb) orphans.push_back(other->parts.front()->collider);
  for (Collider* c : orphans) {
    // A trigger or concave collider has a body of its own, which Detach destroys. Parts of b are
    // just unhooked, since Detach would rebuild b for each of them although it is about to go.
    if (static_cast<Body*>(c->handle_.body) != b) {
      m.Detach(*c);
    } else {
      m.ForceExits(*c);
      c->handle_.body = nullptr;
    }
    c->handle_.world = this;
    c->handle_.pending = true;
    m.pendingColliders.push_back(c);
  }
  b->parts.clear();
  m.DestroyBody(*b);
}

// Null while the collider is still pending, even if there is a Rigidbody above it, and null for
// static colliders.
Rigidbody* PhysicsWorld::AttachedRigidbody(const Collider& c) const {
  const auto* b = static_cast<const Body*>(c.handle_.body);
  return b ? b->owner() : nullptr;
}

// Counts built records, standalone colliders included; pending components are not in it.
std::size_t PhysicsWorld::bodyCount() const {
  return impl_->bodies.size();
}
std::int64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}

}  // namespace engine

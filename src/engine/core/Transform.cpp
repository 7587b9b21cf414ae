/*
 * Keeps the local pose as the source and derives the world matrix and rotation from it on demand,
 * up the parent chain. Local setters mark the subtree dirty; the next world read refreshes the
 * ancestors, then the node, and caches the result. World setters convert into the parent's space
 * and go through the local ones. Changes to the hierarchy also notify the scene, whose type
 * look-ups depend on the tree.
 */
#include "core/Transform.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Scene.h"

namespace engine {

// The hierarchy is not copied: Instantiate rebuilds it for the copy.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::MarkDirty() {
  // A dirty node's descendants are dirty already (reading one cleans its ancestors first).
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  dirty_ = false;  // force the walk: children may be clean
  MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  dirty_ = false;
  MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  dirty_ = false;
  MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5,0,0), the local point (1,0,0) lands on (7,0,0).
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (parent_) {
      world_ = parent_->localToWorldMatrix() * local;
      // Rotation is carried along separately because a product of rotations and uneven scales can
      // hold shear, from which no clean rotation can be read back.
      worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }
Quat Transform::rotation() const {
  // Called only to refresh worldRotation_, which is stale while the node is dirty.
  localToWorldMatrix();
  return worldRotation_;
}
Vec3 Transform::lossyScale() const {
  const Mat4& m = localToWorldMatrix();
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void Transform::SetPosition(const Vec3& p) {
  // Under an unrotated parent at (10,0,0) with scale 2, world (14,0,0) becomes local (2,0,0).
  SetLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1)) : p);
}
void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1));
}

void Transform::Translate(const Vec3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
  const float len = glm::length(axis);
  if (len < 1e-8f) return;
  const Quat turn = glm::angleAxis(glm::radians(degrees), axis / len);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * rotation());
}

void Transform::Rotate(const Vec3& euler, Space space) {
  const Quat turn = EulerToQuat(euler);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(std::size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

// Descends one name per pass: "A/B" takes A, then searches A's children for B. The first match is
// final, with no return to a later sibling of the same name. An empty path yields this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->gameObject().name == part && !c->gameObject().destroyQueued()) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

std::size_t Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : gameObject().scene()->roots();
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
  if (!parent_) return;
  gameObject().scene()->StructureChanged();
  auto& list = parent_->children_;
  list.erase(std::find(list.begin(), list.end(), this));
  // The index counts positions after the removal: moving A to 2 in [A,B,C] leaves [B,C], then
  // gives [B,C,A]. Larger values are clamped to the end.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), this);
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  gameObject().scene()->StructureChanged();
  auto& list = parent_->children_;
  list.erase(std::find(list.begin(), list.end(), this));
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose must be read before detaching, while the old parent still defines it.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  Transform* old = parent_;
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  gameObject().scene()->RootsChanged(*this, old);
  if (worldPositionStays) {
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
    // World scale 6 under a parent of scale 2 gives local 3. The lower bound prevents division by
    // zero under a flattened parent.
    localScale_ = worldScale / glm::max(parentScale, Vec3(1e-6f));
    SetRotation(worldRot);
    SetPosition(worldPos);
  }
  // Needed even when the local values are kept, since the cached world pose still belongs to the
  // old parent.
  dirty_ = false;
  MarkDirty();
  // Active state depends on the ancestors, so it is refreshed once the new parent and pose are in
  // place.
  gameObject().scene()->RefreshActive(gameObject());
}

}  // namespace engine

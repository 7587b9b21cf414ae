#pragma once
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a GameObject and its place in the hierarchy. Every object
// has exactly one, its first component. World values are computed when read and cached behind
// a dirty flag that a change sets on the whole subtree.
class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  // Local pose, relative to the parent.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
  }

  void Translate(const Vec3& delta, Space space = Space::Self);
  // Turns by `degrees` about `axis`, an axis of the world or of this object.
  void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);
  void LookAt(const Transform& target, const Vec3& worldUp = kUp) {
    LookAt(target.position(), worldUp);
  }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Re-parents (nullptr: to the scene root). With worldPositionStays the world pose is kept,
  // else the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by "/"; nullptr when absent.
  Transform* Find(std::string_view path) const;
  Transform* root();
  bool IsChildOf(const Transform& other) const;
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);

 private:
  friend class Scene;
  friend class GameObject;
  void MarkDirty();
  void DetachFromParent();

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable bool dirty_ = true;
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
};

}  // namespace engine

/*
 * Gives components their access to the owning object and passes routines and delayed calls on to
 * that object's scene, which stores them. Most of these methods follow owner_ unchecked, so they
 * need an attached component; isActiveAndEnabled and SetEnabled also work without an owner.
 */
#include "core/Component.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"

namespace engine {

// A copy is an unattached component with the same field values; the scene gives it an owner.
Component::Component(const Component& other)
    : Object(other), type_(other.type_), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

bool Component::isActiveAndEnabled() const {
  // A component queued for destruction counts as inactive at once, although it still exists.
  return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyQueued_;
}

void Component::SetEnabled(bool enabled) {
  // Setting the same value again must not reach the scene as a change.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) owner_->scene()->ComponentEnabledChanged(*this);
}

std::uint64_t Component::StartRoutine(Routine routine) {
  return owner_->scene()->AddRoutine(*this, std::move(routine));
}
void Component::StopRoutine(std::uint64_t id) { owner_->scene()->StopRoutine(id); }
void Component::StopAllRoutines() { owner_->scene()->StopRoutines(*this); }

void Component::Invoke(std::string_view operation, float delay, Arg arg) {
  // Checking now reports a wrong name where it is used, not after the delay.
  if (!type_->FindOperation(operation)) {
    Log::Write(owner_->name, ": ", type_->name, " has no operation \"", operation,
               "\" to call later");
    return;
  }
  // The name is copied because the caller's view may not outlive the delay.
  owner_->scene()->AddDelayedCall(*this, std::string(operation), delay, std::move(arg));
}
void Component::CancelInvoke() { owner_->scene()->CancelDelayedCalls(*this, {}); }
void Component::CancelInvoke(std::string_view operation) {
  // An empty name is what CancelInvoke() passes to cancel without naming an operation, so here it
  // is ignored.
  if (!operation.empty()) owner_->scene()->CancelDelayedCalls(*this, operation);
}
bool Component::IsInvoking(std::string_view operation) const {
  return owner_->scene()->HasDelayedCall(*this, operation);
}

bool Component::Call(std::string_view operation, const Arg& arg) {
  const OperationInfo* op = type_->FindOperation(operation);
  if (!op) return false;
  op->call(*this, arg);
  return true;
}

}  // namespace engine

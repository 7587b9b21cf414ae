/*
 * Scales design coordinates by the current screen size, and answers whether the back key went down
 * and whether a network link is up. The results hold only until the screen size changes, because W
 * and H are read on each call.
 */
#include "ui/Utils_new.h"

#include <ifaddrs.h>
#include <net/if.h>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace {
float W() {
  return static_cast<float>(engine::Screen::width());
}
float H() {
  return static_cast<float>(engine::Screen::height());
}
}  // namespace

// On a screen 1920 wide, getX(400) is 960.
float Utils_new::getX(float valX) {
  return valX / 800.0f * 100.0f / 100.0f * W();
}

float Utils_new::getY(float valY) {
  return valY / 480.0f * 100.0f / 100.0f * H();
}

// On 1920 x 1080 an x of 1 becomes about 1.067; on 800 x 480 it stays 1.
engine::Vec3 Utils_new::getVector3(float x, float y, float z) {
  return {x * 480.0f / 800.0f * W() / H(), y, z};
}

void Utils_new::makeMultiresObject(engine::GameObject& object) {
  engine::Transform& t = object.transform();
  engine::Vec3 scale = t.localScale();
  engine::Vec3 position = t.localPosition();
  scale.x = scale.x * 640.0f / 960.0f * W() / H();
  position.x = position.x * 640.0f / 960.0f * W() / H();
  t.SetLocalScale(scale);
  t.SetLocalPosition(position);
}

float Utils_new::getMultiObjectX(const engine::GameObject& object) {
  return object.transform().localScale().x * 640.0f / 960.0f * W() / H();
}

float Utils_new::getMultiObjectY(const engine::GameObject& object) {
  return object.transform().localScale().y * 960.0f / 640.0f * W() / H();
}

float Utils_new::getMultiObjPosX(float x) {
  return x * 640.0f / 960.0f * W() / H();
}

bool Utils_new::isBackKeyPressed() const {
  return engine::Input::backKeyDown();
}

// Looks at interface flags and sends nothing, so true does not prove that a host can be reached.
bool Utils_new::isInternetConnected() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // An interface without an address has a null ifa_addr, which must be skipped before its family
    // is read.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    const int family = a->ifa_addr->sa_family;
    up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
         (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(list);
  return up;
}

/*
 * Holds the application's identity and answers questions about version, platform and network.
 * InternetReachable copies the flags and family of each getifaddrs entry, frees the list, and
 * leaves the decision to AnyRoutable, which needs no system access.
 */
#include "services/AppInfo.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <utility>

#ifndef TALLGRASS_VERSION
#define TALLGRASS_VERSION "0.0.0"
#endif

namespace engine {

namespace {
// Built on first use, so a static registration in another source file can set it before main,
// whatever the initialisation order.
AppIdentity& Current() {
  static AppIdentity identity;
  return identity;
}
}  // namespace

void AppInfo::SetIdentity(AppIdentity identity) { Current() = std::move(identity); }
const AppIdentity& AppInfo::Identity() { return Current(); }

std::string AppInfo::productName() { return Current().productName; }
std::string AppInfo::identifier() { return Current().identifier; }

std::string AppInfo::platformName() {
#if defined(__linux__)
  return "Linux";
#else
  return "Unknown";
#endif
}

std::string AppInfo::version() {
  return TALLGRASS_VERSION;
}

bool AppInfo::AnyRoutable(const std::vector<Interface>& interfaces) {
  for (const Interface& i : interfaces) {
    if (!(i.flags & IFF_UP) || (i.flags & IFF_LOOPBACK)) continue;
    if (i.family == AF_INET || i.family == AF_INET6) return true;
  }
  return false;
}

bool AppInfo::InternetReachable() {
  ifaddrs* list = nullptr;
  // A failed query counts as unreachable.
  if (getifaddrs(&list) != 0) return false;
  std::vector<Interface> found;
  for (ifaddrs* a = list; a; a = a->ifa_next)
    found.push_back({a->ifa_flags, a->ifa_addr ? a->ifa_addr->sa_family : 0});
  freeifaddrs(list);
  return AnyRoutable(found);
}

}  // namespace engine

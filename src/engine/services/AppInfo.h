#pragma once
#include <string>
#include <vector>

namespace engine {

// What the game may ask about itself and the machine it runs on.
class AppInfo {
 public:
  static std::string productName();   // "Tallgrass"
  static std::string identifier();    // reverse-domain id; store and rating pages are keyed by it
  static std::string platformName();  // "Linux" on our builds
  static std::string version();

  // True when some network interface could carry traffic: up, not loopback, with an IPv4 or
  // IPv6 address. It says nothing about whether a server answers; it is what the menus need to
  // decide whether offering a web page makes sense. Reads the interfaces on every call (a few
  // microseconds).
  static bool InternetReachable();

  // One interface address as getifaddrs reports it: its interface flags (IFF_*) and the
  // address family (AF_*; 0 when the interface has no address).
  struct Interface {
    unsigned flags = 0;
    int family = 0;
  };
  static bool AnyRoutable(const std::vector<Interface>& interfaces);
};

}  // namespace engine

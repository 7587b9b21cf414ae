#pragma once
#include <string>
#include <vector>

namespace engine {

// Who the application is. The engine has no name of its own: the game hands its identity over
// from a static registration in its own code (before main, so that every program linked with
// the game, the tests included, names its files alike).
struct AppIdentity {
  std::string productName = "Game";  // shown to the player: the window's title, --help
  std::string fileName = "game";     // files and folders: the data folder, the log, the
                                     // screenshots, share/<fileName>, the command's name
  std::string identifier = "org.example.game";  // reverse-domain id
  std::string summary;               // one line for --help after the product's name
};

// What the game may ask about itself and the machine it runs on.
class AppInfo {
 public:
  static void SetIdentity(AppIdentity identity);
  static const AppIdentity& Identity();

  static std::string productName();   // Identity().productName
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

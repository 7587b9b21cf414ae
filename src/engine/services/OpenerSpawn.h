#pragma once
#include <string>

namespace engine {

// Hands an address AddressOpener accepted to the platform: the desktop's opener `program`
// (fork and exec, no shell), or a new browser tab. False, with `error` set, when that failed.
bool SpawnOpener(const std::string& program, const std::string& url, std::string& error);

}  // namespace engine

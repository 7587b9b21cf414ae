#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

// The publisher's pages that the about dialog opens (assets/config/pages.json). A missing or
// broken entry is reported once and left empty, and an empty page opens nothing.
struct AboutPages {
  std::string facebook, twitter, gplus, youtube, more, privacyPolicy;
  std::array<std::string, 5> promotions;

  static AboutPages Parse(std::string_view text, const std::string& file);
  static AboutPages Load(const std::filesystem::path& file);
  // The shipped file, read once.
  static const AboutPages& Get();
};

#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

// The publisher's pages that the about dialog opens (assets/config/pages.json), each with the
// label its button shows. A missing or broken entry is reported once and left empty: an empty
// address opens nothing, an empty label leaves the button's own.
struct AboutPages {
  struct Page {
    std::string label, address;
  };
  // `news` is the publisher's own news page: the third page button once went to a social
  // service that has closed, and keeps its operation's name.
  Page facebook, twitter, news, youtube, more, privacyPolicy;
  std::array<Page, 5> promotions;

  // The dialog's page buttons in the order its `pageLabels` lists their labels: the four
  // service pages, the developer page, the five promotions, the privacy policy.
  static constexpr std::size_t kButtons = 11;
  std::array<const Page*, kButtons> InButtonOrder() const;

  static AboutPages Parse(std::string_view text, const std::string& file);
  static AboutPages Load(const std::filesystem::path& file);
  // The shipped file, read once.
  static const AboutPages& Get();
};

/*
 * Reads the about dialog's page addresses from a JSON file. Get loads the file on its first call
 * and keeps the result; Load reads the text and Parse picks out the entries. Faults are logged and
 * leave their entries empty, so callers receive a usable object in each of these cases.
 */
#include "ui/AboutPages.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace {
// Leaves the output as it was, here empty, when the key is absent or not a string.
void Read(const nlohmann::json& j, const char* key, std::string& out, const std::string& file) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_string()) {
    engine::Log::Write(file, ": ", key, ": missing or not a text; that page opens nothing");
    return;
  }
  out = it->get<std::string>();
}
}  // namespace

AboutPages AboutPages::Parse(std::string_view text, const std::string& file) {
  AboutPages p;
  // The last argument turns exceptions off: broken text gives a discarded value, which fails the
  // object test below.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    engine::Log::Write(file, ": not a JSON object; the about pages open nothing");
    return p;
  }
  Read(j, "facebook", p.facebook, file);
  Read(j, "twitter", p.twitter, file);
  Read(j, "gplus", p.gplus, file);
  Read(j, "youtube", p.youtube, file);
  Read(j, "more", p.more, file);
  Read(j, "privacyPolicy", p.privacyPolicy, file);
  const auto promos = j.find("promotions");
  if (promos == j.end() || !promos->is_array()) {
    engine::Log::Write(file, ": promotions: missing or not a list; those pages open nothing");
    return p;
  }
  // Runs over the fixed slots, not the file's list: a shorter list logs its missing slots and
  // extra entries are ignored.
  for (std::size_t i = 0; i < p.promotions.size(); ++i) {
    if (i < promos->size() && (*promos)[i].is_string())
      p.promotions[i] = (*promos)[i].get<std::string>();
    else
      engine::Log::Write(file, ": promotions[", i,
                         "]: missing or not a text; that page opens nothing");
  }
  return p;
}

AboutPages AboutPages::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    engine::Log::Write(file.string(), ": cannot be read; the about pages open nothing");
    return {};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), file.string());
}

const AboutPages& AboutPages::Get() {
  // A function-local static is set up once, even with several threads calling.
  static const AboutPages pages = Load(engine::Resources::AssetsDir() / "config" / "pages.json");
  return pages;
}

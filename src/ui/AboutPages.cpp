/*
 * Turns a JSON text into the entries behind the about dialog's buttons. Load reads the file into
 * one string, Parse picks out the named entries and the promotions list, and the helpers copy each
 * label and address. Malformed content is logged rather than thrown: an entry that fails keeps its
 * empty strings, and the entries after it are still read.
 */
#include "ui/AboutPages.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace {
void ReadText(const nlohmann::json& page, const char* key, std::string& out,
              const std::string& file, const std::string& where) {
  const auto it = page.find(key);
  if (it == page.end() || !it->is_string())
    engine::Log::Write(file, ": ", where, ".", key, ": missing or not a text");
  else
    out = it->get<std::string>();
}

void ReadPage(const nlohmann::json& page, AboutPages::Page& out, const std::string& file,
              const std::string& where) {
  if (!page.is_object()) {
    engine::Log::Write(file, ": ", where, ": missing or not an object; that page opens nothing");
    return;
  }
  ReadText(page, "label", out.label, file, where);
  ReadText(page, "address", out.address, file, where);
}

void Read(const nlohmann::json& j, const char* key, AboutPages::Page& out,
          const std::string& file) {
  const auto it = j.find(key);
  ReadPage(it == j.end() ? nlohmann::json() : *it, out, file, key);
}
}  // namespace

AboutPages AboutPages::Parse(std::string_view text, const std::string& file) {
  AboutPages p;
  // The false turns parse exceptions off: broken text yields a discarded value, which is no object
  // and so takes the early return.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    engine::Log::Write(file, ": not a JSON object; the about pages open nothing");
    return p;
  }
  Read(j, "facebook", p.facebook, file);
  Read(j, "twitter", p.twitter, file);
  Read(j, "news", p.news, file);
  Read(j, "youtube", p.youtube, file);
  Read(j, "more", p.more, file);
  Read(j, "privacyPolicy", p.privacyPolicy, file);
  const auto promos = j.find("promotions");
  if (promos == j.end() || !promos->is_array()) {
    engine::Log::Write(file, ": promotions: missing or not a list; those pages open nothing");
    return p;
  }
  // Runs over the fixed slots, not the list: with three entries in the file, slots 3 and 4 get a
  // null value and are logged, while entries past the fifth are ignored.
  for (std::size_t i = 0; i < p.promotions.size(); ++i)
    ReadPage(i < promos->size() ? (*promos)[i] : nlohmann::json(), p.promotions[i], file,
             "promotions[" + std::to_string(i) + "]");
  return p;
}

std::array<const AboutPages::Page*, AboutPages::kButtons> AboutPages::InButtonOrder() const {
  // The pointers lead into this object, so they hold only as long as it lives.
  return {&facebook,      &twitter,       &news,          &youtube,
          &more,          &promotions[0], &promotions[1], &promotions[2],
          &promotions[3], &promotions[4], &privacyPolicy};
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
  static const AboutPages pages = Load(engine::Resources::AssetsDir() / "config" / "pages.json");
  return pages;
}

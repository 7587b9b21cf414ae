#include "services/AdConfig.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Json.h"
#include "core/Log.h"
#include "services/AppInfo.h"

namespace engine {

std::string DefaultHeadline() {
  std::string name = AppInfo::productName();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Banner:
      return "banner";
    case AdKind::Rewarded:
      return "rewarded";
  }
  return "?";
}

// Works on its own copy of the text. FillIn("Close in {seconds}", "seconds", "3") looks for
// "{seconds}" and returns "Close in 3"; text without the marker comes back unchanged.
std::string AdConfig::FillIn(std::string text, std::string_view name, std::string_view value) {
  std::string key(1, '{');
  key.append(name).push_back('}');
  // The search goes on behind the inserted value, so a value that itself contains the marker is
  // not expanded again and the loop ends.
  for (std::size_t at = text.find(key); at != std::string::npos;
       at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

// Kind and number must both match, so interstitial 0 and banner 0 are different placements. The
// result points into `placements` and goes stale when that vector grows or is destroyed.
const AdConfig::Placement* AdConfig::Find(AdKind kind, int placement) const {
  for (const Placement& p : placements)
    if (p.kind == kind && p.placement == placement) return &p;
  return nullptr;
}

namespace {
using nlohmann::json;

// Reads one file's entries, reporting each fault once with the file and the entry's path.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // The message promises the default, so a caller must leave its output untouched after reporting.
  // An empty entry name leaves the path out of the line.
  void Fault(const std::string& entry, const std::string& what) const {
    Log::Write(file_, ": ", entry.empty() ? "" : Log::OneLine(entry, 80) + ": ", Log::OneLine(what, 200),
               "; using the default");
  }

  // A value for a message: short, whatever its size.
  static std::string Excerpt(const json& v) {
    std::string s = v.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
  }

  // Keys the file may have at this level; others are reported (a typo would silently lose a
  // setting otherwise).
  void Known(const json& object, const std::string& at,
             std::initializer_list<const char*> keys) const {
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (const char* k : keys) known = known || key == k;
      if (!known) Log::Write(file_, ": ", Log::OneLine(Join(at, key), 80), ": unknown entry, ignored");
    }
  }

  static std::string Join(const std::string& at, const std::string& key) {
    return at.empty() ? key : at + "." + key;
  }

  // Null means either absent, which is silent, or of the wrong type, which is reported; the caller
  // skips the block in both cases. The pointer refers into `parent`, which must outlive it.
  const json* Object(const json& parent, const std::string& at, const char* key) const {
    const auto it = parent.find(key);
    if (it == parent.end()) return nullptr;
    if (!it->is_object()) {
      Fault(Join(at, key), "expected an object, got " + Excerpt(*it));
      return nullptr;
    }
    return &*it;
  }

  // `out` changes only when the key holds a string, so the caller's initial value serves as the
  // default. A JSON null counts as a wrong type and is reported.
  void Text(const json& parent, const std::string& at, const char* key, std::string& out) const {
    const auto it = parent.find(key);
    if (it == parent.end()) return;
    if (!it->is_string()) return Fault(Join(at, key), "expected a text, got " + Excerpt(*it));
    out = it->get<std::string>();
  }

  void Number(const json& parent, const std::string& at, const char* key, float& out, float min,
              float max) const {
    const auto it = parent.find(key);
    if (it == parent.end()) return;
    if (!it->is_number()) return Fault(Join(at, key), "expected a number, got " + Excerpt(*it));
    // Read into a local first, so a refused number leaves `out` as it was. The range includes both
    // ends, and the negated test also refuses a NaN. With 16 to 240, a banner height of 300 is
    // reported and the default 56 stays.
    float v = 0;
    if (!JsonNumberAs(*it, v) || !(v >= min && v <= max))
      return Fault(Join(at, key),
                   "expected a number from " + std::to_string(static_cast<int>(min)) + " to " +
                       std::to_string(static_cast<int>(max)) + ", got " + Excerpt(*it));
    out = v;
  }

  void Texts(const json& parent, const std::string& at, const char* key,
             std::vector<std::string>& out) const {
    const auto it = parent.find(key);
    if (it == parent.end()) return;
    if (!it->is_array()) return Fault(Join(at, key), "expected a list of texts, got " + Excerpt(*it));
    // The new list replaces the old one as a whole. ["a", 5, "b"] yields "a" and "b" with one line
    // logged for index 1; an empty list empties `out`.
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& v = (*it)[i];
      if (!v.is_string()) {
        Log::Write(file_, ": ", Join(at, key), "[", i, "]: expected a text, got ", Excerpt(v),
                   "; dropped");
        continue;
      }
      lines.push_back(v.get<std::string>());
    }
    out = std::move(lines);
  }

  // An entry with a fault is dropped whole, since a placement cannot work with a part missing. The
  // checks stop at the first fault, and the entries after it are still read.
  void Placements(const json& root, AdConfig& c) const {
    const auto it = root.find("placements");
    if (it == root.end()) return;
    if (!it->is_array()) return Fault("placements", "expected a list, got " + Excerpt(*it));
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& e = (*it)[i];
      const std::string at = "placements[" + std::to_string(i) + "]";
      // Only writes the line; the `continue` after each call is what skips the entry.
      auto drop = [&](const std::string& entry, const std::string& what) {
        Log::Write(file_, ": ", entry, ": ", what, "; placement dropped");
      };
      if (!e.is_object()) {
        drop(at, "expected an object, got " + Excerpt(e));
        continue;
      }
      Known(e, at, {"placement", "kind", "unit"});
      AdConfig::Placement p;
      const auto number = e.find("placement");
      int placement = -1;
      // A number written as 2.0 is a floating-point value to the JSON library and is refused, as
      // is -1. The end test comes first because an end iterator may not be dereferenced.
      if (number == e.end() || !number->is_number_integer() || !JsonNumberAs(*number, placement) ||
          placement < 0) {
        drop(at + ".placement", "expected a whole number from 0, got " +
                                    (number == e.end() ? std::string("nothing") : Excerpt(*number)));
        continue;
      }
      p.placement = placement;
      const auto kind = e.find("kind");
      const std::string k = (kind != e.end() && kind->is_string()) ? kind->get<std::string>() : "";
      if (k == "interstitial")
        p.kind = AdKind::Interstitial;
      else if (k == "banner")
        p.kind = AdKind::Banner;
      else if (k == "rewarded")
        p.kind = AdKind::Rewarded;
      else {
        drop(at + ".kind", "expected interstitial, banner or rewarded, got " +
                               (kind == e.end() ? std::string("nothing") : Excerpt(*kind)));
        continue;
      }
      const auto unit = e.find("unit");
      // The type is tested before get, which throws on a non-string; that would reach the catch in
      // Parse and cost the whole config instead of this entry.
      if (unit == e.end() || !unit->is_string() || unit->get<std::string>().empty()) {
        drop(at + ".unit", "expected the ad unit's name, got " +
                               (unit == e.end() ? std::string("nothing") : Excerpt(*unit)));
        continue;
      }
      p.unit = unit->get<std::string>();
      // Searches the entries accepted so far, so the first of two equal ones wins. This keeps each
      // pair of kind and number unique.
      if (c.Find(p.kind, p.placement)) {
        drop(at, std::string("a second ") + AdKindName(p.kind) + " placement " +
                     std::to_string(p.placement));
        continue;
      }
      c.placements.push_back(std::move(p));
    }
  }

 private:
  std::string file_;
};
}  // namespace

AdConfig AdConfig::Parse(std::string_view text, const std::string& file, const std::string& appId) {
  AdConfig c;
  const Reader r(file);
  json root;
  try {
    root = ParseJson(text, file, {.comments = true});
  } catch (const LoadError& e) {
    Log::Write(e.what(), "; no ad placements are configured");
    return c;
  }
  // Whatever else goes wrong in the library is one line too, and no placements.
  try {
    if (!root.is_object()) {
      Log::Write(file, ": expected an object at the top, got ", root.type_name(),
                 "; no ad placements are configured");
      return c;
    }
    r.Known(root, "", {"rateUs", "storePage", "banner", "largeBanner", "placements", "house"});
    r.Text(root, "", "rateUs", c.rateUsAddress);
    r.Text(root, "", "storePage", c.storePageAddress);
    c.rateUsAddress = FillIn(c.rateUsAddress, "appId", appId);
    c.storePageAddress = FillIn(c.storePageAddress, "appId", appId);

    if (const json* b = r.Object(root, "", "banner")) {
      r.Known(*b, "banner", {"unit", "edge", "height"});
      r.Text(*b, "banner", "unit", c.bannerUnitId);
      // Starts as the default, so a missing key passes both tests below without a fault and
      // bannerEdge stays at Bottom.
      std::string edge = "bottom";
      r.Text(*b, "banner", "edge", edge);
      if (edge == "top")
        c.bannerEdge = Edge::Top;
      else if (edge != "bottom")
        r.Fault("banner.edge", "expected top or bottom, got \"" + edge + "\"");
      r.Number(*b, "banner", "height", c.bannerHeight, 16, 240);
    }
    if (const json* l = r.Object(root, "", "largeBanner")) {
      r.Known(*l, "largeBanner", {"width", "height"});
      // Width and height are judged separately: a width of 2000 with a height of 100 gives 300 by
      // 100.
      r.Number(*l, "largeBanner", "width", c.largeBannerSize.x, 32, 1024);
      r.Number(*l, "largeBanner", "height", c.largeBannerSize.y, 16, 1024);
    }
    r.Placements(root, c);

    if (const json* h = r.Object(root, "", "house")) {
      r.Known(*h, "house", {"interstitial", "rewarded", "banner"});
      if (const json* i = r.Object(*h, "house", "interstitial")) {
        const std::string at = "house.interstitial";
        r.Known(*i, at, {"label", "headline", "tagline", "close", "closeIn"});
        r.Text(*i, at, "label", c.interstitial.label);
        r.Text(*i, at, "headline", c.interstitial.headline);
        r.Text(*i, at, "tagline", c.interstitial.tagline);
        r.Text(*i, at, "close", c.interstitial.closeText);
        r.Text(*i, at, "closeIn", c.interstitial.closeInText);
      }
      if (const json* v = r.Object(*h, "house", "rewarded")) {
        const std::string at = "house.rewarded";
        r.Known(*v, at, {"label", "headline", "tagline", "countdown", "close"});
        r.Text(*v, at, "label", c.rewarded.label);
        r.Text(*v, at, "headline", c.rewarded.headline);
        r.Text(*v, at, "tagline", c.rewarded.tagline);
        r.Text(*v, at, "countdown", c.rewarded.countdownText);
        r.Text(*v, at, "close", c.rewarded.closeText);
      }
      if (const json* b = r.Object(*h, "house", "banner")) {
        r.Known(*b, "house.banner", {"headline", "lines"});
        r.Text(*b, "house.banner", "headline", c.bannerHeadline);
        r.Texts(*b, "house.banner", "lines", c.bannerLines);
      }
    }
  } catch (const std::exception& e) {
    Log::Write(file, ": ", Log::OneLine(e.what(), 200), "; no ad placements are configured");
    // A fresh config, not `c`, which may be half filled when the exception arrives.
    return AdConfig{};
  }
  return c;
}

AdConfig AdConfig::Load(const std::filesystem::path& file, const std::string& appId) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Write(file.string(), ": cannot read the ad settings; no ad placements are configured");
    return AdConfig{};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), appId);
}

}  // namespace engine

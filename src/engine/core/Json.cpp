/*
 * Turns JSON text or a whole file into a document, and reports parse failures as a LoadError that
 * starts with the caller's label. ReadJsonFile loads the bytes and passes them to ParseJson, which
 * does the parsing and the depth check.
 */
#include "core/Json.h"

#include <fstream>
#include <sstream>

#include "core/Log.h"

namespace engine {

nlohmann::json ParseJson(std::string_view text, const std::string& label, JsonOptions options) {
  using json = nlohmann::json;
  // The callback sees every value as it is entered, with its depth: a too deep document stops
  // before it is built (the loaders that walk it recurse).
  bool tooDeep = false;
  const json::parser_callback_t depthBound = [&tooDeep](int depth, json::parse_event_t event,
                                                        json&) {
    if (depth > kMaxJsonDepth &&
        (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)) {
      tooDeep = true;
      // The text stays empty because this exception only stops the parser; tooDeep lets the
      // handler below fall out of the try block, so that the last line throws the labelled
      // message.
      throw LoadError("");
    }
    return true;
  };
  try {
    return json::parse(text.begin(), text.end(), depthBound, /*allow_exceptions=*/true,
                       options.comments);
  } catch (const LoadError&) {
    if (!tooDeep) throw;
  } catch (const json::parse_error& e) {
    // parse_error is itself a json::exception, so it has to be caught first to get its own
    // wording.
    throw LoadError(label + ": not valid JSON: " + Log::OneLine(e.what(), 200));
  } catch (const json::exception& e) {
    throw LoadError(label + ": not readable JSON: " + Log::OneLine(e.what(), 200));
  } catch (const std::exception& e) {
    throw LoadError(label + ": cannot be read: " + Log::OneLine(e.what(), 200));
  }
  throw LoadError(label + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& label,
                            JsonOptions options) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(label + ": cannot be read");
  std::ostringstream text;
  // An empty file gets past this point and is then reported by ParseJson as not valid JSON.
  text << in.rdbuf();
  if (in.bad()) throw LoadError(label + ": cannot be read");
  return ParseJson(text.str(), label, options);
}

}  // namespace engine

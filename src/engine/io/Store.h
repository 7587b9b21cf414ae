#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

// The persistent store: prefs.sqlite in the data folder, one table
//   prefs(key TEXT PRIMARY KEY NOT NULL, value)
// with ints as INTEGER, floats as REAL and texts as TEXT. Reads and writes work on memory;
// Save writes the changed keys in one transaction. A key stored with another type than the
// one asked for reads as the default. A file that is not a readable store is moved aside and
// a fresh one starts; a Save that fails keeps the values in memory and the next Save retries.
class Store {
 public:
  using Value = std::variant<int, float, std::string>;

  // Opens (or creates) <folder>/prefs.sqlite. Never throws: on trouble it logs one line and
  // keeps working in memory.
  explicit Store(std::filesystem::path folder);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);

  // Writes every change since the last successful Save, durably. False when it failed.
  bool Save();
  std::size_t pendingChanges() const { return dirty_.size() + deleted_.size(); }
  const std::filesystem::path& file() const { return file_; }

 private:
  bool Open();
  bool ReadAll();
  void Close();
  void MoveAside(const std::string& why);
  void Set(std::string_view key, Value v);

  std::filesystem::path folder_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  std::set<std::string, std::less<>> deleted_;
};

// The store of the running game, for components: Prefs::GetInt("totalcash").
class Prefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void Save();

 private:
  static Store& Current();
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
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
// one asked for reads as the default.
//
// Whole numbers are read as 64-bit. One beyond the int range reads as the nearest int
// (10000000000 as 2147483647), and writing that same nearest int back leaves the stored
// number as it is: a saturating read-modify-write never wraps or lowers what is on disk.
//
// Opening checks the file: one that is not a readable store, fails SQLite's integrity check
// (a key index that disagrees with its table too), or whose schema is not exactly the table
// above (no primary key, other columns, a view, a trigger, another table) is moved aside to
// prefs.sqlite.broken-<seconds>[-n] (never over an earlier one) and a fresh store starts with
// the key/value rows that could still be read from
// it. A store locked by another process is left alone and the values are kept in memory. A
// Save that fails keeps the values in memory and the next Save retries; the first failure of a
// run calls the save-failure notice once.
class Store {
 public:
  using Value = std::variant<std::int64_t, float, std::string>;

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
  // Called once, at the first Save of this store that fails (the game shows a notice).
  void SetSaveFailureNotice(std::function<void()> notice) { notice_ = std::move(notice); }
  // Called after every Save that wrote changes (the browser copies the file to its storage).
  void SetSavedHook(std::function<void()> saved) { saved_ = std::move(saved); }
  bool anySaveFailed() const { return anySaveFailed_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  enum class Shape { Good, Empty, Wrong, Unreadable, Busy };
  using Rows = std::map<std::string, Value, std::less<>>;

  bool Open();
  bool OpenConnection();
  Shape Inspect(std::string& why);
  // Reads prefs' key/value rows into `out`; the SQLite result (SQLITE_DONE when all were read).
  int ReadRows(Rows& out, bool salvage);
  void Merge(Rows rows, bool markDirty);
  void Close();
  bool MoveAside(const std::string& why);
  void Set(std::string_view key, Value v);
  bool SaveFailed();

  std::filesystem::path folder_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  std::set<std::string, std::less<>> deleted_;
  std::function<void()> notice_;
  std::function<void()> saved_;
  bool anySaveFailed_ = false;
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

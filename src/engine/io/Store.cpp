#include "engine/io/Store.h"

#include <sqlite3.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Store::Store(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / "prefs.sqlite") {
  Open();
}

Store::~Store() { Close(); }

void Store::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void Store::MoveAside(const std::string& why) {
  Close();
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  std::filesystem::path aside = file_;
  aside += ".broken-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec)
    Log::Write("store: ", file_.string(), " ", why, " and cannot be moved aside (", ec.message(),
               "); starting with an empty store in memory");
  else
    Log::Write("store: ", file_.string(), " ", why, "; moved to ", aside.string(),
               " and starting a fresh store");
}

bool Store::Open() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  const bool existed = std::filesystem::exists(file_, ec);
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    Log::Write("store: cannot open ", file_.string(), ": ", db_ ? sqlite3_errmsg(db_) : "no memory",
               "; values are kept in memory until a save succeeds");
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  if (existed && ReadAll()) return true;
  // A readable database without our table (an empty file is one) just gets the table.
  const bool readable =
      existed && sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                              nullptr) == SQLITE_OK;
  if (existed && !readable) {
    MoveAside("is not a readable store");
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
      Close();
      return false;
    }
  }
  char* err = nullptr;
  if (sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)",
                   nullptr, nullptr, &err) != SQLITE_OK) {
    Log::Write("store: cannot create the table in ", file_.string(), ": ", err ? err : "?",
               "; values are kept in memory until a save succeeds");
    sqlite3_free(err);
    Close();
    return false;
  }
  return true;
}

bool Store::ReadAll() {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
    return false;
  std::map<std::string, Value, std::less<>> read;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!k) continue;
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_INTEGER: read[k] = static_cast<int>(sqlite3_column_int64(st, 1)); break;
      case SQLITE_FLOAT: read[k] = static_cast<float>(sqlite3_column_double(st, 1)); break;
      case SQLITE_TEXT:
        read[k] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        break;
      default: break;  // NULL or BLOB: not a value the game wrote
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return false;
  // Values set before the file was readable (a retry after a failed open) win.
  for (auto& [k, v] : read)
    if (!dirty_.count(k) && !deleted_.count(k)) values_[k] = std::move(v);
  return true;
}

int Store::GetInt(std::string_view key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

float Store::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string Store::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

bool Store::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Store::Set(std::string_view key, Value v) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(v));
  else
    it->second = std::move(v);
  dirty_.emplace(key);
  if (auto d = deleted_.find(key); d != deleted_.end()) deleted_.erase(d);
}

void Store::SetInt(std::string_view key, int value) { Set(key, value); }
void Store::SetFloat(std::string_view key, float value) { Set(key, value); }
void Store::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void Store::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (auto d = dirty_.find(key); d != dirty_.end()) dirty_.erase(d);
  deleted_.emplace(key);
}

bool Store::Save() {
  if (dirty_.empty() && deleted_.empty()) return true;
  if (!db_ && !Open()) {
    Log::Write("store: save failed, ", pendingChanges(), " change(s) kept for the next save");
    return false;
  }
  auto exec = [&](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); };
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  bool ok = exec("BEGIN IMMEDIATE") == SQLITE_OK &&
            sqlite3_prepare_v2(db_,
                               "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, &put, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) ==
                SQLITE_OK;
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const Value& v = values_.at(*it);
    sqlite3_reset(put);
    sqlite3_bind_text(put, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&v)) sqlite3_bind_int64(put, 2, *i);
    else if (const float* f = std::get_if<float>(&v)) sqlite3_bind_double(put, 2, *f);
    else {
      const std::string& s = std::get<std::string>(v);
      sqlite3_bind_text(put, 2, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    ok = sqlite3_step(put) == SQLITE_DONE;
  }
  for (auto it = deleted_.begin(); ok && it != deleted_.end(); ++it) {
    sqlite3_reset(del);
    sqlite3_bind_text(del, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
    ok = sqlite3_step(del) == SQLITE_DONE;
  }
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (ok) ok = exec("COMMIT") == SQLITE_OK;
  if (!ok) {
    Log::Write("store: save to ", file_.string(), " failed (", sqlite3_errmsg(db_), "); ",
               pendingChanges(), " change(s) kept for the next save");
    exec("ROLLBACK");
    return false;
  }
  dirty_.clear();
  deleted_.clear();
  return true;
}

// ---- Prefs -----------------------------------------------------------------------------

Store& Prefs::Current() { return *Runtime::Current().store; }
int Prefs::GetInt(std::string_view key, int d) { return Current().GetInt(key, d); }
float Prefs::GetFloat(std::string_view key, float d) { return Current().GetFloat(key, d); }
std::string Prefs::GetString(std::string_view key, std::string_view d) {
  return Current().GetString(key, d);
}
bool Prefs::HasKey(std::string_view key) { return Current().HasKey(key); }
void Prefs::SetInt(std::string_view key, int v) { Current().SetInt(key, v); }
void Prefs::SetFloat(std::string_view key, float v) { Current().SetFloat(key, v); }
void Prefs::SetString(std::string_view key, std::string_view v) { Current().SetString(key, v); }
void Prefs::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void Prefs::Save() { Current().Save(); }

}  // namespace engine

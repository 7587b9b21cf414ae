/*
 * Keeps named integers, floats and texts in memory, backed by one SQLite file. Getters and setters
 * work on values_ alone, while dirty_ and deleted_ note what the file lacks until Save writes both
 * in one transaction. Open inspects the file first: a good one is read in, a busy one is left
 * alone, and a broken one is salvaged, moved aside and replaced. Without a usable file the store
 * goes on from memory, and the next Save with changes tries Open again. The Prefs functions
 * forward to the store of the current Runtime.
 */
#include "io/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>

#include "core/Log.h"
#include "core/Runtime.h"

namespace engine {

namespace {

// The one schema a store has, as SQLite keeps its text (whitespace and case aside).
constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value)";
// Rows, bytes and steps a salvage of a broken file may take (a view can be endless).
constexpr int kMaxSalvageRows = 100000;
constexpr int kMaxValueBytes = 1 << 20;
// Counted in SQLite's virtual machine instructions, not rows, so it also ends a query that never
// yields a row.
constexpr int kMaxSalvageSteps = 50'000'000;

// Drops whitespace except one space between two letters or digits, and lowers the case: "CREATE
// TABLE Prefs ( key" becomes "create table prefs(key". Both sides of a comparison must go through
// it.
std::string Normalised(std::string_view sql) {
  std::string out;
  bool space = false;
  for (char c : sql) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      space = true;
      continue;
    }
    if (space && !out.empty() && std::isalnum(static_cast<unsigned char>(out.back())) &&
        std::isalnum(static_cast<unsigned char>(c)))
      out.push_back(' ');
    space = false;
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

std::string Text(sqlite3_stmt* st, int column) {
  // The text is fetched before its length, because fetching may convert the value and change the
  // byte count. Using the length keeps zero bytes inside a text; a NULL value gives an empty
  // string.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  if (!p) return {};
  return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
}

bool IsBusy(int rc) {
  // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and
  // 517 & 0xff is 5, SQLITE_BUSY.
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Renames without ever replacing an existing file: false when `to` exists (or on failure).
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::error_code& ec) {
  ec.clear();
#ifdef RENAME_NOREPLACE  // Linux's C library; not the browser's
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two mean the flag or the call is not supported, so the check below takes over. Other
  // errors are final, among them an existing target, which MoveAside answers with another name.
  if (errno != EINVAL && errno != ENOSYS) {
    ec = std::error_code(errno, std::generic_category());
    return false;
  }
#endif
  // A file system without the flag: check first (only this process moves stores aside).
  if (std::filesystem::exists(to, ec) || ec) {
    if (!ec) ec = std::make_error_code(std::errc::file_exists);
    return false;
  }
  std::filesystem::rename(from, to, ec);
  return !ec;
}

}  // namespace

// folder_ must be declared before file_ in the class, as file_ is built from it. A failed Open
// does not stop construction.
Store::Store(std::filesystem::path folder)
    : folder_(std::move(folder)), file_(folder_ / "prefs.sqlite") {
  Open();
}

Store::~Store() {
  // Does not save: changes made since the last successful Save are lost here.
  Close();
}

void Store::Close() {
  if (db_) sqlite3_close(db_);
  // A null db_ is how Save knows that it must open the file again. SQLite refuses to close a
  // connection with unfinished statements, so each one must be finalized before this is called.
  db_ = nullptr;
}

bool Store::MoveAside(const std::string& why) {
  Close();
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  const std::string base = file_.string() + ".broken-" + std::to_string(stamp);
  std::error_code ec;
  std::filesystem::path aside;
  // Tries base, then base-2 up to base-1000, and goes on only while the name is taken. After the
  // loop an empty ec means the rename worked.
  for (int n = 1; n <= 1000; ++n) {
    aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (RenameNoReplace(file_, aside, ec)) break;
    if (ec != std::errc::file_exists) break;
  }
  if (ec) {
    Log::Write("store: ", file_.string(), " ", why, " and cannot be moved aside (", ec.message(),
               "); values are kept in memory until a save succeeds");
    return false;
  }
  // Its journal belongs with it: left behind, it is not the fresh store's.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path from = file_, to = aside;
    // The companions take the same new name plus their suffix, so SQLite can still pair them with
    // the file moved aside.
    from += suffix;
    to += suffix;
    std::error_code ignored;
    if (std::filesystem::exists(from, ignored)) RenameNoReplace(from, to, ignored);
  }
  Log::Write("store: ", file_.string(), " ", why, "; moved to ", aside.string(),
             " and starting a fresh store");
  return true;
}

bool Store::OpenConnection() {
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    Log::Write("store: cannot open ", file_.string(), ": ", db_ ? sqlite3_errmsg(db_) : "no memory",
               "; values are kept in memory until a save succeeds");
    // SQLite can hand out a connection even when opening fails, and it has to be closed too.
    Close();
    return false;
  }
  // Waits up to 2000 milliseconds for another process's lock before a call reports busy.
  sqlite3_busy_timeout(db_, 2000);
  // A file is data, not code: its schema may not call unsafe functions or be written to.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  return true;
}

// Decides what Open does with the file. Busy is tested ahead of unreadable both times, because a
// locked file is not a broken one and must not be moved aside.
Store::Shape Store::Inspect(std::string& why) {
  sqlite3_stmt* st = nullptr;
  // The argument 1 stops the check at its first fault; a sound file gives the single row "ok".
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &st, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) verdict = Text(st, 0);
  }
  sqlite3_finalize(st);
  if (IsBusy(rc)) return Shape::Busy;
  if (rc != SQLITE_ROW) {
    why = "is not a readable store";
    return Shape::Unreadable;
  }
  if (verdict != "ok") {
    why = "is damaged (" + verdict.substr(0, 80) + ")";
    return Shape::Unreadable;
  }
  // Exactly the table and its primary key's index; anything else is another shape.
  rc = sqlite3_prepare_v2(db_, "SELECT type, name, sql FROM sqlite_master", -1, &st, nullptr);
  int objects = 0;
  bool table = false, index = false, other = false;
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    ++objects;
    const std::string type = Text(st, 0), name = Text(st, 1), sql = Text(st, 2);
    if (type == "table" && name == "prefs" && Normalised(sql) == Normalised(kCreateTable))
      table = true;
    else if (type == "index" && name == "sqlite_autoindex_prefs_1" &&
             sqlite3_column_type(st, 2) == SQLITE_NULL)
      index = true;
    else
      other = true;
    // Back to OK so that the loop condition steps again; the loop ends with SQLITE_DONE or an
    // error.
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (IsBusy(rc)) return Shape::Busy;
  if (rc != SQLITE_DONE && rc != SQLITE_OK) {
    why = "is not a readable store";
    return Shape::Unreadable;
  }
  // A file without any table is no fault; Open goes on to create the table in it.
  if (objects == 0) return Shape::Empty;
  if (table && index && !other) return Shape::Good;
  why = "is not of the store's shape (one table prefs(key TEXT PRIMARY KEY NOT NULL, value))";
  return Shape::Wrong;
}

int Store::ReadRows(Rows& out, bool salvage) {
  // A salvage reads what a broken file still gives, within bounds: a view may never end.
  int steps = 0;
  if (salvage)
    sqlite3_progress_handler(
        db_, 1000,
        [](void* n) { return ++*static_cast<int*>(n) > kMaxSalvageSteps / 1000 ? 1 : 0; }, &steps);
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr);
  int rows = 0;
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    // Leaves rc at OK, which the return below turns into SQLITE_DONE: a capped salvage counts as
    // finished.
    if (salvage && ++rows > kMaxSalvageRows) break;
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT) continue;  // not a key the game wrote
    const std::string k = Text(st, 0);
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_INTEGER:
        out[k] = static_cast<std::int64_t>(sqlite3_column_int64(st, 1));
        break;
      case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(st, 1);
        // Beyond a float: not a value the game wrote.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
          out[k] = static_cast<float>(d);
        break;
      }
      case SQLITE_TEXT:
        out[k] = Text(st, 1);
        break;
      default:
        break;  // NULL or BLOB: not a value the game wrote
    }
  }
  sqlite3_finalize(st);
  // The handler points at the local step counter and must be gone before this function returns.
  if (salvage) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
  return rc == SQLITE_OK ? SQLITE_DONE : rc;
}

void Store::Merge(Rows rows, bool markDirty) {
  // Values set before the file was readable (a retry after a failed open) win.
  for (auto& [k, v] : rows) {
    // If "level" was set to 5 while the file was closed and the file says 3, 5 stays; a key
    // deleted meanwhile does not come back.
    if (dirty_.count(k) || deleted_.count(k)) continue;
    // Salvaged rows are not in the fresh file yet, so they count as changes for the next Save.
    // Rows read from a good file do not.
    if (markDirty) dirty_.insert(k);
    values_[k] = std::move(v);
  }
}

bool Store::Open() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Asked before the connection is opened, because opening may create the file.
  const bool existed = std::filesystem::exists(file_, ec);
  if (!OpenConnection()) return false;
  Rows carried;
  if (existed) {
    std::string why;
    Shape shape = Inspect(why);
    if (shape == Shape::Good) {
      Rows read;
      const int rc = ReadRows(read, false);
      if (rc == SQLITE_DONE) {
        Merge(std::move(read), false);
        return true;
      }
      // The partly read rows are dropped; for an unreadable file the salvage below reads again
      // from the start.
      shape = IsBusy(rc) ? Shape::Busy : Shape::Unreadable;
      why = "cannot be read to the end";
    }
    if (shape == Shape::Busy) {
      Log::Write("store: ", file_.string(),
                 " is in use by another process; values are kept in memory until a save succeeds");
      Close();
      return false;
    }
    if (shape == Shape::Wrong || shape == Shape::Unreadable) {
      // Must come before MoveAside, which closes the connection the rows are read through.
      ReadRows(carried, true);
      if (!MoveAside(why) || !OpenConnection()) {
        // The salvaged values live on in memory, marked as changes, and a later Save tries the
        // whole opening again.
        Merge(std::move(carried), true);
        return false;
      }
    }
  }
  // Reached with a new file, an empty one or the fresh one that follows a file moved aside.
  char* err = nullptr;
  if (sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)",
                   nullptr, nullptr, &err) != SQLITE_OK) {
    Log::Write("store: cannot create the table in ", file_.string(), ": ", err ? err : "?",
               "; values are kept in memory until a save succeeds");
    sqlite3_free(err);
    Close();
    Merge(std::move(carried), true);
    return false;
  }
  if (!carried.empty()) {
    Log::Write("store: ", carried.size(), " value(s) carried into the fresh store");
    Merge(std::move(carried), true);
    // db_ is set by now, so this Save does not call Open again. If it fails, the values stay
    // marked for the next one.
    Save();
  }
  return true;
}

namespace {
int Saturated(std::int64_t v) {
  // A stored 3,000,000,000 reads as 2,147,483,647 where int has 32 bits.
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}
}  // namespace

int Store::GetInt(std::string_view key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  // Types are not converted: a key holding a float or a text gives the default here, and the other
  // getters do likewise.
  const std::int64_t* v = std::get_if<std::int64_t>(&it->second);
  return v ? Saturated(*v) : def;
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

bool Store::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Store::Set(std::string_view key, Value v) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(v));
  else
    it->second = std::move(v);
  // Marked even when the value is the same as before. A key is in dirty_ or deleted_ but not in
  // both, so Save never writes and deletes the same one.
  dirty_.emplace(key);
  if (auto d = deleted_.find(key); d != deleted_.end()) deleted_.erase(d);
}

void Store::SetInt(std::string_view key, int value) {
  // A stored number beyond the int range, written back as the int it reads as: unchanged.
  if (auto it = values_.find(key); it != values_.end())
    if (const std::int64_t* v = std::get_if<std::int64_t>(&it->second))
      if (*v != value && Saturated(*v) == value) return;
  Set(key, static_cast<std::int64_t>(value));
}
void Store::SetFloat(std::string_view key, float value) {
  Set(key, value);
}
void Store::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void Store::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (auto d = dirty_.find(key); d != dirty_.end()) dirty_.erase(d);
  // Noted even for a key that was never saved; its DELETE then simply matches no row.
  deleted_.emplace(key);
}

bool Store::Save() {
  // With nothing to write, the file is not touched or even opened.
  if (dirty_.empty() && deleted_.empty()) return true;
  if (!db_ && !Open()) {
    Log::Write("store: save failed, ", pendingChanges(), " change(s) kept for the next save");
    return SaveFailed();
  }
  auto exec = [&](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); };
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  // IMMEDIATE takes the write lock at the start, so a busy file shows here and not halfway through
  // the rows.
  bool ok =
      exec("BEGIN IMMEDIATE") == SQLITE_OK &&
      sqlite3_prepare_v2(db_,
                         "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                         -1, &put, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK;
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    // A key in dirty_ is also in values_, since DeleteKey removes it from both; at() would throw
    // otherwise.
    const Value& v = values_.at(*it);
    // A statement that has been stepped must be reset before new values can be bound.
    sqlite3_reset(put);
    sqlite3_bind_text(put, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
    if (const std::int64_t* i = std::get_if<std::int64_t>(&v))
      sqlite3_bind_int64(put, 2, *i);
    else if (const float* f = std::get_if<float>(&v))
      sqlite3_bind_double(put, 2, *f);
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
  // Done on failure as well, where a statement that was not prepared is null and finalizing it
  // does nothing.
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (ok) ok = exec("COMMIT") == SQLITE_OK;
  if (!ok) {
    // The message is taken before ROLLBACK, which would replace it with its own result.
    Log::Write("store: save to ", file_.string(), " failed (", sqlite3_errmsg(db_), "); ",
               pendingChanges(), " change(s) kept for the next save");
    exec("ROLLBACK");
    return SaveFailed();
  }
  // Cleared only after the commit; until then a failure keeps all changes for another try.
  dirty_.clear();
  deleted_.clear();
  if (saved_) saved_();
  return true;
}

bool Store::SaveFailed() {
  // The notice goes out at the first failure only; later ones are just logged by Save. Returning
  // false lets Save end with this call.
  if (!anySaveFailed_) {
    anySaveFailed_ = true;
    if (notice_) notice_();
  }
  return false;
}

// ---- Prefs -----------------------------------------------------------------------------

Store& Prefs::Current() {
  // The current Runtime must have a store; the pointer is not checked.
  return *Runtime::Current().store;
}
int Prefs::GetInt(std::string_view key, int d) {
  return Current().GetInt(key, d);
}
float Prefs::GetFloat(std::string_view key, float d) {
  return Current().GetFloat(key, d);
}
std::string Prefs::GetString(std::string_view key, std::string_view d) {
  return Current().GetString(key, d);
}
bool Prefs::HasKey(std::string_view key) {
  return Current().HasKey(key);
}
void Prefs::SetInt(std::string_view key, int v) {
  Current().SetInt(key, v);
}
void Prefs::SetFloat(std::string_view key, float v) {
  Current().SetFloat(key, v);
}
void Prefs::SetString(std::string_view key, std::string_view v) {
  Current().SetString(key, v);
}
void Prefs::DeleteKey(std::string_view key) {
  Current().DeleteKey(key);
}
void Prefs::Save() {
  // The result is dropped here, so callers learn of a failure only through the log or the store's
  // notice.
  Current().Save();
}

}  // namespace engine

/*
 * Tests the key/value store kept in prefs.sqlite. Values change in memory at once and reach the
 * file on Save. Opening a store decides what becomes of an existing file: a good one is used, a
 * damaged or wrongly shaped one is renamed and replaced, and a locked one is left alone and joined
 * later. The tests prepare and inspect files through their own SQLite connections, so the store's
 * answers are not checked against itself. Opening may log, so log capture has to start before the
 * Store is constructed.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Store.h"
#include "state/Saturating.h"
#include "support/Harness.h"

namespace {

// What the file really holds: key -> "type:value" as SQLite reports it.
std::map<std::string, std::string> FileContents(const std::filesystem::path& file) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  // Opened read-only, so looking at a file never creates it. A file that cannot be opened gives an
  // empty map.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
  sqlite3_stmt* st = nullptr;
  // Without a prefs table the prepare fails and st stays null, which the loop tests for. typeof
  // keeps the integer 340 apart from the text 340, since both would print alike.
  sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM prefs", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW)
    out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + ":" +
        reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

TEST(StoreTest, ValuesKeepTheirSqliteTypesAndReadBackAfterARestart) {
  support::TempDir dir;
  {
    // The inner block ends this store before the file is opened again, so the second store can
    // only know what was saved.
    engine::Store s(dir.path());
    EXPECT_EQ(s.GetInt("unlockedlevels", 1), 1);  // absent: the default
    EXPECT_EQ(s.GetInt("totalcash"), 0);
    EXPECT_EQ(s.GetString("Selected Gun"), "");
    s.SetInt("totalcash", 340);
    s.SetFloat("Music", 0.25f);
    s.SetString("Selected Gun", "Rifle");
    EXPECT_EQ(s.GetInt("totalcash"), 340);  // at once, before any save
    // Setting a value does not touch the stored rows; only Save does.
    EXPECT_TRUE(FileContents(s.file()).empty());
    EXPECT_TRUE(s.Save());
  }
  const auto file = dir.path() / "prefs.sqlite";
  EXPECT_EQ(FileContents(file), (std::map<std::string, std::string>{
                                    {"Music", "real:0.25"},
                                    {"Selected Gun", "text:Rifle"},
                                    {"totalcash", "integer:340"}}));
  engine::Store again(dir.path());
  EXPECT_EQ(again.GetInt("totalcash"), 340);
  // The default differs from the saved value, so falling back to it would show.
  EXPECT_FLOAT_EQ(again.GetFloat("Music", 0.6f), 0.25f);
  EXPECT_EQ(again.GetString("Selected Gun"), "Rifle");
}

TEST(StoreTest, AKeyStoredWithAnotherTypeReadsAsTheDefaultAndKeysAreCaseSensitive) {
  support::TempDir dir;
  engine::Store s(dir.path());
  s.SetFloat("Sound", 0.5f);
  // There is no conversion between types: the stored 0.5 is not rounded to an int, and the
  // caller's default of 7 comes back.
  EXPECT_EQ(s.GetInt("Sound", 7), 7);
  EXPECT_EQ(s.GetString("Sound", "x"), "x");
  s.SetInt("rateus", 3);
  EXPECT_EQ(s.GetInt("rateUs"), 0);
  s.SetInt("Sound", 2);  // a write replaces the type too
  EXPECT_EQ(s.GetInt("Sound"), 2);
  EXPECT_FLOAT_EQ(s.GetFloat("Sound", 0.6f), 0.6f);
}

TEST(StoreTest, AFileThatIsNotAStoreIsMovedAsideAndAFreshStoreStarts) {
  support::TempDir dir;
  std::ofstream(dir.path() / "prefs.sqlite") << "this is not a database, just garbage bytes.......";
  engine::Log::SetQuiet(true);
  engine::Log::StartCapture();
  // The constructor itself finds the garbage, renames the file and starts afresh, so the messages
  // are captured around it.
  engine::Store s(dir.path());
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("moved to"), std::string::npos) << log;
  s.SetInt("totalcash", 5);
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(FileContents(s.file()).at("totalcash"), "integer:5");
  // rfind with position 0 tests whether the name starts with the prefix; each match adds 1.
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    aside += e.path().filename().string().rfind("prefs.sqlite.broken-", 0) == 0;
  EXPECT_EQ(aside, 1);
}

TEST(StoreTest, AFolderThatCannotBeWrittenKeepsValuesInMemoryAndTheNextSaveRetries) {
  // A data folder under a plain file can never be made, for root as well.
  support::TempDir dir;
  // The store's folder would have to lie below this plain file, so creating it fails whatever
  // rights the user has.
  const auto blocker = dir.path() / "blocker";
  std::ofstream(blocker) << "x";
  const auto folder = blocker / "data";
  engine::Log::SetQuiet(true);
  engine::Log::StartCapture();
  engine::Store s(folder);
  s.SetInt("totalcash", 99);
  EXPECT_FALSE(s.Save());
  EXPECT_NE(engine::Log::StopCapture().find("kept for the next save"), std::string::npos);
  EXPECT_EQ(s.GetInt("totalcash"), 99);
  // The failed save leaves the change queued, and this queue is what the later save writes.
  EXPECT_EQ(s.pendingChanges(), 1u);
  // The obstacle is replaced by a real folder while the same store stays open: Save must try the
  // folder again and not remember the earlier failure.
  std::filesystem::remove(blocker);
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(FileContents(folder / "prefs.sqlite").at("totalcash"), "integer:99");
}

TEST(StoreTest, AReadOnlyStoreFileFailsToSaveWithoutLosingValues) {
  // Works as root too: SQLite refuses to write a database opened read-only by its journal lock.
  support::TempDir dir;
  {
    engine::Store s(dir.path());
    s.SetInt("totalcash", 1);
    ASSERT_TRUE(s.Save());
  }
  // Opened before the lock is taken, so the opening succeeds and only the save meets the lock.
  engine::Store s(dir.path());
  sqlite3* lock = nullptr;
  ASSERT_EQ(sqlite3_open(s.file().c_str(), &lock), SQLITE_OK);
  // An exclusive transaction on a second connection keeps other connections from writing. It
  // changes no data, so the rollback merely releases the file.
  ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::Log::SetQuiet(true);
  s.SetInt("totalcash", 2);
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(s.GetInt("totalcash"), 2);
  sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(lock);
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(FileContents(s.file()).at("totalcash"), "integer:2");
}

TEST(StoreTest, AnOrderlyQuitSaves) {
  support::TempDir dir;
  {
    support::HarnessOptions o;
    o.dataDir = dir.path();
    support::Harness h(o);
    h.BuildScene("s", [](engine::Scene&) {});
    // No Save is called in this test; the value can reach the file only through the orderly end of
    // the run.
    engine::Prefs::SetInt("totalkills", 12);
    engine::Quit();
    h.app().Run();  // ends after the frame in which the quit was asked for
  }
  // Read after the harness is gone, so the store has let go of the file.
  EXPECT_EQ(FileContents(dir.path() / "prefs.sqlite").at("totalkills"), "integer:12");
}

}  // namespace

namespace {

// Runs SQL on a store file of our own making, as another program would have left it.
void MakeFile(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << "\n" << sql;
  sqlite3_free(err);
  sqlite3_close(db);
}

// Lists the stores that were moved aside. A rollback journal moved along with its store carries
// the same prefix and is skipped, so the size counts stores and not files.
std::vector<std::filesystem::path> Aside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind("prefs.sqlite.broken-", 0) == 0 &&
        e.path().filename().string().find("-journal") == std::string::npos)
      out.push_back(e.path());
  return out;
}

// Lists tables, indexes, views and triggers as type:name, sorted by name, so a leftover of the old
// file would show up in the comparison.
std::string Schema(const std::filesystem::path& file) {
  std::string out;
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT type || ':' || name FROM sqlite_master ORDER BY name", -1, &st, nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW)
    out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + ";";
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// The right shape. The value column has no declared type, so SQLite keeps each value in the type
// it was given. NOT NULL is spelled out because SQLite otherwise accepts NULL in a text primary
// key.
const char* const kGood = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value);";

// Stores of every wrong shape: each is moved aside (the file kept for a look), a fresh store
// of the right shape starts with the key/value rows that could be read, and it saves.
TEST(StoreTest, AStoreOfTheWrongShapeIsMovedAsideAndItsReadableRowsAreCarriedOver) {
  struct Case {
    const char* what;
    std::string sql;
    int cash;  // totalcash carried over (0: nothing)
  };
  const std::string rows = "INSERT INTO prefs VALUES('totalcash', 500), ('unlockedlevels', 3);";
  // Each shape would break a promise of the store. NOCASE keys would merge rateus and rateUs, a
  // unique index on values would forbid two keys with the same number, and an INTEGER column could
  // convert what is written. The endless view yields rows for ever, so carrying rows over has to
  // stop at some point. NULL and blob keys must not keep the good rows from being read.
  const Case cases[] = {
      {"no primary key", "CREATE TABLE prefs(key, value);" + rows, 500},
      {"duplicate keys without a key", "CREATE TABLE prefs(key, value);" + rows +
           "INSERT INTO prefs VALUES('totalcash', 500), (NULL, 1), (x'00', 2);", 500},
      {"another column", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value, extra);"
                         "INSERT INTO prefs VALUES('totalcash', 500, 1), ('unlockedlevels', 3, 2);", 500},
      {"a view", "CREATE TABLE t(k, v); INSERT INTO t VALUES('totalcash', 500), ('unlockedlevels', 3);"
                 "CREATE VIEW prefs AS SELECT k AS key, v AS value FROM t;", 500},
      {"an endless view", "CREATE VIEW prefs AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                          "SELECT 'totalcash' AS key, 500 AS value FROM c;", 500},
      {"a view of nothing", "CREATE TABLE t(k, v); CREATE VIEW prefs AS SELECT k AS key, v AS value FROM t;"
                            "DROP TABLE t;", 0},
      {"a trigger that refuses writes", std::string(kGood) + rows +
           "CREATE TRIGGER no BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;", 500},
      {"keys without case", "CREATE TABLE prefs(key TEXT PRIMARY KEY COLLATE NOCASE NOT NULL, value);" + rows, 500},
      {"a typed value column", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER);" + rows, 500},
      {"a unique index on values", std::string(kGood) + rows + "CREATE UNIQUE INDEX v ON prefs(value);", 500},
      {"another table only", "CREATE TABLE other(x); INSERT INTO other VALUES(1);", 0},
      {"a table without rowid", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;" + rows, 500},
  };
  engine::Log::SetQuiet(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    MakeFile(file, c.sql);
    engine::Log::StartCapture();
    {
      // Constructed after MakeFile and inside its own block: the opening must find the wrong
      // shape, and the file must be closed before the schema is read.
      engine::Store s(dir.path());
      const std::string log = engine::Log::StopCapture();
      EXPECT_NE(log.find("moved to"), std::string::npos) << log;
      EXPECT_EQ(Aside(dir.path()).size(), 1u) << log;
      EXPECT_EQ(s.GetInt("totalcash"), c.cash);
      s.SetInt("rank", 2);
      EXPECT_TRUE(s.Save());
    }
    // Exactly the table and the index SQLite makes for its text primary key; no view, trigger or
    // extra index came across.
    EXPECT_EQ(Schema(file), "table:prefs;index:sqlite_autoindex_prefs_1;");
    const auto stored = FileContents(file);
    EXPECT_EQ(stored.at("rank"), "integer:2");
    // With nothing carried over the key has no row, and at() would throw.
    if (c.cash) {
      EXPECT_EQ(stored.at("totalcash"), "integer:" + std::to_string(c.cash));
    }
    // The fresh store is of the right shape: the next session opens it as it is.
    engine::Log::StartCapture();
    engine::Store again(dir.path());
    // An empty log means that the file was accepted without a repair.
    EXPECT_EQ(engine::Log::StopCapture(), "");
    EXPECT_EQ(again.GetInt("rank"), 2);
    EXPECT_EQ(Aside(dir.path()).size(), 1u);
  }
}

TEST(StoreTest, DamagedAndEmptyFiles) {
  engine::Log::SetQuiet(true);
  // A real store cut short: SQLite's quick check fails; moved aside.
  {
    support::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    std::string sql = kGood;
    // 400 rows of over 100 bytes each fill many pages, so cutting the file in half loses whole
    // pages of data while the header at the start survives.
    for (int i = 0; i < 400; ++i) sql += "INSERT INTO prefs VALUES('k" + std::to_string(i) + "', '" + std::string(100, 'x') + "');";
    MakeFile(file, sql);
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    engine::Log::StartCapture();
    engine::Store s(dir.path());
    EXPECT_NE(engine::Log::StopCapture().find("moved to"), std::string::npos);
    s.SetInt("totalcash", 1);
    EXPECT_TRUE(s.Save());
  }
  // The key's index disagrees with the table (a bit flipped in the table's page only): SQLite's
  // quick check passes it, the integrity check does not; saved there, a value would vanish.
  {
    support::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    MakeFile(file, std::string(kGood) + "INSERT INTO prefs VALUES('totalcash', 340);");
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // With pages of 4096 bytes, the first holds the schema and the second the table. The search
    // starts at 4096 to reach the table's copy of the key; the index has its own copy on a later
    // page. The assert below stops the test if the layout differs.
    const std::size_t at = bytes.find("totalcash", 4096);  // page 2: the table
    ASSERT_LT(at, 8192u);
    // The trailing space makes nine characters, as many as in totalcash, so nothing in the file
    // shifts. The table now says \"Selected \" while the index still says totalcash.
    bytes.replace(at, 9, "Selected ");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    engine::Log::StartCapture();
    {
      engine::Store s(dir.path());
      EXPECT_NE(engine::Log::StopCapture().find("is damaged"), std::string::npos);
      s.SetInt("totalcash", 440);
      EXPECT_TRUE(s.Save());
    }
    // Only a new store shows whether the value really reached the file; the one above would answer
    // from memory.
    engine::Store again(dir.path());
    EXPECT_EQ(again.GetInt("totalcash"), 440);
    EXPECT_EQ(Aside(dir.path()).size(), 1u);
  }
  // An empty file is an empty database: it just gets the table.
  {
    support::TempDir dir;
    std::ofstream(dir.path() / "prefs.sqlite").close();
    engine::Log::StartCapture();
    engine::Store s(dir.path());
    EXPECT_EQ(engine::Log::StopCapture(), "");
    s.SetInt("totalcash", 1);
    EXPECT_TRUE(s.Save());
    EXPECT_TRUE(Aside(dir.path()).empty());
  }
}

TEST(StoreTest, StoresMovedAsideInTheSameSecondNeverOverwriteOneAnother) {
  support::TempDir dir;
  engine::Log::SetQuiet(true);
  // The passes are quick enough to fall within one second, so a time in the name alone could not
  // tell the files apart. The number in the text makes each file's content unique.
  for (int i = 0; i < 4; ++i) {
    std::ofstream(dir.path() / "prefs.sqlite") << "garbage number " << i << " .........................";
    engine::Store s(dir.path());
  }
  const auto aside = Aside(dir.path());
  ASSERT_EQ(aside.size(), 4u);
  // A set drops duplicates, so four entries mean that four different files survived. The count of
  // names alone would not prove that.
  std::set<std::string> contents;
  for (const auto& p : aside) {
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    contents.insert(line);
  }
  EXPECT_EQ(contents.size(), 4u);  // each garbage kept
}

TEST(StoreTest, WholeNumbersAreReadAs64BitAndNeverWrittenBackWrapped) {
  support::TempDir dir;
  const auto file = dir.path() / "prefs.sqlite";
  // Written as SQL because SetInt takes an int and could not store these numbers.
  MakeFile(file, std::string(kGood) +
                     "INSERT INTO prefs VALUES('totalcash', 10000000000), ('low', -10000000000),"
                     "('max', 2147483647), ('huge', 1e300), ('Music', 0.25);");
  {
    engine::Store s(dir.path());
    EXPECT_EQ(s.GetInt("totalcash"), 2147483647);  // the nearest int, not 1410065408
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int literal.
    EXPECT_EQ(s.GetInt("low"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(s.GetFloat("huge", 0.5f), 0.5f);  // beyond a float: not the game's value
    EXPECT_FLOAT_EQ(s.GetFloat("Music", 0.6f), 0.25f);
    // A saturating add writes back the nearest int: the stored number stays.
    s.SetInt("totalcash", SaturatingAdd(s.GetInt("totalcash"), 340));
    // Already the largest int, so adding 340 has to stay there and not wrap to a negative number.
    s.SetInt("max", SaturatingAdd(s.GetInt("max"), 340));
    EXPECT_EQ(s.GetInt("max"), 2147483647);
    s.SetInt("low", 5);  // another value is written as such
    EXPECT_TRUE(s.Save());
  }
  const auto stored = FileContents(file);
  // The store was handed 2147483647, the same int it had read out, so the larger number in the
  // file was kept.
  EXPECT_EQ(stored.at("totalcash"), "integer:10000000000");
  EXPECT_EQ(stored.at("max"), "integer:2147483647");
  EXPECT_EQ(stored.at("low"), "integer:5");
  EXPECT_EQ(SaturatingAdd(-2147483647 - 1, -1), -2147483647 - 1);
  // The sum is 307 below the largest int, so it is a plain addition without clamping.
  EXPECT_EQ(SaturatingAdd(2147483000, 340), 2147483340);
}

TEST(StoreTest, AStoreInUseByAnotherProcessIsNeitherMovedNorOverwrittenAndJoinsLater) {
  support::TempDir dir;
  const auto file = dir.path() / "prefs.sqlite";
  MakeFile(file, std::string(kGood) + "INSERT INTO prefs VALUES('totalcash', 700);");
  sqlite3* lock = nullptr;
  // Here the lock is taken before the store opens, so the store cannot read the file at all. It
  // must tell this apart from damage, where it would move the file.
  ASSERT_EQ(sqlite3_open(file.c_str(), &lock), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::Log::SetQuiet(true);
  engine::Log::StartCapture();
  engine::Store s(dir.path());
  EXPECT_NE(engine::Log::StopCapture().find("in use"), std::string::npos);
  EXPECT_TRUE(Aside(dir.path()).empty());
  // Set while the file is out of reach, so it waits in memory.
  s.SetInt("rank", 4);
  sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(lock);
  // With the lock gone, this save both writes the waiting rank and takes in the rows already
  // there: totalcash reads 700 afterwards instead of the default 0.
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(s.GetInt("totalcash"), 700);
  const auto stored = FileContents(file);
  EXPECT_EQ(stored.at("totalcash"), "integer:700");
  EXPECT_EQ(stored.at("rank"), "integer:4");
}

TEST(StoreTest, TheFirstFailedSaveCallsTheNoticeOnce) {
  support::TempDir dir;
  const auto blocker = dir.path() / "blocker";
  std::ofstream(blocker) << "x";
  engine::Log::SetQuiet(true);
  engine::Store s(blocker / "data");
  int notices = 0;
  // Counts calls. Three saves fail below, one of them after a new change, and the notice must
  // still come only once.
  s.SetSaveFailureNotice([&] { ++notices; });
  s.SetInt("totalcash", 1);
  EXPECT_FALSE(s.Save());
  EXPECT_FALSE(s.Save());
  s.SetInt("totalcash", 2);
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(s.anySaveFailed());
}

}  // namespace

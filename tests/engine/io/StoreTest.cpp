#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Store.h"
#include "support/Harness.h"

namespace {

// What the file really holds: key -> "type:value" as SQLite reports it.
std::map<std::string, std::string> FileContents(const std::filesystem::path& file) {
  std::map<std::string, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
  sqlite3_stmt* st = nullptr;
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
    engine::Store s(dir.path());
    EXPECT_EQ(s.GetInt("unlockedlevels", 1), 1);  // absent: the default
    EXPECT_EQ(s.GetInt("totalcash"), 0);
    EXPECT_EQ(s.GetString("Selected Gun"), "");
    s.SetInt("totalcash", 340);
    s.SetFloat("Music", 0.25f);
    s.SetString("Selected Gun", "Rifle");
    EXPECT_EQ(s.GetInt("totalcash"), 340);  // at once, before any save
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
  EXPECT_FLOAT_EQ(again.GetFloat("Music", 0.6f), 0.25f);
  EXPECT_EQ(again.GetString("Selected Gun"), "Rifle");
}

TEST(StoreTest, AKeyStoredWithAnotherTypeReadsAsTheDefaultAndKeysAreCaseSensitive) {
  support::TempDir dir;
  engine::Store s(dir.path());
  s.SetFloat("Sound", 0.5f);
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
  engine::Store s(dir.path());
  const std::string log = engine::Log::StopCapture();
  EXPECT_NE(log.find("moved to"), std::string::npos) << log;
  s.SetInt("totalcash", 5);
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(FileContents(s.file()).at("totalcash"), "integer:5");
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    aside += e.path().filename().string().rfind("prefs.sqlite.broken-", 0) == 0;
  EXPECT_EQ(aside, 1);
}

TEST(StoreTest, AFolderThatCannotBeWrittenKeepsValuesInMemoryAndTheNextSaveRetries) {
  // A data folder under a plain file can never be made, for root as well.
  support::TempDir dir;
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
  EXPECT_EQ(s.pendingChanges(), 1u);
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
  engine::Store s(dir.path());
  sqlite3* lock = nullptr;
  ASSERT_EQ(sqlite3_open(s.file().c_str(), &lock), SQLITE_OK);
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
    engine::Prefs::SetInt("totalkills", 12);
    engine::Quit();
    h.app().Run();  // ends after the frame in which the quit was asked for
  }
  EXPECT_EQ(FileContents(dir.path() / "prefs.sqlite").at("totalkills"), "integer:12");
}

}  // namespace

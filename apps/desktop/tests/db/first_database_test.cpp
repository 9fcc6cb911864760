// A missing database made in one step: it holds what the migrations one by one make, their
// record included, it is encrypted under the key, an existing file is left alone, a journal of
// a database that is gone is not rolled into it, and an attempt that fails leaves no database
// behind.

#include "db/first_database.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "cipher_fixture.hpp"
#include "db/migrations.hpp"
#include "support/test_database.hpp"

namespace mirevast::db {
namespace {

namespace fs = std::filesystem;
using cipher::testing::ScratchDir;

// The listing of a database stripped of when things were made: how long each migration ran,
// and the clock times that rows of the seed data take when they are written.
std::string listing_without_times(const fs::path& file) {
  testing::TestDatabase db(file);
  db.exec("UPDATE schema_migrations SET installed_at = '', duration_ns = 0");
  static const std::regex kClockTime(R"(\d{4}-\d{2}-\d{2}[ T]\d{2}:\d{2}:\d{2})");
  return std::regex_replace(db.listing(), kClockTime, "<time>");
}

TEST(FirstDatabase, HoldsWhatTheMigrationsOneByOneMake) {
  ScratchDir dir;
  const fs::path file = dir / "kelmaro.db";

  ASSERT_TRUE(create_missing_database(file, std::nullopt));

  EXPECT_EQ(listing_without_times(file), listing_without_times(testing::migrated_template()));
  EXPECT_FALSE(fs::exists(dir / "kelmaro.db.new"));
  testing::TestDatabase made(file);
  EXPECT_EQ(made.integer("SELECT COUNT(*) FROM schema_migrations"),
            static_cast<std::int64_t>(embedded_migrations().size()));
  EXPECT_EQ(made.text("PRAGMA journal_mode"), "delete");
}

TEST(FirstDatabase, IsEncryptedUnderTheKeyAndWhole) {
  ScratchDir dir;
  const fs::path file = dir / "kelmaro.db";

  ASSERT_TRUE(create_missing_database(file, cipher::testing::raw_key()));

  EXPECT_FALSE(cipher::testing::starts_plain(cipher::testing::file_bytes(file)));
  auto db = cipher::testing::open_or_fail(file, cipher::testing::raw_key());
  EXPECT_EQ(cipher::testing::query_text(db.get(), "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(cipher::testing::query_text(db.get(), "SELECT COUNT(*) FROM schema_migrations"),
            std::to_string(embedded_migrations().size()));
  EXPECT_EQ(cipher::testing::run_decoder(file), 0);
}

TEST(FirstDatabase, LeavesAnExistingFileAlone) {
  ScratchDir dir;
  const fs::path file = dir / "kelmaro.db";
  cipher::testing::write_file(file, "");

  ASSERT_TRUE(create_missing_database(file, std::nullopt));

  EXPECT_EQ(fs::file_size(file), 0u);
}

TEST(FirstDatabase, ReplacesWhatAStoppedStartLeft) {
  ScratchDir dir;
  const fs::path file = dir / "kelmaro.db";
  cipher::testing::write_file(dir / "kelmaro.db.new", std::string(4096, 'x'));

  ASSERT_TRUE(create_missing_database(file, std::nullopt));

  EXPECT_FALSE(fs::exists(dir / "kelmaro.db.new"));
  EXPECT_EQ(testing::TestDatabase(file).text("PRAGMA integrity_check"), "ok");
}

TEST(FirstDatabase, IsNotRolledBackByTheJournalOfADatabaseThatIsGone) {
  ScratchDir dir;
  const fs::path file = dir / "kelmaro.db";
  {
    // The hot journal of another database, as a writer that stopped would have left it.
    auto gone = cipher::testing::open_or_fail(dir / "gone.db", std::nullopt);
    cipher::testing::fill_notes(gone.get(), 3000, "alt");
    cipher::testing::exec(gone.get(), "PRAGMA cache_size = 8");
    cipher::testing::exec(gone.get(), "BEGIN");
    cipher::testing::exec(gone.get(), "UPDATE notes SET body = 'neu'");
    cipher::testing::write_file(file.string() + "-journal",
                                cipher::testing::file_bytes(dir / "gone.db-journal"));
    cipher::testing::exec(gone.get(), "ROLLBACK");
  }
  ASSERT_GT(fs::file_size(file.string() + "-journal"), 0u);

  ASSERT_TRUE(create_missing_database(file, std::nullopt));

  EXPECT_FALSE(fs::exists(file.string() + "-journal"));
  testing::TestDatabase made(file);
  EXPECT_EQ(made.text("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(made.integer("SELECT COUNT(*) FROM schema_migrations"),
            static_cast<std::int64_t>(embedded_migrations().size()));
}

TEST(FirstDatabase, FailureLeavesNoDatabase) {
  ScratchDir dir;
  const fs::path file = dir / "kelmaro.db";
  // A folder in the way of the file under construction, which cannot be thrown away.
  fs::create_directories(dir / "kelmaro.db.new" / "held");

  auto made = create_missing_database(file, std::nullopt);

  EXPECT_FALSE(made);
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace mirevast::db

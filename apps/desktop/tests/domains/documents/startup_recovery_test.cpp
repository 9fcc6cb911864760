// The real program's start over a profile that an earlier run left with unfinished imports, a
// stray file and owed deletions: the start-up settles them before the first command and logs
// each job once.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "base/json.hpp"
#include "base/sha256.hpp"
#include "db/statement.hpp"
#include "support/live_database.hpp"
#include "support/started_profile.hpp"

namespace mirevast::documents {
namespace {

namespace fs = std::filesystem;

// Prepares a profile as an interrupted run would leave it, starts the real program on it once, and
// checks what the start made of it. Rows and deletion notes go into the database first, then
// matching, altered, partial and stray files into the folder of originals. A single list_documents
// call triggers the start-up work. Afterwards the reported states, the folder, the remaining notes
// and the log lines must all agree.
const std::string kStartupGood(32, 'a');
const std::string kStartupFlipped(32, 'b');
const std::string kStartupFragmentOnly(32, 'c');
const std::string kOwed(32, 'd');
const std::string kBlocked(32, 'e');

// Size and hash are computed from the bytes the import should have stored. Whether a row ends up
// stored or damaged therefore depends on the file that the test writes for it.
std::string received_row(const std::string& id, const std::string& bytes) {
  return "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
         "content_hash, stored_path, state) VALUES ('" +
         id + "', 'local', '" + id.substr(0, 1) + ".txt', 'text/plain', " +
         std::to_string(bytes.size()) + ", '" + base::sha256_hex(bytes) + "', 'sources/" + id +
         "', 'received');";
}

// Only the note is written, without a row in sources, as for a document already deleted whose file
// is still waiting to be removed.
std::string owed_note(const std::string& id) {
  return "INSERT INTO pending_source_deletions (source_id, account_scope, stored_path) VALUES ('" +
         id + "', 'local', 'sources/" + id + "');";
}

// Returns every matching line rather than the first, so that the caller can check that a job was
// logged exactly once.
std::vector<std::string> lines_with(const std::string& logs, const std::string& message) {
  std::vector<std::string> found;
  std::istringstream lines(logs);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(message) != std::string::npos) {
      found.push_back(line);
    }
  }
  return found;
}

TEST(DocumentsStartup, UnfinishedImportsAndOwedDeletionsAreSettledAtTheNextStart) {
  // The started program needs a keyring, which is reached over the session bus. Without one the
  // test is skipped instead of failing for a reason outside the code.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
  }
  testing::StartedProfile program;
  program.with_database([](sqlite3* db) {
    ASSERT_TRUE(db::execute_script(db, received_row(kStartupGood, "richtig") +
                                           received_row(kStartupFlipped, "gekippt") +
                                           received_row(kStartupFragmentOnly, "Fragment") +
                                           owed_note(kOwed) + owed_note(kBlocked)));
  });
  const fs::path originals = program.profile().data_dir() / "sources";
  fs::create_directories(originals);
  testing::write_bytes(originals / kStartupGood, "richtig");
  // The content has the same seven bytes in length as the recorded "gekippt" and differs only in
  // the last one. A comparison of sizes would miss it; the hash does not.
  testing::write_bytes(originals / kStartupFlipped, "gekippu");
  // The complete bytes exist only under a temporary name. The start has to recognise them as
  // belonging to the row and put them under the final name, which the check of the file's content
  // confirms.
  testing::write_bytes(
      originals / (kStartupFragmentOnly + ".0123456789abcdef0123456789abcdef.part"), "Fragment");
  testing::write_bytes(originals / "notizen.txt", "streuner");
  testing::write_bytes(originals / kOwed, "noch da");
  fs::create_directories(originals / kBlocked);  // cannot be removed as a file

  const auto result = testing::run_program(program.profile(), {"call", "list_documents"});
  ASSERT_EQ(result.exit_code, 0) << result.out;
  const Json listed = Json::parse(result.out);
  std::map<std::string, std::string> states;
  for (const Json& source : listed) {
    states[source["id"]] = source["state"];
  }
  EXPECT_EQ(states, (std::map<std::string, std::string>{{kStartupGood, "stored"},
                                                        {kStartupFlipped, "damaged"},
                                                        {kStartupFragmentOnly, "stored"}}));
  EXPECT_EQ(testing::file_bytes(originals / kStartupFragmentOnly), "Fragment");
  EXPECT_FALSE(fs::exists(originals / "notizen.txt"));
  EXPECT_FALSE(fs::exists(originals / kOwed));
  program.with_database([](sqlite3* db) {
    // group_concat puts all remaining ids into one value, so equality with kBlocked proves both
    // that its note is kept and that no other note is left.
    auto stmt = db::Statement::prepare(db,
                                       "SELECT group_concat(source_id) FROM "
                                       "pending_source_deletions");
    ASSERT_TRUE(stmt && stmt->step().value_or(false));
    EXPECT_EQ(stmt->column_text(0), kBlocked);
  });

  const std::string logs = program.logs();
  const auto recovered = lines_with(logs, "resolved imports left incomplete by an earlier run");
  ASSERT_EQ(recovered.size(), 1U) << logs;
  // The stray, the owed original and the folder in its place: none has a row.
  EXPECT_NE(recovered[0].find("completed=1 abandoned=0 strays=3"), std::string::npos)
      << recovered[0];
  const auto finished = lines_with(logs, "finished originals whose deletion was outstanding");
  ASSERT_EQ(finished.size(), 1U) << logs;
  // The file that could be deleted counts as done. The folder could not be removed as a file, so
  // its deletion remains owed.
  EXPECT_NE(finished[0].find("done=1 still=1"), std::string::npos) << finished[0];
}

}  // namespace
}  // namespace mirevast::documents

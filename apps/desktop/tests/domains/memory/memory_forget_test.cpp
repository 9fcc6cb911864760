// Live memories and forgetting over an encrypted live database: a rejected correction hides
// nothing, a forget request removes its one match with the chain and the pending or rejected
// rows of the same words, and a loose request deletes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/statement.hpp"
#include "domains/memory/forget/memory_forget.hpp"
#include "support/live_database.hpp"

namespace mirevast::memory {
namespace {

// Runs listing and forgetting against a real database that each test gets afresh with its fixture.
// A test inserts rows with fixed states and links through the live database, calls the memory
// functions on the pooled connection, and then reads back what is left. The rows matter in three
// ways: their validation status, the link to the memory they supersede, and their account scope.
// Reading back covers the "local" scope, so a check on another scope has to list that scope
// itself.
class MemoryForgetTest : public ::testing::Test {
 protected:
  sqlite3* db() { return connection.get(); }

  std::vector<std::string> stored_contents() {
    auto rows = list_memories(db(), "local").value();
    std::vector<std::string> out;
    for (const MemoryRecord& row : rows) {
      out.push_back(row.content);
    }
    // Sorted so that the expectations do not depend on the order in which the rows are listed.
    std::ranges::sort(out);
    return out;
  }

  testing::LiveDatabase live;
  // Declared after the database because it is acquired from that pool; members are destroyed in
  // reverse, so the connection goes first.
  db::PooledConnection connection = live.pool().acquire().value();
};

TEST_F(MemoryForgetTest, ARejectedCorrectionLeavesItsOriginalLive) {
  // Four pairs of an original and its correction: two linked by local ids, two by cloud ids, each
  // once rejected and once pending.
  live.exec(R"sql(
    INSERT INTO memories (id, type, content, source, validation_status, account_scope,
                          supersedes_id, cloud_id, cloud_supersedes_id)
      VALUES (1, 'fact', 'Rex', 'chat', 'confirmed', 'local', NULL, NULL, NULL),
             (2, 'fact', 'Bello', 'chat', 'rejected', 'local', 1, NULL, NULL),
             (3, 'fact', 'Anna', 'chat', 'confirmed', 'local', NULL, NULL, NULL),
             (4, 'fact', 'Berta', 'chat', 'pending', 'local', 3, NULL, NULL),
             (5, 'fact', 'Wolke', 'chat', 'confirmed', 'local', NULL, 'c-1', NULL),
             (6, 'fact', 'Nebel', 'chat', 'rejected', 'local', NULL, 'c-2', 'c-1'),
             (7, 'fact', 'Regen', 'chat', 'confirmed', 'local', NULL, 'c-3', NULL),
             (8, 'fact', 'Sonne', 'chat', 'pending', 'local', NULL, 'c-4', 'c-3');
  )sql");
  auto rows = list_confirmed_memories(db(), "local");
  ASSERT_TRUE(rows) << rows.error().message;
  std::vector<std::int64_t> ids;
  for (const MemoryRecord& row : *rows) {
    ids.push_back(row.id);
  }
  std::ranges::sort(ids);
  // Originals 1 and 5 stay live because their corrections were rejected. Originals 3 and 7 are
  // missing although confirmed: a pending correction already hides them. The corrections
  // themselves are not confirmed and never show up.
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 5}));
}

TEST_F(MemoryForgetTest, ForgetsTheOneMatchWithItsChainAndTheUnconfirmedCopies) {
  // Rows 1, 2 and 3 form one chain. Row 4 is pending and has no link to it, row 5 is unrelated,
  // and row 6 repeats the text of row 1 in another scope. Rows 1 and 2 also have version entries
  // when they are deleted.
  live.exec(R"sql(
    INSERT INTO memories (id, type, content, source, validation_status, account_scope,
                          supersedes_id)
      VALUES (1, 'fact', 'Mein Hund heißt Rex.', 'chat', 'confirmed', 'local', NULL),
             (2, 'fact', 'Mein Hund heißt Bello.', 'chat', 'confirmed', 'local', 1),
             (3, 'fact', 'Mein Hund heißt Struppi.', 'chat', 'rejected', 'local', 2),
             (4, 'fact', 'Der Hund frisst gern Wurst.', 'chat', 'pending', 'local', NULL),
             (5, 'fact', 'Meine Frau heißt Anna.', 'chat', 'confirmed', 'local', NULL),
             (6, 'fact', 'Mein Hund heißt Rex.', 'chat', 'confirmed', 'cloud:o1', NULL);
    INSERT INTO memory_versions (memory_id, content, change_type)
      VALUES (1, 'Mein Hund heißt Rex.', 'created'), (2, 'Mein Hund heißt Bello.', 'created');
  )sql");
  // "meinen Hund" finds "Mein Hund" despite the different ending. It counts as one match: row 1 is
  // superseded by row 2, while the rejected row 3 leaves row 2 live.
  auto outcome = forget_matching_memories(db(), "local", "meinen Hund");
  ASSERT_TRUE(outcome) << outcome.error().message;
  const auto* forgotten = std::get_if<Forgotten>(&*outcome);
  // get_if gives null for any other outcome, so the test must stop here before the pointer is
  // used.
  ASSERT_NE(forgotten, nullptr);
  ASSERT_EQ(forgotten->memories.size(), 2u);
  EXPECT_EQ(forgotten->memories[0].content, "Mein Hund heißt Bello.");
  EXPECT_EQ(forgotten->memories[1].content, "Der Hund frisst gern Wurst.");
  // All of the chain is gone, though the outcome listed just "Bello" and the pending row: "Rex"
  // and "Struppi" are deleted without being reported.
  EXPECT_EQ(stored_contents(), (std::vector<std::string>{"Meine Frau heißt Anna."}));
  // Row 6 has the same words but belongs to another scope, so the request does not reach it.
  EXPECT_EQ(list_memories(db(), "cloud:o1").value().size(), 1u);
}

TEST_F(MemoryForgetTest, LooseOrSeveralMatchesDeleteNothing) {
  live.exec(R"sql(
    INSERT INTO memories (type, content, source, validation_status, account_scope)
      VALUES ('fact', 'Mein Hund heißt Rex.', 'chat', 'confirmed', 'local'),
             ('fact', 'Meine Frau heißt Anna.', 'chat', 'confirmed', 'local'),
             ('fact', 'Ich trinke nicht gern Kaffee.', 'chat', 'confirmed', 'local'),
             ('fact', 'Kaffee am Morgen, Kaffee am Abend.', 'chat', 'confirmed', 'local');
  )sql");
  // "meine Adresse" shares just "meine" with a stored row and "es nicht" just "nicht"; "die
  // Nummer" shares no word. None of this is enough to name a memory.
  for (const std::string subject : {"meine Adresse", "es nicht", "die Nummer"}) {
    auto outcome = forget_matching_memories(db(), "local", subject);
    // Finding nothing is a successful outcome with its own type, not an error.
    ASSERT_TRUE(outcome) << subject;
    EXPECT_TRUE(std::holds_alternative<ForgetNothing>(*outcome)) << subject;
  }
  auto several = forget_matching_memories(db(), "local", "Kaffee");
  ASSERT_TRUE(several);
  const auto* listed = std::get_if<ForgetAmbiguous>(&*several);
  ASSERT_NE(listed, nullptr);
  // Two rows are listed: the one that says "Kaffee" twice counts once.
  EXPECT_EQ(listed->contents.size(), 2u);
  EXPECT_EQ(stored_contents().size(), 4u);
}

}  // namespace
}  // namespace mirevast::memory

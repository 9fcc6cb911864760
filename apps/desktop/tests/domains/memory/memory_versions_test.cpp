// The memory store's writes over an encrypted live database: corrections go to the head of
// their chain, a chain is deleted whole, content edits judge sensitivity again, and two
// writers wait for each other instead of failing.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "db/statement.hpp"
#include "domains/memory/memory_audit.hpp"
#include "domains/memory/memory_changes.hpp"
#include "domains/memory/memory_delete.hpp"
#include "domains/memory/memory_supersede.hpp"
#include "domains/memory/memory_writes.hpp"
#include "support/live_database.hpp"

namespace mirevast::memory {
namespace {

// Drives the store's writing functions and compares their results with the rows left in memories,
// memory_versions and audit_logs. A correction adds a row whose supersedes_id points at the row it
// replaces, so a chain is read from its newest row, the head, backwards. Each test starts with a
// database of its own, which is why ids can be written as literals 1, 2 and 3. The helpers share
// one connection; the test with threads takes further ones from the same pool.
class MemoryVersionsTest : public ::testing::Test {
 protected:
  sqlite3* db() { return connection.get(); }

  // Each version of the memory as "change_type:content", oldest first.
  std::vector<std::string> history(std::int64_t id) {
    // Version ids grow with each write, so ordering by id gives the order of the changes.
    auto stmt = db::Statement::prepare(db(),
                                       "SELECT change_type || ':' || content FROM "
                                       "memory_versions WHERE memory_id = ? ORDER BY id")
                    .value();
    stmt.bind_int64(1, id);
    std::vector<std::string> out;
    while (stmt.step().value()) {
      out.push_back(stmt.column_text(0));
    }
    return out;
  }

  // For queries that give one row with one integer; the step must come first, because a column can
  // be read only on a row.
  std::int64_t count(const std::string& sql) {
    auto stmt = db::Statement::prepare(db(), sql).value();
    EXPECT_TRUE(stmt.step().value());
    return stmt.column_int64(0);
  }

  // Stores a fact in scope "local". The returned record may be an older one, since a text that is
  // already kept is not stored twice.
  MemoryRecord remember(std::string_view content) {
    auto stored = write_confirmed_memory(db(), "local", "fact", content, "chat:explicit");
    EXPECT_TRUE(stored) << stored.error().message;
    return *stored;
  }

  testing::LiveDatabase live;
  // Taken from live's pool, so it has to be declared after live.
  db::PooledConnection connection = live.pool().acquire().value();
};

TEST_F(MemoryVersionsTest, SupersedeGoesToTheHeadAndDeleteTakesTheWholeChain) {
  const auto first = remember("Ich wohne in Berlin.");
  auto second = supersede_memory_row(db(), "local", "Ich wohne in Hamburg.", "manual", first.id);
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_EQ(second->id, 2);
  EXPECT_EQ(second->source, "manual");
  EXPECT_EQ(second->supersedes_id, first.id);
  EXPECT_EQ(second->validation_status, "confirmed");
  // The replaced row stays in the table; its history gains an entry that names its successor.
  EXPECT_EQ(history(first.id).back(), "corrected:superseded by memory #2");

  // A second correction of the original replaces the newest memory, not the original again.
  auto third = supersede_memory_row(db(), "local", "Ich wohne in Köln.", "manual", first.id);
  ASSERT_TRUE(third) << third.error().message;
  // The call named memory 1, but the store followed the chain from 1 to its head 2 and attached
  // the new row there, giving 3 → 2 → 1.
  EXPECT_EQ(third->supersedes_id, second->id);
  EXPECT_EQ(history(second->id).back(), "corrected:superseded by memory #3");

  auto live_rows = list_confirmed_memories(db(), "local");
  ASSERT_TRUE(live_rows);
  // All three rows are still stored; only the head, which no other row supersedes, is listed.
  ASSERT_EQ(live_rows->size(), 1u);
  EXPECT_EQ(live_rows->front().content, "Ich wohne in Köln.");

  // The middle of a chain is still pointed to and cannot go alone.
  EXPECT_FALSE(delete_memory_chain(db(), second->id, "local"));
  // A refused deletion removes nothing, not even the part of the chain behind the named memory.
  EXPECT_EQ(count("SELECT count(*) FROM memories"), 3);

  // Started at the head, the deletion follows supersedes_id from 3 through 2 to 1 and takes their
  // versions along.
  ASSERT_TRUE(delete_memory_chain(db(), third->id, "local"));
  EXPECT_EQ(count("SELECT count(*) FROM memories"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM memory_versions"), 0);
}

TEST_F(MemoryVersionsTest, ChainDeletionStopsAtAPredecessorSharedWithAnotherChain) {
  // Receives id 1 in the fresh database, the number the SQL below uses as supersedes_id; the last
  // line of the test checks this.
  const auto original = remember("Der Hund heißt Rex.");
  // Two corrections of one memory, as older data may hold them.
  live.exec(
      "INSERT INTO memories (type, content, source, validation_status, account_scope, "
      "supersedes_id) VALUES ('fact', 'Der Hund heißt Bello.', 'manual', 'confirmed', 'local', "
      "1), ('fact', 'Der Hund heißt Fiffi.', 'manual', 'confirmed', 'local', 1)");
  // Memory 3 goes alone: its predecessor 1 is still pointed to by 2, so rows 1 and 2 remain.
  ASSERT_TRUE(delete_memory_chain(db(), 3, "local"));
  EXPECT_EQ(count("SELECT count(*) FROM memories"), 2);
  // Now 2 is the only row that points to 1, so both go.
  ASSERT_TRUE(delete_memory_chain(db(), 2, "local"));
  EXPECT_EQ(count("SELECT count(*) FROM memories"), 0);
  EXPECT_EQ(original.id, 1);
}

TEST_F(MemoryVersionsTest, UnknownOrForeignIdsWriteNothing) {
  const auto mine = remember("Ich trinke Tee.");
  // Two ways to miss: an existing id asked for under another scope, and id 99, which no row has,
  // under the right scope.
  for (const std::string scope : {"cloud:o1", "local"}) {
    const std::int64_t id = scope == "local" ? 99 : mine.id;
    SCOPED_TRACE(scope);
    EXPECT_FALSE(supersede_memory_row(db(), scope, "neu", "manual", id));
    EXPECT_FALSE(set_memory_status(db(), id, scope, "confirmed"));
    EXPECT_FALSE(edit_memory_content(db(), id, scope, "neu"));
    EXPECT_FALSE(delete_memory_chain(db(), id, scope));
  }
  EXPECT_EQ(count("SELECT count(*) FROM memories"), 1);
  // The one version is the entry of the creation, so the eight refused calls left no history
  // either.
  EXPECT_EQ(count("SELECT count(*) FROM memory_versions"), 1);
  // Deleting a single row gives true for an id that does not exist, whereas deleting a chain
  // refuses it.
  EXPECT_EQ(delete_memory_row(db(), 99, "local"), true);
}

TEST_F(MemoryVersionsTest, StatusAndContentChangesLeaveVersions) {
  const auto memory = remember("Ich wohne in Köln");
  EXPECT_EQ(memory.sensitivity, "normal");
  // The memory is confirmed already; setting the same status again still adds a version.
  ASSERT_TRUE(set_memory_status(db(), memory.id, "local", "confirmed"));
  ASSERT_TRUE(set_memory_status(db(), memory.id, "local", "rejected"));
  auto edited = edit_memory_content(db(), memory.id, "local",
                                    "Ich wohne in Köln, IBAN DE89 3704 0044 0532 0130 00");
  ASSERT_TRUE(edited) << edited.error().message;
  EXPECT_EQ(edited->sensitivity, "sensitive");
  // Four writes, four entries. The rejection is recorded as "corrected" with the text unchanged,
  // and the edit with the new text.
  EXPECT_EQ(history(memory.id), (std::vector<std::string>{
                                    "created:Ich wohne in Köln",
                                    "confirmed:Ich wohne in Köln",
                                    "corrected:Ich wohne in Köln",
                                    "corrected:Ich wohne in Köln, IBAN DE89 3704 0044 0532 0130 00",
                                }));
  // Sensitivity is judged from the new text alone, so a memory that loses its IBAN returns to
  // "normal".
  auto plain = edit_memory_content(db(), memory.id, "local", "Ich wohne in Bonn");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->sensitivity, "normal");
  // A status outside the known ones is refused.
  EXPECT_FALSE(set_memory_status(db(), memory.id, "local", "vielleicht"));
}

TEST_F(MemoryVersionsTest, DuplicatesOfKeptTextAreNotStoredAgain) {
  const auto pending =
      insert_memory_candidate(db(), "local", "fact", "Ich mag Tee", "chat:candidate", 0.6);
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->confidence, 0.6);
  // An explicit remember of a waiting candidate gives the candidate back, still pending.
  const auto again = remember("  ich mag Tee ");
  EXPECT_EQ(again.id, pending->id);
  EXPECT_EQ(again.validation_status, "pending");
  // A rejected text blocks nothing; another scope never counts.
  ASSERT_TRUE(set_memory_status(db(), pending->id, "local", "rejected"));
  EXPECT_NE(remember("Ich mag Tee").id, pending->id);
  auto other = write_confirmed_memory(db(), "cloud:o1", "fact", "Ich mag Tee", "manual");
  ASSERT_TRUE(other);
  // The rejected row, the one stored after it and the one of the cloud scope.
  EXPECT_EQ(count("SELECT count(*) FROM memories"), 3);
}

TEST_F(MemoryVersionsTest, TwoWritersWaitForEachOther) {
  const auto memory = remember("Ich arbeite montags.");
  // Each thread works on its own pooled connection. Both keep naming the original memory, so each
  // call has to find the current head while the other thread moves it.
  auto writer = [&](int rounds, std::string_view source) {
    auto own = live.pool().acquire().value();
    // Both threads write the same texts, "Stand 0" to "Stand 24"; corrections are not merged as
    // duplicates, so each adds a row.
    for (int i = 0; i < rounds; ++i) {
      auto head =
          supersede_memory_row(own.get(), "local", "Stand " + std::to_string(i), source, memory.id);
      ASSERT_TRUE(head) << head.error().message;
      // The other thread may have superseded this row in the meantime; the status change must
      // succeed all the same.
      ASSERT_TRUE(set_memory_status(own.get(), head->id, "local", "confirmed"));
    }
  };
  std::thread a(writer, 25, "manual");
  std::thread b(writer, 25, "chat:correction");
  a.join();
  b.join();
  // Every correction found the head at its time, so the chain never branched.
  EXPECT_EQ(count("SELECT count(*) FROM memories"), 51);
  // Looks for predecessors named by more than one row, which is how a branch would appear if two
  // writers had taken the same head.
  EXPECT_EQ(count("SELECT count(*) FROM (SELECT supersedes_id FROM memories WHERE "
                  "supersedes_id IS NOT NULL GROUP BY supersedes_id HAVING count(*) > 1)"),
            0);
  auto live_rows = list_confirmed_memories(db(), "local");
  ASSERT_TRUE(live_rows);
  EXPECT_EQ(live_rows->size(), 1u);
}

TEST_F(MemoryVersionsTest, AuditEntryAndItemForms) {
  EXPECT_EQ(memory_audit_details("1", "fact", "normal"),
            R"({"memory":"1","kind":"fact","sensitivity":"normal"})");
  // Absent values are written as null, so the entry has the same three keys each time.
  EXPECT_EQ(memory_audit_details("1 → 2", std::nullopt, std::nullopt),
            R"({"memory":"1 → 2","kind":null,"sensitivity":null})");
  audit_memory_change(db(), "local", "memory_confirm", "1", "fact", "normal",
                      audit::RiskLevel::low_write, audit::AuditResult::success);
  // The memory's id stands in the details as text, while entity_id stays NULL.
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE action = 'memory_confirm' AND "
                  "entity_type = 'memory' AND entity_id IS NULL AND risk_level = 'low_write' "
                  "AND result = 'success' AND details_json = "
                  "'{\"memory\":\"1\",\"kind\":\"fact\",\"sensitivity\":\"normal\"}'"),
            1);

  const auto memory = remember("Ich trinke Kaffee.");
  const Json item = serialize_memory_item(memory);
  std::vector<std::string> keys;
  for (const auto& [key, value] : item.items()) {
    keys.push_back(key);
  }
  // The comparison covers the order of the keys as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "kind", "cloudId", "content", "source",
                                            "confidence", "validationStatus", "sensitivity",
                                            "supersedesId", "createdAt", "updatedAt"}));
  EXPECT_TRUE(item["cloudId"].is_null());
  EXPECT_TRUE(item["supersedesId"].is_null());
  // An explicitly remembered memory carries full confidence, unlike the candidate stored with 0.6
  // above.
  EXPECT_EQ(item["confidence"], 1.0);
}

}  // namespace
}  // namespace mirevast::memory

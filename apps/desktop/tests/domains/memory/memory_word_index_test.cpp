// The memories a chat turn and a forget request find through the word index, over an encrypted
// live database: the same memories in the same order as judging every live memory by its text,
// also for words held by more memories than are read by id; words that follow their memory's
// text whoever writes it; and statements that read through indexes only.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "domains/memory/forget/memory_forget.hpp"
#include "domains/memory/memory_context.hpp"
#include "support/live_database.hpp"

namespace mirevast::memory {
namespace {

std::vector<std::int64_t> ids(const std::vector<MemoryRecord>& memories) {
  std::vector<std::int64_t> out;
  for (const MemoryRecord& memory : memories) {
    out.push_back(memory.id);
  }
  return out;
}

class MemoryWordIndexTest : public ::testing::Test {
 protected:
  sqlite3* db() { return connection.get(); }

  // The live memories newest first, equal times by the higher id, each judged by its text.
  std::vector<std::int64_t> judged_one_by_one(std::string_view question, std::size_t limit) {
    auto confirmed = list_confirmed_memories(db(), "local").value();
    std::ranges::stable_sort(confirmed, [](const MemoryRecord& a, const MemoryRecord& b) {
      return a.created_at != b.created_at ? a.created_at > b.created_at : a.id > b.id;
    });
    return ids(select_context_memories(question, std::move(confirmed), limit));
  }

  std::vector<std::int64_t> found(std::string_view question, std::size_t limit) {
    auto memories = find_context_memories(db(), "local", question, limit);
    EXPECT_TRUE(memories) << memories.error().message;
    return memories ? ids(*memories) : std::vector<std::int64_t>{};
  }

  testing::LiveDatabase live;
  db::PooledConnection connection = live.pool().acquire().value();
};

// Memories written by plain SQL, 1,200 unless asked: every one "liefert" (more holders than are
// read by id), every third "Holz", every 97th "Brandt"; confidences in ten steps and two
// creation times, so that weights tie and times tie; every 40th replaced by a correction, every
// 50th pending, and the last twelfth of another scope with the same words.
std::string many_memories(int count = 1200) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(count) + R"sql()
  INSERT INTO memories (id, type, content, source, confidence, validation_status, account_scope,
                        supersedes_id, created_at)
  SELECT i, 'fact',
         'Lager ' || i || ' liefert' || CASE WHEN i % 3 = 0 THEN ' Holz' ELSE '' END ||
           CASE WHEN i % 97 = 0 THEN ' von Brandt' ELSE '' END,
         'chat', (i % 10) / 10.0,
         CASE WHEN i % 50 = 0 THEN 'pending' ELSE 'confirmed' END,
         CASE WHEN i > )sql" +
         std::to_string(count * 11 / 12) + R"sql( THEN 'cloud:other' ELSE 'local' END,
         CASE WHEN i % 40 = 1 AND i > 1 THEN i - 1 END,
         CASE WHEN i % 2 = 0 THEN '2025-01-01 10:00:00' ELSE '2025-01-02 10:00:00' END
  FROM n;
)sql";
}

TEST_F(MemoryWordIndexTest, FindsWhatJudgingEveryLiveMemoryFindsInTheSameOrder) {
  live.exec(many_memories());
  const struct {
    std::string_view question;
    std::size_t limit;
  } cases[] = {
      {"Wer liefert?", 10},                 // one word every memory holds
      {"Wer liefert Holz?", 8},             // two common words
      {"Liefert Brandt Holz?", 10},         // a rare word among common ones
      {"Was liefert Brandt?", 3},           // fewer kept than share the rare word
      {"Lager 1099", 5},                    // a number held by one memory
      {"Nichts davon steht irgendwo", 10},  // no word held
      {"Holz", 1200},                       // every holder kept
  };
  for (const auto& c : cases) {
    EXPECT_EQ(found(c.question, c.limit), judged_one_by_one(c.question, c.limit)) << c.question;
  }
}

TEST_F(MemoryWordIndexTest, AMemorysWordsFollowItsTextWhoeverWritesIt) {
  live.exec(
      "INSERT INTO memories (id, type, content, source, validation_status, account_scope) VALUES "
      "(1, 'fact', 'Der Steuerberater heißt Krüger', 'chat', 'confirmed', 'local')");
  EXPECT_EQ(found("Wie heißt der Steuerberater?", 5), (std::vector<std::int64_t>{1}));
  EXPECT_EQ(found("Wer ist Kruger?", 5), (std::vector<std::int64_t>{1}));  // umlauts folded

  live.exec("UPDATE memories SET content = 'Die Buchhalterin heißt Engel' WHERE id = 1");
  EXPECT_TRUE(found("Wer ist der Steuerberater?", 5).empty());
  EXPECT_EQ(found("Wer ist die Buchhalterin?", 5), (std::vector<std::int64_t>{1}));

  auto outcome = forget_matching_memories(db(), "local", "Buchhalterin Engel");
  ASSERT_TRUE(outcome) << outcome.error().message;
  EXPECT_TRUE(std::holds_alternative<Forgotten>(*outcome));
  EXPECT_EQ(live.integer("SELECT count(*) FROM memory_word_parts"), 0);
  EXPECT_EQ(live.integer("SELECT count(*) FROM memory_words_due"), 0);
}

// Every statement run, with its values, as the engine expanded it.
int record_statement(unsigned, void* context, void* statement, void*) {
  char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
  if (sql != nullptr) {
    static_cast<std::vector<std::string>*>(context)->push_back(sql);
    sqlite3_free(sql);
  }
  return 0;
}

// The lines of the statement's query plan that read a table from end to end; the list of ids a
// statement is given and the queue of memories still to index are read whole by design.
std::vector<std::string> full_scans(sqlite3* db, const std::string& sql) {
  std::vector<std::string> scans;
  sqlite3_stmt* plan = nullptr;
  if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr) !=
      SQLITE_OK) {
    return {"cannot explain: " + sql};
  }
  while (sqlite3_step(plan) == SQLITE_ROW) {
    const std::string step = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
    // A full-text index read by its MATCH constraint (":M") reads its index, not the table.
    const bool by_match = step.contains(" VIRTUAL TABLE INDEX ") && step.contains(":M");
    if (step.starts_with("SCAN") && !step.starts_with("SCAN wanted ") &&
        !step.contains("memory_words_due") && !by_match) {
      scans.push_back(step + " in " + sql);
    }
  }
  sqlite3_finalize(plan);
  return scans;
}

TEST_F(MemoryWordIndexTest, TheTurnsLookupAndAForgetReadThroughIndexesOnly) {
  live.exec(many_memories());
  ASSERT_TRUE(find_context_memories(db(), "local", "Warmlauf", 1));  // writes the queued words
  std::vector<std::string> statements;
  sqlite3_trace_v2(db(), SQLITE_TRACE_STMT, record_statement, &statements);
  ASSERT_TRUE(find_context_memories(db(), "local", "Liefert Brandt Holz?", 10));
  ASSERT_TRUE(forget_matching_memories(db(), "local", "Lager 1099"));
  sqlite3_trace_v2(db(), 0, nullptr, nullptr);
  ASSERT_FALSE(statements.empty());
  for (const std::string& sql : statements) {
    if (sql.starts_with("SELECT") || sql.starts_with("WITH")) {
      EXPECT_EQ(full_scans(db(), sql), std::vector<std::string>{});
    }
  }
}

// The engine's steps of each statement run, added up.
int add_steps(unsigned, void* context, void* statement, void*) {
  *static_cast<std::int64_t*>(context) +=
      sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
  return 0;
}

// What a turn's lookup and a forget request that names one memory cost the engine, in steps.
std::int64_t engine_steps_among(int memories) {
  testing::LiveDatabase live;
  auto connection = live.pool().acquire().value();
  live.exec(many_memories(memories));
  EXPECT_TRUE(find_context_memories(connection.get(), "local", "Warmlauf", 1));
  // The statements the engine prepared itself (a full-text index's own) count from here on:
  // what writing the queued words cost them is no part of the look-up.
  for (sqlite3_stmt* stmt = sqlite3_next_stmt(connection.get(), nullptr); stmt != nullptr;
       stmt = sqlite3_next_stmt(connection.get(), stmt)) {
    sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
  }
  std::int64_t steps = 0;
  sqlite3_trace_v2(connection.get(), SQLITE_TRACE_PROFILE, add_steps, &steps);
  const auto found =
      find_context_memories(connection.get(), "local", "Was liefert Lager 1099?", 10);
  EXPECT_TRUE(found && !found->empty() && found->front().id == 1099);
  auto outcome = forget_matching_memories(connection.get(), "local", "Lager 1099");
  EXPECT_TRUE(outcome && std::holds_alternative<Forgotten>(*outcome));
  sqlite3_trace_v2(connection.get(), 0, nullptr, nullptr);
  return steps;
}

// A plan can reach every memory of a scope through an index; what each of them reads must not
// grow with the memories that do not bear on it.
TEST(MemoryWordIndexCost, FourTimesTheMemoriesCostTheSame) {
  const std::int64_t few = engine_steps_among(1200);
  const std::int64_t many = engine_steps_among(4800);
  EXPECT_LT(many, few * 5 / 4) << few << " steps among 1,200 memories, " << many << " among 4,800";
}

}  // namespace
}  // namespace mirevast::memory

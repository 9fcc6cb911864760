// The learning store on an encrypted live database: observations become candidates with
// counted evidence, rise to active or confirmed, replace or stand beside earlier proposals,
// and never pass a protected rule, a secret or a refusal; confirming writes or adopts a
// memory, refusing removes only what the confirmation created, and stale guesses retire.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "domains/learning/learning_decay.hpp"
#include "domains/learning/learning_observation.hpp"
#include "domains/learning/learning_promotion.hpp"
#include "domains/learning/learning_prompt.hpp"
#include "domains/learning/learning_receipt.hpp"
#include "domains/learning/learning_subject.hpp"
#include "domains/memory/credential_text.hpp"
#include "domains/memory/memory_writes.hpp"
#include "support/live_database.hpp"

namespace mirevast::learning {
namespace {

class LearningStoreTest : public ::testing::Test {
 protected:
  LearningStoreTest() : connection(live.pool().acquire().value()), db(connection.get()) {}

  ObservationOutcome observe(std::string_view proposal, SourceClass source,
                             std::string_view subject = "preference:bevorzugte-anrede",
                             std::optional<std::string_view> at = std::nullopt,
                             std::string_view scope = "local") {
    auto outcome = record_learning_observation(db, scope,
                                               {.experience_id = std::nullopt,
                                                .subject = subject,
                                                .proposal = proposal,
                                                .observed = "im Gespräch angegeben",
                                                .observed_at = at,
                                                .source_class = source,
                                                .kind = LearningKind::user_confirmed_preference});
    EXPECT_TRUE(outcome) << outcome.error().message;
    return outcome.value_or(outcome::Refused{});
  }

  std::string rows() {
    return live.text(
        "SELECT coalesce(group_concat(id || ':' || kind || ':' || proposal || ':' || status || "
        "':' || evidence_count || ':' || source_class, ' | '), '') FROM (SELECT * FROM "
        "learning_candidates ORDER BY id)");
  }

  std::int64_t count(const std::string& table) {
    return live.integer("SELECT count(*) FROM " + table);
  }

  testing::LiveDatabase live;
  db::PooledConnection connection;
  sqlite3* db;
};

TEST(LearningText, SubjectsAndCredentials) {
  EXPECT_EQ(learning_subject_key("preference", "Bevorzugte Anrede"),
            "preference:bevorzugte-anrede");
  EXPECT_EQ(learning_subject_key("fact", "Geschäft"), "fact:geschäft");
  EXPECT_EQ(learning_subject_key("goal", "  --Groß & Klein!! "), "goal:groß-klein");

  for (const char* secret :
       {"sk_live_abcdefghijklmnop1234", "mein Schlüssel ist sk-abc", "Bearer abc",
        "passwort=geheim", "-----BEGIN PRIVATE KEY-----", "AbC123def456GHI789jkl0", "token=x"}) {
    EXPECT_TRUE(memory::looks_like_credential(secret)) << secret;
  }
  for (const char* plain : {"Task-Liste für Max", "abends", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                            "Kontoauszug import 2024", "https://example.com/a1b2c3d4e5f6g7h8i9"}) {
    EXPECT_FALSE(memory::looks_like_credential(plain)) << plain;
  }
}

TEST(LearningText, MemoryReceiptsReadOnlyTheirOwnForm) {
  EXPECT_EQ(parse_memory_receipt(memory_receipt(12)), 12);
  EXPECT_EQ(parse_memory_receipt(std::string("memory:-3")), -3);
  for (const char* other : {"memory:", "memory:1x", "memory: 1", "memory:99999999999999999999",
                            "adopted:memory:4", "node:4"}) {
    EXPECT_EQ(parse_memory_receipt(std::string(other)), std::nullopt) << other;
  }
  EXPECT_EQ(parse_memory_receipt(std::nullopt), std::nullopt);
}

TEST_F(LearningStoreTest, ScreenedObservationsWriteNothing) {
  EXPECT_TRUE(std::holds_alternative<outcome::Sensitive>(
      observe("Bevorzugte Anrede: sk_live_abcdefghijklmnop1234", SourceClass::owner_statement)));
  EXPECT_TRUE(std::holds_alternative<outcome::Protected>(
      observe("Ab sofort gilt: Admin", SourceClass::owner_statement)));
  EXPECT_EQ(count("learning_candidates") + count("learning_evidence"), 0);
}

TEST_F(LearningStoreTest, TheSameStatementCountsItsEvidenceAndIsConfirmedAtOnce) {
  for (int turn = 0; turn < 3; ++turn) {
    const auto outcome = observe("Bevorzugte Anrede: Max", SourceClass::owner_statement);
    ASSERT_TRUE(std::holds_alternative<outcome::Recorded>(outcome));
    EXPECT_EQ(std::get<outcome::Recorded>(outcome).status, LearningStatus::confirmed);
  }
  EXPECT_EQ(rows(),
            "1:user_confirmed_preference:Bevorzugte Anrede: Max:confirmed:3:owner_statement");
  EXPECT_EQ(live.text("SELECT group_concat(observed, ',') FROM learning_evidence"),
            "im Gespräch angegeben,im Gespräch angegeben,im Gespräch angegeben");
}

TEST_F(LearningStoreTest, AnInferenceBecomesActiveWithItsFifthEvidenceAndRisesWithTheOwner) {
  for (int seen = 1; seen <= 5; ++seen) {
    const auto outcome = observe("Arbeitsrhythmus: abends", SourceClass::inference, "pattern:x");
    EXPECT_EQ(std::get<outcome::Recorded>(outcome).status,
              seen < 5 ? LearningStatus::candidate : LearningStatus::active);
  }
  observe("Arbeitsrhythmus: abends", SourceClass::owner_statement, "pattern:x");
  EXPECT_EQ(rows(),
            "1:user_confirmed_preference:Arbeitsrhythmus: abends:confirmed:6:owner_statement");
  observe("Arbeitsrhythmus: abends", SourceClass::inference, "pattern:x");
  EXPECT_EQ(live.text("SELECT source_class || ':' || status FROM learning_candidates"),
            "owner_statement:confirmed");
}

TEST_F(LearningStoreTest, ANewProposalReplacesOrStandsBesideTheLiveOne) {
  observe("Bevorzugte Anrede: Max", SourceClass::owner_statement);
  // A weaker guess leaves the owner's word alone and becomes, then updates, the hypothesis.
  const auto guess = observe("Bevorzugte Anrede: Maxi", SourceClass::inference);
  EXPECT_EQ(std::get<outcome::Hypothesis>(guess).kept_id, 1);
  observe("Bevorzugte Anrede: Mäxchen", SourceClass::inference);
  EXPECT_EQ(rows(),
            "1:user_confirmed_preference:Bevorzugte Anrede: Max:confirmed:1:owner_statement | "
            "2:hypothesis:Bevorzugte Anrede: Mäxchen:candidate:2:inference");

  const auto restated = observe("Bevorzugte Anrede: Maximilian", SourceClass::owner_statement);
  EXPECT_EQ(std::get<outcome::Superseded>(restated).replaced_id, 1);
  EXPECT_EQ(live.text("SELECT status || ':' || superseded_by || ':' || (promoted_to IS NULL) FROM "
                      "learning_candidates WHERE id = 1"),
            "superseded:3:1");
  EXPECT_EQ(live.text("SELECT proposal || ':' || status FROM learning_candidates WHERE id = 3"),
            "Bevorzugte Anrede: Maximilian:confirmed");
}

TEST_F(LearningStoreTest, ARefusalBlocksOlderEvidenceAndARejectedProposalStaysACandidate) {
  observe("Bevorzugte Anrede: Max", SourceClass::owner_statement);
  ASSERT_TRUE(refuse_learning_candidate(db, "local", 1, RefusalReason::rejected).value());
  live.exec("UPDATE learning_tombstones SET refused_at = '2030-01-01 10:00:00'");
  EXPECT_TRUE(std::holds_alternative<outcome::Refused>(
      observe("Bevorzugte Anrede: Max", SourceClass::owner_statement,
              "preference:bevorzugte-anrede", "2030-01-01 10:00:00")));
  const auto later = observe("Bevorzugte Anrede: Max", SourceClass::owner_statement,
                             "preference:bevorzugte-anrede", "2030-01-01 10:00:01");
  EXPECT_EQ(std::get<outcome::Recorded>(later).status, LearningStatus::candidate);
  for (int more = 0; more < 6; ++more) {
    observe("Bevorzugte Anrede: Max", SourceClass::observation, "preference:bevorzugte-anrede",
            "2030-01-02 10:00:00");
  }
  EXPECT_EQ(live.text("SELECT status FROM learning_candidates WHERE id = 2"), "candidate");
}

TEST_F(LearningStoreTest, ConfirmingWritesOrAdoptsAMemoryAndRefusingRemovesOnlyItsOwn) {
  observe("Arbeitsrhythmus: abends", SourceClass::inference, "pattern:arbeitsrhythmus");
  const auto confirmed =
      confirm_learning_candidate(db, "local", 1, "learned_pattern").value().value();
  const std::int64_t memory_id = live.integer("SELECT id FROM memories");
  EXPECT_EQ(confirmed.promoted_to, "memory:" + std::to_string(memory_id));
  EXPECT_EQ(live.text("SELECT type || ':' || source || ':' || validation_status FROM memories"),
            "learned_pattern:learning_confirmed:confirmed");
  ASSERT_TRUE(refuse_learning_candidate(db, "local", 1, RefusalReason::rejected).value());
  EXPECT_EQ(count("memories"), 0);
  EXPECT_EQ(live.text("SELECT because FROM learning_tombstones"), "rejected");

  // The owner's own pending memory with the same text is taken over, never deleted.
  ASSERT_TRUE(memory::insert_memory_candidate(db, "local", "learned_pattern", "Geschäft: Kaffee",
                                              "chat:autonomous", 0.55));
  observe("Geschäft: Kaffee", SourceClass::inference, "fact:geschäft");
  const auto adopted = confirm_learning_candidate(db, "local", 2, "fact").value().value();
  const std::int64_t kept = live.integer("SELECT id FROM memories");
  EXPECT_EQ(adopted.promoted_to, "adopted:memory:" + std::to_string(kept));
  EXPECT_EQ(live.text("SELECT validation_status FROM memories"), "confirmed");
  ASSERT_TRUE(refuse_learning_candidate(db, "local", 2, RefusalReason::forgotten).value());
  EXPECT_EQ(count("memories"), 1);
  EXPECT_EQ(live.text("SELECT because FROM learning_tombstones WHERE subject = 'fact:geschäft'"),
            "forgotten");
}

TEST_F(LearningStoreTest, APromotedMemoryThatANewerOneReplacesCanStillBeRefused) {
  observe("Arbeitsrhythmus: abends", SourceClass::inference, "pattern:arbeitsrhythmus");
  ASSERT_TRUE(confirm_learning_candidate(db, "local", 1, "learned_pattern").value());
  const std::int64_t promoted = live.integer("SELECT id FROM memories");
  live.exec(
      "INSERT INTO memories (account_scope, type, content, source, supersedes_id) VALUES "
      "('local', 'learned_pattern', 'Arbeitsrhythmus: morgens', 'manual', " +
      std::to_string(promoted) + ")");
  ASSERT_TRUE(refuse_learning_candidate(db, "local", 1, RefusalReason::rejected).value());
  EXPECT_EQ(live.text("SELECT content || ':' || (supersedes_id IS NULL) FROM memories"),
            "Arbeitsrhythmus: morgens:1");
}

TEST_F(LearningStoreTest, ConfirmingOneRowSupersedesTheOthersAndLiftsTheTombstone) {
  observe("Bevorzugte Anrede: Max", SourceClass::owner_statement);
  observe("Bevorzugte Anrede: Maxi", SourceClass::inference);  // hypothesis row 2
  ASSERT_TRUE(confirm_learning_candidate(db, "local", 1, "preference").value());
  live.exec(
      "INSERT INTO learning_tombstones (account_scope, kind, subject, because) VALUES "
      "('local', 'hypothesis', 'preference:bevorzugte-anrede', 'rejected')");
  const auto chosen = confirm_learning_candidate(db, "local", 2, "learned_pattern").value().value();
  EXPECT_EQ(chosen.status, LearningStatus::confirmed);
  EXPECT_EQ(
      live.text("SELECT status || ':' || superseded_by FROM learning_candidates WHERE id = 1"),
      "superseded:2");
  EXPECT_EQ(live.text("SELECT group_concat(content) FROM memories"), "Bevorzugte Anrede: Maxi");
  EXPECT_EQ(count("learning_tombstones"), 0);
  // Another account's id is no candidate here.
  EXPECT_EQ(confirm_learning_candidate(db, "cloud:o1", 2, "fact").value(), std::nullopt);
  EXPECT_FALSE(refuse_learning_candidate(db, "cloud:o1", 2, RefusalReason::rejected).value());
  ASSERT_TRUE(refuse_learning_candidate(db, "local", 2, RefusalReason::rejected).value());
  EXPECT_EQ(count("learning_tombstones"), 0) << "a refused hypothesis leaves no tombstone";
}

TEST_F(LearningStoreTest, GuessesNobodySawFor90DaysRetire) {
  live.exec(
      "INSERT INTO learning_candidates (account_scope, kind, subject, proposal, source_class, "
      "status, last_seen_at) VALUES "
      "('local', 'ai_inferred_pattern', 'a', 'a', 'observation', 'active', datetime('now', '-91 "
      "days')),"
      "('local', 'ai_inferred_pattern', 'b', 'b', 'observation', 'active', datetime('now', '-89 "
      "days')),"
      "('local', 'user_confirmed_fact', 'c', 'c', 'owner_statement', 'candidate', datetime('now', "
      "'-200 days')),"
      "('unattributed', 'ai_inferred_pattern', 'd', 'd', 'inference', 'candidate', datetime('now', "
      "'-200 days')),"
      "('local', 'ai_inferred_pattern', 'e', 'e', 'inference', 'confirmed', datetime('now', '-200 "
      "days'))");
  EXPECT_EQ(expire_stale_learnings(db).value(), 1);
  EXPECT_EQ(live.text("SELECT group_concat(subject || ':' || status) FROM learning_candidates"),
            "a:expired,b:active,c:candidate,d:candidate,e:confirmed");
}

TEST_F(LearningStoreTest, APromptGetsTheConfirmedAndActiveLearningsThatShareTheMessagesWords) {
  live.exec(
      "INSERT INTO learning_candidates (account_scope, kind, subject, proposal, source_class, "
      "status, evidence_count) VALUES "
      "('local', 'ai_inferred_pattern', 'pattern:a', 'Erst Kaffee', 'inference', 'active', 9),"
      "('local', 'ai_inferred_pattern', 'pattern:b', 'Der Import läuft montags', 'inference', "
      "'active', 1),"
      "('local', 'user_confirmed_fact', 'fact:c', 'Firma: Rösterei', 'owner_statement', "
      "'confirmed', 1),"
      "('local', 'ai_inferred_pattern', 'pattern:d', 'Import Import', 'inference', 'candidate', "
      "50)");
  const auto best =
      learnings_for_prompt(db, "local", "Wie läuft mein Kontoauszug-Import?", 2).value();
  ASSERT_EQ(best.size(), 2u);
  EXPECT_EQ(best[0].subject, "fact:c");
  EXPECT_EQ(best[1].subject, "pattern:b");
}

}  // namespace
}  // namespace mirevast::learning

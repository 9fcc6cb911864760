// The write-intent store over an encrypted live database: the canonical form that decides what
// a retry is, opening against a record (also by many callers at once), and the one-way moves
// of an intent.

#include "domains/write_intents/write_intent_store.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "domains/write_intents/canonical_arguments.hpp"
#include "support/live_database.hpp"

namespace mirevast::write_intents {
namespace {

// The scope the cases write under; 'cloud:x' below stands for a caller from another scope.
constexpr std::string_view kLocal = "local";

TEST(CanonicalArguments, SortsKeysAtEveryDepthAndKeepsEverythingElse) {
  struct Case {
    const char* json;
    const char* canonical;
  };
  // Keys are sorted at each depth, with "a" before "ab" and upper case before lower: B, a, é.
  // Space between tokens is dropped, while array order, escapes in strings and the difference
  // between 100 and 100.0 are kept.
  for (const Case& c : {
           Case{R"({"b":100,"a":[2,1]})", R"({"a":[2,1],"b":100})"},
           Case{R"({"b":100.0,"a":[2,1]})", R"({"a":[2,1],"b":100.0})"},
           Case{R"({"z":{"y":1,"x":{"b":true,"a":null}},"ab":"q","a":"p"})",
                R"({"a":"p","ab":"q","z":{"x":{"a":null,"b":true},"y":1}})"},
           Case{R"({"B":1,"a":2,"é":3})", R"({"B":1,"a":2,"é":3})"},
           Case{R"("tab\t\u0001 \"q\" \\ ü")", R"("tab\t\u0001 \"q\" \\ ü")"},
           Case{"null", "null"},
           Case{"[3, 1.5, -2]", "[3,1.5,-2]"},
       }) {
    EXPECT_EQ(canonical_arguments(Json::parse(c.json)), c.canonical) << c.json;
  }
}

class WriteIntentStoreTest : public ::testing::Test {
 protected:
  sqlite3* db() { return connection.get(); }

  // Scope and kind are fixed, so a case varies the id, the arguments and the target. Arguments go
  // in as text, so cases write them in canonical form.
  OpenOutcome open(std::string_view id, std::string_view arguments, std::string_view target = "") {
    auto outcome = open_write_intent(db(), kLocal, id, "payout", target, arguments);
    EXPECT_TRUE(outcome) << (outcome ? "" : outcome.error().message);
    // A failed open has already been recorded by EXPECT_TRUE; the stand-by value, blocked with an
    // empty intent, lets the rest of the case run on without reading a missing outcome.
    return outcome.value_or(OpenOutcome{OpenResult::blocked, {}});
  }

  testing::LiveDatabase live;
  // Declared after live, so it is acquired once the pool exists and given back before the pool is
  // destroyed.
  db::PooledConnection connection = live.pool().acquire().value();
};

TEST_F(WriteIntentStoreTest, EqualArgumentsResumeAndOtherArgumentsBlock) {
  const OpenOutcome first = open("i1", R"({"a":1})");
  EXPECT_EQ(first.result, OpenResult::started);
  EXPECT_EQ(first.intent.status, "pending");
  EXPECT_EQ(first.intent.blocking, 1);

  // The retry is led to i1 although it came with an id of its own, and no row is made for i2.
  const OpenOutcome again = open("i2", R"({"a":1})");
  EXPECT_EQ(again.result, OpenResult::resumed);
  EXPECT_EQ(again.intent.id, "i1");
  // While i1 is open, its own id with other arguments is blocked by itself. Once it is settled,
  // the same call is answered as taken.
  const OpenOutcome other = open("i1", R"({"a":2})");
  EXPECT_EQ(other.result, OpenResult::blocked);
  EXPECT_EQ(other.intent.id, "i1");
  // Another record is free.
  EXPECT_EQ(open("i3", R"({"a":2})", "7").result, OpenResult::started);
  // The two rows are i1 and i3, as neither the resumed i2 nor the second try under i1 added one.
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM write_intents"), 2);
  // An attempt blocked under an id of its own is kept closed: nothing can book under it.
  EXPECT_EQ(open("i4", R"({"a":3})").result, OpenResult::blocked);
  EXPECT_EQ(live.text("SELECT status || ' ' || blocking FROM write_intents WHERE id = 'i4'"),
            "refused 0");
}

// The same attempt opened again after its write landed is done, with its result; its id never
// starts another.
TEST_F(WriteIntentStoreTest, AnIdIsNeverReused) {
  open("i1", "{}");
  ASSERT_EQ(settle_write_intent_row(db(), kLocal, "i1", "5"), SettleOutcome::settled);
  const OpenOutcome done = open("i1", "{}");
  EXPECT_EQ(done.result, OpenResult::done);
  EXPECT_EQ(done.intent.result_id, "5");
  // An id stands for one request, so other arguments, or below another target, are refused even
  // though the record itself is free again.
  EXPECT_EQ(open("i1", R"({"a":1})").result, OpenResult::taken);
  EXPECT_EQ(open("i1", "{}", "7").result, OpenResult::taken);
  EXPECT_EQ(live.text("SELECT group_concat(status || ' ' || result_id) FROM write_intents"),
            "settled 5");
}

TEST_F(WriteIntentStoreTest, TwentyConcurrentOpensMakeOneRow) {
  {
    // Every connection of the pool open before the race: the race is at the insert.
    std::vector<db::PooledConnection> warm;
    // Holding four connections at once makes the pool open four different ones; taking and
    // returning one at a time could reuse the same connection. They go back to the pool at the end
    // of the block.
    for (int i = 0; i < 4; ++i) {
      warm.push_back(live.pool().acquire().value());
    }
  }
  std::mutex mutex;
  std::vector<OpenOutcome> outcomes;
  std::vector<std::thread> callers;
  for (int i = 0; i < 20; ++i) {
    // i is captured by value because the loop changes it while threads run. The references stay
    // valid because the threads are joined before the locals go out of scope.
    callers.emplace_back([&, i] {
      auto own = live.pool().acquire();
      // A fatal assertion in a thread leaves just this lambda; the missing outcome is then noticed
      // by the count after the join.
      ASSERT_TRUE(own) << own.error().message;
      auto outcome = open_write_intent(own->get(), kLocal, "c" + std::to_string(i), "payout", "",
                                       R"({"amount":100})");
      ASSERT_TRUE(outcome) << outcome.error().message;
      // The lock covers the shared vector and is taken after the open, so it does not put the
      // racing inserts in line.
      std::lock_guard lock(mutex);
      outcomes.push_back(*outcome);
    });
  }
  for (auto& caller : callers) {
    caller.join();
  }
  ASSERT_EQ(outcomes.size(), 20u);
  EXPECT_EQ(live.integer("SELECT COUNT(*) FROM write_intents"), 1);
  const std::string winner = live.text("SELECT id FROM write_intents");
  int started = 0;
  for (const OpenOutcome& outcome : outcomes) {
    // The comparison adds 1 for a caller that started and 0 otherwise, so the sum must be 1. The
    // others have equal arguments and must be led to the winner's row, not blocked.
    started += outcome.result == OpenResult::started;
    EXPECT_NE(outcome.result, OpenResult::blocked);
    EXPECT_EQ(outcome.intent.id, winner);
  }
  EXPECT_EQ(started, 1);
}

TEST_F(WriteIntentStoreTest, SettleRefuseAndSupersedeMoveOneWayOnly) {
  open("i1", "{}");
  EXPECT_EQ(settle_write_intent_row(db(), kLocal, "i1", "5"), SettleOutcome::settled);
  // The same result again is told apart from the first settling, and another result or another
  // scope changes nothing.
  EXPECT_EQ(settle_write_intent_row(db(), kLocal, "i1", "5"), SettleOutcome::already_settled);
  EXPECT_EQ(settle_write_intent_row(db(), kLocal, "i1", "6"), SettleOutcome::not_settled);
  EXPECT_EQ(settle_write_intent_row(db(), "cloud:x", "i1", "5"), SettleOutcome::not_settled);
  EXPECT_EQ(refuse_write_intent_row(db(), kLocal, "i1"), false);
  EXPECT_EQ(supersede_write_intent_row(db(), kLocal, "i1"), false);
  // Checks the row after the rejected moves: status and result are those of the first settling,
  // and the time of resolving is set.
  EXPECT_EQ(live.text("SELECT status || ' ' || result_id || ' ' || (resolved_at IS NOT NULL) "
                      "FROM write_intents"),
            "settled 5 1");

  open("i2", "{}");
  EXPECT_EQ(refuse_write_intent_row(db(), "cloud:x", "i2"), false);
  EXPECT_EQ(refuse_write_intent_row(db(), kLocal, "i2"), true);
  // A refused intent cannot be settled afterwards, so its result id stays empty, as the "-" below
  // shows.
  EXPECT_EQ(settle_write_intent_row(db(), kLocal, "i2", "7"), SettleOutcome::not_settled);
  EXPECT_EQ(live.text("SELECT status || coalesce(result_id, '-') FROM write_intents WHERE id = "
                      "'i2'"),
            "refused-");
}

TEST_F(WriteIntentStoreTest, ASupersededIntentStaysListedAndCanStillBeSettled) {
  open("old", R"({"a":1})");
  EXPECT_EQ(supersede_write_intent_row(db(), kLocal, "old"), true);
  EXPECT_EQ(supersede_write_intent_row(db(), kLocal, "old"), false);
  // The arguments equal those of 'old', but a superseded intent no longer holds the record, so
  // this starts a new attempt instead of resuming the old one.
  EXPECT_EQ(open("new", R"({"a":1})").result, OpenResult::started);

  auto listed = unresolved_for_record(db(), kLocal, "payout", "");
  ASSERT_TRUE(listed);
  // Both are pending and listed with the older one first; blocking tells which of them holds the
  // record.
  ASSERT_EQ(listed->size(), 2u);
  EXPECT_EQ((*listed)[0].id, "old");
  EXPECT_EQ((*listed)[0].blocking, 0);
  EXPECT_EQ((*listed)[1].id, "new");
  EXPECT_EQ((*listed)[1].blocking, 1);
  EXPECT_EQ(unresolved_for_record(db(), kLocal, "payout", "9")->size(), 0u);

  // The passed-over write may have landed after all, so its result can still be recorded while
  // 'new' holds the record.
  EXPECT_EQ(settle_write_intent_row(db(), kLocal, "old", "3"), SettleOutcome::settled);
  const Json form = write_intent_json(*get_write_intent(db(), "old").value());
  std::string keys;
  // Gathers the keys in the order they are held, so the check below fixes both the names and their
  // order.
  for (const auto& [key, value] : form.items()) {
    keys += key + " ";
  }
  EXPECT_EQ(keys, "id scope kind target arguments status blocking resultId createdAt resolvedAt ");
  // The arguments stay a string of canonical text in this form and are not nested as an object.
  EXPECT_EQ(form["arguments"], R"({"a":1})");
  EXPECT_EQ(form["resultId"], "3");
  EXPECT_EQ(write_intent_json(*get_write_intent(db(), "new").value())["resolvedAt"], nullptr);
}

}  // namespace
}  // namespace mirevast::write_intents

// The agent_runs rows on the real database: the first write fixes who owns a run, a damaged
// state is refused by name, the open list keeps to its account, scope, expiry and limit, a claim
// keeps a second leg off a run that a living process works on, and the journal appends a run's
// conversation and steps instead of writing them again.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "assistant/agent/agent_error_commands.hpp"
#include "assistant/agent/agent_store.hpp"
#include "assistant/agent/run/run_journal.hpp"
#include "db/migrations.hpp"
#include "support/live_database.hpp"
#include "support/test_database.hpp"

namespace mirevast::agent {
namespace {

// Far enough ahead that no run expires by accident; a test that wants an expired run passes a past
// date.
constexpr std::string_view kFuture = "2999-01-01T00:00:00+00:00";

class AgentStoreTest : public ::testing::Test {
 protected:
  // Writes a row straight through the store, without a journal and without a holder. The defaults
  // place it in the account and scope that the other helpers look in, so a test names only what it
  // wants to differ.
  void save(const std::string& run_id, RunStatus status, std::string_view account = "u1",
            std::string_view scope = "cloud:o1", std::string_view expires = kFuture,
            std::optional<InFlight> in_flight = std::nullopt) {
    auto connection = live.pool().acquire();
    ASSERT_TRUE(connection);
    ASSERT_TRUE(save_agent_run(connection->get(), {run_id, account, "Aufgabe " + run_id, status,
                                                   memory, 2, 3, expires, in_flight, scope, ""}));
  }

  // Has three results to tell apart: an error for a run that cannot be read, an empty optional
  // when this account has no such run, and the run itself.
  std::expected<std::optional<StoredRun>, AgentError> load(const std::string& run_id,
                                                           std::string_view account = "u1") {
    auto connection = live.pool().acquire();
    return load_agent_run(connection->get(), run_id, account);
  }

  std::vector<std::string> open_ids(std::string_view account = "u1",
                                    std::string_view scope = "cloud:o1") {
    auto connection = live.pool().acquire();
    auto runs = list_open_agent_runs(connection->get(), account, scope, 20);
    EXPECT_TRUE(runs);
    std::vector<std::string> ids;
    // A failed query has already been reported above; the empty vector lets the loop end without
    // touching a missing value.
    for (const StoredRun& run : runs ? *runs : std::vector<StoredRun>{}) {
      ids.push_back(run.run_id);
    }
    return ids;
  }

  // Claimed by `holder`, with the processes in `living` the ones that still run.
  bool claim(const std::string& run_id, std::string_view account = "u1",
             std::string_view holder = "p1", std::vector<std::string> living = {"p1", "p2"}) {
    auto connection = live.pool().acquire();
    // The question whether a process still lives is answered from the given list, so a test can
    // let a holder die without starting or killing a process.
    auto claimed = claim_agent_run(
        connection->get(), run_id, account, holder,
        [&](std::string_view marker) { return std::ranges::find(living, marker) != living.end(); });
    EXPECT_TRUE(claimed);
    // A refused claim is a successful answer of false. A database error fails the check above and
    // also comes out as false here.
    return claimed && *claimed;
  }

  mirevast::testing::LiveDatabase live;
  // The state that save writes. A test can replace it between two saves to see which one the row
  // kept.
  std::string memory = run_memory_text(new_run_memory("Aufgabe"));
};

TEST_F(AgentStoreTest, TheFirstWriteFixesOwnerPromptExpiryAndScope) {
  // Starts with a call under way, so that the second write has something to clear.
  save("run-1", RunStatus::running, "u1", "cloud:o1", kFuture, InFlight{"op-9", "payout_create"});
  memory = run_memory_text(new_run_memory("geändert"));
  {
    auto connection = live.pool().acquire();
    // Differs from the first write in every field but the run id, with an expiry in the past. What
    // the row holds afterwards shows which fields a later write may change.
    ASSERT_TRUE(save_agent_run(connection->get(),
                               {"run-1", "u2", "anders", RunStatus::finished, memory, 5, 6,
                                "2000-01-01T00:00:00+00:00", std::nullopt, "local", ""}));
  }
  const auto loaded = load("run-1");
  ASSERT_TRUE(loaded && *loaded);
  const StoredRun& run = **loaded;
  // These four stay as first written. If a later write could move the account, scope or expiry, a
  // run could change hands or drop out of its owner's list.
  EXPECT_EQ(run.account_key, "u1");
  EXPECT_EQ(run.prompt, "Aufgabe run-1");
  EXPECT_EQ(run.expires_at, kFuture);
  EXPECT_EQ(run.scope, "cloud:o1");
  // Status, counters, memory and the call under way follow the latest write; passing no call
  // removes the earlier op-9.
  EXPECT_EQ(run.status, RunStatus::finished);
  EXPECT_EQ(run.steps_used, 5u);
  EXPECT_EQ(run.in_flight, std::nullopt);
  EXPECT_EQ(run_memory_text(run.memory), memory);
  // Another account's key finds nothing.
  const auto foreign = load("run-1", "u2");
  // The lookup succeeds and finds nothing, so a foreign run looks the same as one that does not
  // exist.
  ASSERT_TRUE(foreign);
  EXPECT_FALSE(*foreign);
}

TEST_F(AgentStoreTest, ADamagedStateIsRefusedByNameAndLeftOutOfTheList) {
  save("run-ok", RunStatus::awaiting_confirmation);
  save("run-bad", RunStatus::awaiting_confirmation);
  // Cuts the JSON off in the middle of an array, so it cannot be parsed.
  live.exec("UPDATE agent_runs SET memory = '{\"conversation\":[' WHERE run_id = 'run-bad'");
  const auto loaded = load("run-bad");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(to_failure(loaded.error()).message,
            "Der gespeicherte Stand des Vorgangs run-bad ist nicht lesbar. Bitte die Aufgabe neu "
            "stellen — eine Fortsetzung könnte sonst bereits erledigte Schritte wiederholen.");
  // One damaged row does not make the whole list fail; the readable run next to it is still
  // offered.
  EXPECT_EQ(open_ids(), std::vector<std::string>{"run-ok"});
}

TEST_F(AgentStoreTest, ListsTheLatestTwentyOpenRunsOfTheAccountInItsScope) {
  // Five more than the limit of 20, with running and waiting runs taking turns, since both count
  // as open. The padded numbers keep text order and numeric order the same.
  for (int i = 0; i < 25; ++i) {
    save(fmt::format("run-{:02}", i),
         i % 2 == 0 ? RunStatus::running : RunStatus::awaiting_confirmation);
  }
  // The rows from here on are each kept out for one reason: status, expiry, scope or account. They
  // are written last, so one that slipped through would be among the newest.
  save("run-finished", RunStatus::finished);
  save("run-stopped", RunStatus::stopped);
  save("run-expired", RunStatus::awaiting_confirmation, "u1", "cloud:o1",
       "2001-01-01T00:00:00+00:00");
  save("run-other-scope", RunStatus::awaiting_confirmation, "u1", "cloud:o2");
  save("run-other-user", RunStatus::awaiting_confirmation, "u2");
  const auto ids = open_ids();
  ASSERT_EQ(ids.size(), 20u);
  // Newest first: run-24 down to run-05 makes 20, and the five oldest fall away.
  EXPECT_EQ(ids.front(), "run-24");
  EXPECT_EQ(ids.back(), "run-05");
  EXPECT_EQ(open_ids("u1", "cloud:o2"), std::vector<std::string>{"run-other-scope"});
  EXPECT_EQ(open_ids("u2"), std::vector<std::string>{"run-other-user"});
}

TEST_F(AgentStoreTest, AClaimKeepsOffOnlyALivingHolder) {
  save("run-1", RunStatus::awaiting_confirmation);
  // A waiting run is free to take. The claim sets the status to running and writes the holder in
  // one go, as the next check shows.
  EXPECT_TRUE(claim("run-1", "u1", "p1"));
  EXPECT_EQ(live.text("SELECT status || ' ' || holder FROM agent_runs"), "running p1");
  EXPECT_FALSE(claim("run-1", "u1", "p2"));  // p1 still runs
  EXPECT_TRUE(claim("run-1", "u1", "p1"));   // its own leases keep this process's legs apart
  // The run is there but belongs to u1, so another account gets a plain no, as does a claim on a
  // run that does not exist.
  EXPECT_FALSE(claim("run-1", "u2", "p2"));
  EXPECT_FALSE(claim("run-none"));
  // Killed while it held the run, freshly written: taken over at once.
  EXPECT_TRUE(claim("run-1", "u1", "p2", {"p2"}));
  EXPECT_EQ(live.text("SELECT holder FROM agent_runs"), "p2");
  // A process id given out again names another process: its marker differs, so it holds nothing.
  EXPECT_TRUE(claim("run-1", "u1", "p3", {"p3"}));
}

TEST_F(AgentStoreTest, ARunningRowWithoutHolderIsFreeOnlyOnceItHasBeenQuiet) {
  save("run-1", RunStatus::running);
  // With no holder named there is no process to ask about, so the time of the last write decides.
  // The row was saved a moment ago and still counts as busy.
  EXPECT_FALSE(claim("run-1"));
  // Moves the last write 11 minutes back, which is past the quiet time the claim waits for.
  live.exec("UPDATE agent_runs SET updated_at = datetime('now', '-11 minutes')");
  EXPECT_TRUE(claim("run-1"));
}

TEST_F(AgentStoreTest, TheJournalNamesItsHolder) {
  // The pool stays with the live database, so the shared pointer must not delete it.
  std::shared_ptr<db::Pool> pool(&live.pool(), [](db::Pool*) {});
  // The last argument is the holder that the journal writes into the row. The journals in the
  // other tests leave it out.
  DatabaseRunJournal journal(pool, "u1", "Aufgabe", std::string(kFuture), "cloud:o1", "p1");
  const RunMemory run = new_run_memory("Aufgabe");
  ASSERT_TRUE(journal.record({RunPhase::in_flight, "run-1", run, 1, 1, InFlight{"op", "t"}}));
  EXPECT_EQ(live.text("SELECT holder FROM agent_runs"), "p1");
  // The marker the journal wrote is the one the claim asks about: p2 is kept off while p1 lives
  // and gets the run once p1 is gone.
  EXPECT_FALSE(claim("run-1", "u1", "p2", {"p1", "p2"}));
  EXPECT_TRUE(claim("run-1", "u1", "p2", {"p2"}));
}

TEST_F(AgentStoreTest, TheJournalChecksAPausedRunAgainstTheRow) {
  std::shared_ptr<db::Pool> pool(&live.pool(), [](db::Pool*) {});
  DatabaseRunJournal journal(pool, "u1", "Aufgabe", std::string(kFuture), "cloud:o1");
  RunMemory paused = new_run_memory("Aufgabe");
  // One proposed call, c1, that is also the one waiting for an answer.
  paused.pending = PendingRound{{{"c1", "payout_create", Json::object()}}, {}, {"c1"}, {}};
  EXPECT_TRUE(journal.record({RunPhase::in_flight, "run-1", paused, 1, 1, InFlight{"op", "t"}}));
  EXPECT_EQ(live.text("SELECT in_flight_tool FROM agent_runs"), "t");
  // Recording the pause passes no call under way, so the tool name stored a step earlier has to be
  // gone from the row.
  ASSERT_TRUE(journal.record({RunPhase::awaiting_confirmation, "run-1", paused, 1, 1}));
  EXPECT_EQ(live.text("SELECT status FROM agent_runs"), "awaiting_confirmation");
  EXPECT_EQ(live.integer("SELECT in_flight_tool IS NULL FROM agent_runs"), 1);
  // A row that another writer changed meanwhile is no record of this pause.
  live.exec("CREATE TRIGGER keep_old BEFORE UPDATE ON agent_runs BEGIN SELECT RAISE(IGNORE); END");
  // The trigger above drops each update without an error, so the write appears to succeed while
  // the row keeps its single open confirmation. A second one is added here to make the two differ.
  paused.pending->asking.push_back("c2");
  paused.pending->calls.push_back({"c2", "payout_create", Json{{"x", 1}}});
  const auto recorded = journal.record({RunPhase::awaiting_confirmation, "run-1", paused, 1, 1});
  ASSERT_FALSE(recorded);
  // Found by comparing the row with the pause after the write: 1 stored, 2 expected. Without that
  // comparison the user could be asked to approve a call that the stored run does not know.
  EXPECT_EQ(recorded.error(), "the stored run holds 1 open confirmations instead of 2");
}

// The number goes into the arguments, the operation id and the evidence, so a step that is lost,
// doubled or out of place changes the memory text.
StepRecord step_number(int i) {
  return {"payout_create",
          Json{{"amount_cents", i}},
          fmt::format("op-{}", i),
          OutcomeStatus::ok,
          "Auszahlung angelegt",
          Json{{"id", i}},
          false};
}

TEST_F(AgentStoreTest, TheJournalAppendsWhatChangedAndAContinuationGoesOnFromTheRows) {
  std::shared_ptr<db::Pool> pool(&live.pool(), [](db::Pool*) {});
  RunMemory run = new_run_memory("Aufgabe");
  {
    DatabaseRunJournal journal(pool, "u1", "Aufgabe", std::string(kFuture), "cloud:o1");
    ASSERT_TRUE(journal.record({RunPhase::opened, "run-1", run, 0, 0}));
    // Measured right after opening, while there are no steps yet, as the size that the row must
    // still have after 30 rounds.
    const std::int64_t head = live.integer("SELECT length(memory) FROM agent_runs");
    for (int i = 0; i < 30; ++i) {
      // Each round adds one message and one step and records the whole run again, so the journal
      // itself has to work out what is new.
      run.conversation.push_back(Json{{"role", "assistant"}, {"content", fmt::format("{}", i)}});
      run.steps.push_back(step_number(i));
      ASSERT_TRUE(journal.record({RunPhase::progressed, "run-1", run, 0, 0}));
    }
    // The row stays the size of the run's head; each step and message became one row.
    EXPECT_EQ(live.integer("SELECT length(memory) FROM agent_runs"), head);
    EXPECT_EQ(live.integer("SELECT COUNT(*) FROM agent_run_entries WHERE list = 'steps'"), 30);
    // One more than the steps, because a new run already starts with one message in its
    // conversation.
    EXPECT_EQ(live.integer("SELECT COUNT(*) FROM agent_run_entries WHERE list = 'conversation'"),
              31);
  }
  // A later leg's journal counts what is stored and appends after it.
  auto loaded = load("run-1");
  ASSERT_TRUE(loaded && *loaded);
  // Read back from the head and the rows, the run has to give the same text as the one in memory,
  // order included.
  EXPECT_EQ(run_memory_text((*loaded)->memory), run_memory_text(run));
  run.steps.push_back(step_number(30));
  // A fresh journal has seen none of the earlier writes. If it started counting at zero, it would
  // write the 30 stored steps a second time or collide with them.
  DatabaseRunJournal later(pool, "u1", "Aufgabe", std::string(kFuture), "cloud:o1");
  ASSERT_TRUE(later.record({RunPhase::finished, "run-1", run, 0, 0}));
  loaded = load("run-1");
  ASSERT_TRUE(loaded && *loaded);
  // Comparing the full text shows that exactly the one new step was added and the earlier ones
  // were left as they were.
  EXPECT_EQ(run_memory_text((*loaded)->memory), run_memory_text(run));
  // Recorded as finished, the run is no longer open, although its expiry is still far ahead.
  EXPECT_EQ(open_ids(), std::vector<std::string>{});
}

TEST_F(AgentStoreTest, AnEntryThatDoesNotReadMakesTheRunUnreadable) {
  std::shared_ptr<db::Pool> pool(&live.pool(), [](db::Pool*) {});
  RunMemory run = new_run_memory("Aufgabe");
  run.steps.push_back(step_number(1));
  DatabaseRunJournal journal(pool, "u1", "Aufgabe", std::string(kFuture), "cloud:o1");
  ASSERT_TRUE(journal.record({RunPhase::opened, "run-1", run, 0, 0}));
  // Still valid JSON, but a step with nothing except its tool. Being parseable is not enough; the
  // entry must also have the shape of a step.
  live.exec("UPDATE agent_run_entries SET body = '{\"tool\":\"x\"}' WHERE list = 'steps'");
  const auto loaded = load("run-1");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().kind, AgentError::Kind::unreadable_run);
  // The list leaves the run out as well, so a damaged entry row is treated like a damaged head.
  EXPECT_EQ(open_ids(), std::vector<std::string>{});
}

TEST(AgentRunEntries, RunsStoredWholeMoveIntoRowsAndReadTheSame) {
  mirevast::testing::TestDatabase db;
  // Stops at the schema in which the run's whole memory still sits in one column, so that old rows
  // can be put in before the later migrations run.
  ASSERT_TRUE(db::run_migrations_up_to(db.handle(), 78));
  RunMemory run = new_run_memory("Aufgabe");
  // Entries that are a plain string and a bool rather than an object. The move into rows has to
  // keep their JSON type, or the text compared at the end would differ.
  run.conversation.push_back("eine Notiz");
  run.conversation.push_back(true);
  run.steps.push_back(step_number(1));
  run.steps.push_back(step_number(2));
  // A completed outcome and a pending round are part of the memory but not of the two lists, so
  // they have to come through in the head.
  run.completed["op-1"] = ToolOutcome{OutcomeStatus::ok, "angelegt", Json{{"id", 1}}, false};
  run.pending = PendingRound{{{"c1", "payout_create", Json::object()}}, {}, {"c1"}, {}};
  // Written as the build before wrote it: the whole document in the column.
  db.exec(fmt::format(
      "INSERT INTO agent_runs (run_id, account_key, prompt, status, memory, expires_at, scope) "
      "VALUES ('run-old', 'u1', 'Aufgabe', 'running', '{}', '{}', 'local')",
      run_memory_text(run), kFuture));
  // A memory that is not JSON at all. It must neither stop the migration nor be changed by it.
  db.exec(
      "INSERT INTO agent_runs (run_id, account_key, prompt, status, memory, expires_at) "
      "VALUES ('run-bad', 'u1', 'x', 'running', 'kaputt', '2999-01-01')");
  ASSERT_TRUE(db::run_migrations(db.handle()));

  // Three conversation entries, the opening one and the two added, plus two steps make five. The
  // unreadable run adds none.
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM agent_run_entries"), 5);
  const auto loaded = load_agent_run(db.handle(), "run-old", "u1");
  ASSERT_TRUE(loaded && *loaded);
  EXPECT_EQ(run_memory_text((*loaded)->memory), run_memory_text(run));
  // The text is left as it was, so the run can still be refused as unreadable instead of appearing
  // as an empty one.
  EXPECT_EQ(db.text("SELECT memory FROM agent_runs WHERE run_id = 'run-bad'"), "kaputt");
}

}  // namespace
}  // namespace mirevast::agent

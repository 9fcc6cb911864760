// Runs killed with SIGKILL in the middle of their approved payouts, through the real program
// against the loopback hosted backend: 25 rounds of a run that makes three approved payouts, its
// continuation killed at a different moment each round while the backend is slow to book, then
// the program started again without continuing it (its start-up settles every payout the backend
// booked), then the same continuation. Every approved payout is made exactly once, the retry is
// never turned away as busy, and no write intent stays pending.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/json.hpp"
#include "support/hosted/ai_chat_function.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/payout_functions.hpp"
#include "support/program_script.hpp"
#include "support/started_profile.hpp"

namespace mirevast::testing {
namespace {

constexpr const char* kKilledRunOwner = "olga@example.test";
constexpr const char* kKilledRunPassword = "passwort-olga";
constexpr int kRounds = 25;
constexpr int kPayoutsPerRun = 3;

Json payout_of(int round, int i) {
  return {{"amount_cents", 1000 + i},
          {"description", "Runde " + std::to_string(round) + " Zahlung " + std::to_string(i)},
          {"currency", "EUR"},
          {"occurred_on", "2025-03-01"}};
}

class AgentKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
    }
    serve_payout_functions(backend);
    backend.add_organization("o1", "Erste GmbH");
    backend.add_membership(
        backend.add_user({.email = kKilledRunOwner, .password = kKilledRunPassword}), "o1");
    started.emplace(Program::shipped);
    const ProgramResult signed_in =
        run_script(started->profile(), sign_in_lines(backend, kKilledRunOwner, kKilledRunPassword));
    ASSERT_EQ(signed_in.exit_code, 0) << signed_in.out;
  }

  std::vector<std::string> task_args(const Json& args) const {
    return {"call", "agent_run_task", args.dump()};
  }

  Json call_task(const Json& args) {
    const ProgramResult result = run_program(started->profile(), task_args(args));
    // The answer is the last line, after the events the run sent.
    std::string last = result.out;
    while (!last.empty() && last.back() == '\n') {
      last.pop_back();
    }
    Json answer = Json::parse(last.substr(last.rfind('\n') + 1), nullptr, false);
    if (!answer.is_object()) {
      ADD_FAILURE() << "not an answer: " << result.out;
      return Json::object();
    }
    return answer;
  }

  // Starts the continuation and kills it after `wait`; true when it was still running.
  bool killed_after(const Json& args, std::chrono::milliseconds wait) {
    const SpawnedProgram child = spawn_program(started->profile(), task_args(args));
    std::this_thread::sleep_for(wait);
    const bool running = ::kill(child.pid, SIGKILL) == 0;
    ::waitpid(child.pid, nullptr, 0);
    if (child.stdout_fd >= 0) {
      ::close(child.stdout_fd);
    }
    return running;
  }

  // The pending intents' ids.
  std::vector<std::string> pending_intents() {
    std::vector<std::string> ids;
    started->with_database([&](sqlite3* db) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, "SELECT id FROM write_intents WHERE status = 'pending'", -1, &stmt,
                         nullptr);
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
      }
      sqlite3_finalize(stmt);
    });
    return ids;
  }

  bool booked_under(const std::string& operation_id) {
    return !backend.query("SELECT id FROM payouts WHERE agent_operation_id = ?", {operation_id})
                .empty();
  }

  std::int64_t booked(const Json& payout) {
    return backend
        .query("SELECT count(*) AS n FROM payouts WHERE description = ?",
               {payout["description"]})[0]["n"]
        .get<std::int64_t>();
  }

  // The first column of the first row the query gives, as text; empty for none.
  std::string stored(const std::string& sql) {
    std::string value;
    started->with_database([&](sqlite3* db) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
      if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0) != nullptr) {
        value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      }
      sqlite3_finalize(stmt);
    });
    return value;
  }

  HostedBackend backend;
  std::shared_ptr<AiChatFunction> chat = AiChatFunction::serve(backend);
  std::optional<StartedProfile> started;
};

TEST_F(AgentKillTest, EveryApprovedPayoutIsMadeOnceThoughTheRunIsKilledMidWrite) {
  // Each booking takes a while, so that most kills land inside one.
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/rpc/create_payout",
                     .action = FaultAction::delay,
                     .delay = std::chrono::milliseconds(120)});
  int killed_runs = 0;
  int killed_mid_write = 0;  // with a payout recorded as under way
  int left_unsent = 0;       // intents open after the next start, their payout never sent
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    AiChatScript proposals;
    Json approvals = Json::array();
    for (int i = 0; i < kPayoutsPerRun; ++i) {
      const std::string id = "call-" + std::to_string(round) + "-" + std::to_string(i);
      proposals.lines.push_back(tool_use_line(id, "payout_create", payout_of(round, i)));
      approvals.push_back(Json{{"callId", id},
                               {"tool", "payout_create"},
                               {"arguments", payout_of(round, i)},
                               {"decision", "approve"}});
    }
    proposals.lines.push_back(done_line());
    chat->script({proposals, streamed_reply({"Fertig."})});

    const Json paused =
        call_task({{"prompt", "Buche die Zahlungen"}, {"confirmations", Json::array()}});
    ASSERT_EQ(paused.value("status", ""), "awaiting_confirmation") << paused.dump();
    const Json continuation{
        {"prompt", ""}, {"runId", paused["runId"]}, {"confirmations", approvals}};

    // From before the program has read the run to well into its third booking.
    const auto wait = std::chrono::milliseconds(150 + (round * 67) % 900);
    if (killed_after(continuation, wait)) {
      ++killed_runs;
    }
    const std::string run_id = paused["runId"];
    // The next start, with the run not continued: every payout the backend booked for a killed
    // attempt is settled there. Only an attempt that never reached the backend stays open, for
    // the continuation to carry out. The wait lets a booking under way at the kill land first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(
        run_program(started->profile(), {"call", "is_local_backend_test_build", "{}"}).exit_code,
        0);
    for (const std::string& intent : pending_intents()) {
      EXPECT_FALSE(booked_under(intent)) << "booked but still pending after the start: " << intent;
      ++left_unsent;
    }
    if (!stored("SELECT in_flight_operation_id FROM agent_runs WHERE run_id = '" + run_id + "'")
             .empty()) {
      ++killed_mid_write;
    }
    // A kill that came too late found the run finished; any other leaves it to the retry.
    if (stored("SELECT status FROM agent_runs WHERE run_id = '" + run_id + "'") != "finished") {
      const Json done = call_task(continuation);
      ASSERT_EQ(done.value("status", ""), "finished") << done.dump();
    }
    for (int i = 0; i < kPayoutsPerRun; ++i) {
      EXPECT_EQ(booked(payout_of(round, i)), 1) << payout_of(round, i).dump();
    }
    EXPECT_EQ(stored("SELECT count(*) FROM write_intents WHERE status = 'pending'"), "0");
  }
  RecordProperty("killed_runs", killed_runs);
  RecordProperty("killed_mid_write", killed_mid_write);
  RecordProperty("left_unsent", left_unsent);
  EXPECT_GT(killed_runs, kRounds / 2);
  EXPECT_GE(killed_mid_write, 5);
}

}  // namespace
}  // namespace mirevast::testing

#include "assistant/agent/agent_store.hpp"

#include <array>

#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"
#include "logging/logging.hpp"

namespace mirevast::agent {

namespace {

constexpr std::string_view kTarget = "mirevast::agent";

constexpr std::array<std::string_view, 4> kStatusNames = {"running", "awaiting_confirmation",
                                                          "finished", "stopped"};

constexpr std::string_view kColumns =
    "run_id, account_key, prompt, status, memory, steps_used, model_calls, expires_at, "
    "in_flight_operation_id, in_flight_tool, scope";

RunStatus status_named(std::string_view name) {
  for (std::size_t i = 1; i < kStatusNames.size(); ++i) {
    if (kStatusNames[i] == name) {
      return static_cast<RunStatus>(i);
    }
  }
  return RunStatus::running;
}

std::uint32_t count_of(std::int64_t stored) {
  if (stored < 1) {
    return 0;
  }
  return stored > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(stored);
}

// The row with its memory still as text.
struct AgentRunRow {
  StoredRun run;
  std::string memory;
};

AgentRunRow read_agent_run_row(const db::NamedColumns& row) {
  AgentRunRow read;
  StoredRun& run = read.run;
  run.run_id = row.text("run_id");
  run.account_key = row.text("account_key");
  run.prompt = row.text("prompt");
  run.status = status_named(row.text("status"));
  read.memory = row.text("memory");
  run.steps_used = count_of(row.int64("steps_used"));
  run.model_calls = count_of(row.int64("model_calls"));
  run.expires_at = row.text("expires_at");
  auto operation = row.optional_text("in_flight_operation_id");
  auto tool = row.optional_text("in_flight_tool");
  if (operation && tool) {
    run.in_flight = InFlight{std::move(*operation), std::move(*tool)};
  }
  run.scope = row.text("scope");
  return read;
}

// The row with its memory read, or the reader's description.
std::expected<StoredRun, std::string> with_memory(AgentRunRow row) {
  auto memory = parse_run_memory(row.memory);
  if (!memory) {
    return std::unexpected(std::move(memory).error());
  }
  row.run.memory = std::move(*memory);
  return std::move(row.run);
}

void warn_unreadable(std::string_view message, std::string_view run_id, std::string_view error) {
  logging::warn(kTarget, message, {{"run_id", std::string(run_id)}, {"error", std::string(error)}});
}

}  // namespace

std::string_view run_status_name(RunStatus status) {
  return kStatusNames[static_cast<std::size_t>(status)];
}

std::expected<void, db::DbError> save_agent_run(sqlite3* db, const AgentRunValues& values) {
  MIREVAST_TRY(
      auto stmt,
      db::Statement::prepare(db, std::string("INSERT INTO agent_runs (") + std::string(kColumns) +
                                     ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) "
                                     "ON CONFLICT (run_id) DO UPDATE SET status = excluded.status, "
                                     "memory = excluded.memory, steps_used = excluded.steps_used, "
                                     "model_calls = excluded.model_calls, "
                                     "in_flight_operation_id = excluded.in_flight_operation_id, "
                                     "in_flight_tool = excluded.in_flight_tool, "
                                     "updated_at = datetime('now')"));
  const auto in_flight_id = values.in_flight
                                ? std::optional<std::string_view>(values.in_flight->operation_id)
                                : std::nullopt;
  const auto in_flight_tool =
      values.in_flight ? std::optional<std::string_view>(values.in_flight->tool) : std::nullopt;
  stmt.bind_text(1, values.run_id)
      .bind_text(2, values.account_key)
      .bind_text(3, values.prompt)
      .bind_text(4, run_status_name(values.status))
      .bind_text(5, values.memory)
      .bind_int64(6, values.steps_used)
      .bind_int64(7, values.model_calls)
      .bind_text(8, values.expires_at)
      .bind_optional_text(9, in_flight_id)
      .bind_optional_text(10, in_flight_tool)
      .bind_text(11, values.scope);
  return stmt.run();
}

std::expected<std::optional<StoredRun>, AgentError> load_agent_run(sqlite3* db,
                                                                   std::string_view run_id,
                                                                   std::string_view account_key) {
  auto stmt = db::Statement::prepare(db, std::string("SELECT ") + std::string(kColumns) +
                                             " FROM agent_runs WHERE run_id = ?1 AND "
                                             "account_key = ?2");
  if (!stmt) {
    return std::unexpected(agent_error(stmt.error()));
  }
  stmt->bind_text(1, run_id).bind_text(2, account_key);
  auto found = stmt->step();
  if (!found) {
    return std::unexpected(agent_error(found.error()));
  }
  if (!*found) {
    return std::nullopt;
  }
  auto run = with_memory(read_agent_run_row(db::NamedColumns(*stmt)));
  if (!run) {
    warn_unreadable("stored agent run is unreadable", run_id, run.error());
    return std::unexpected(AgentError{AgentError::Kind::unreadable_run, std::string(run_id)});
  }
  return std::move(*run);
}

std::expected<std::vector<StoredRun>, db::DbError> list_open_agent_runs(
    sqlite3* db, std::string_view account_key, std::string_view scope, std::int64_t limit) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db, std::string("SELECT ") + std::string(kColumns) +
                           " FROM agent_runs WHERE account_key = ?1 AND scope = ?2 AND status IN "
                           "('running', 'awaiting_confirmation') AND julianday(expires_at) > "
                           "julianday('now') ORDER BY updated_at DESC, rowid DESC LIMIT ?3"));
  stmt.bind_text(1, account_key).bind_text(2, scope).bind_int64(3, limit);
  MIREVAST_TRY(auto rows, db::read_named_rows(stmt, read_agent_run_row));
  std::vector<StoredRun> runs;
  for (AgentRunRow& row : rows) {
    const std::string run_id = row.run.run_id;
    auto run = with_memory(std::move(row));
    if (!run) {
      warn_unreadable("stored agent run is unreadable; skipping in list", run_id, run.error());
      continue;
    }
    runs.push_back(std::move(*run));
  }
  return runs;
}

std::expected<bool, db::DbError> claim_agent_run(sqlite3* db, std::string_view run_id,
                                                 std::string_view account_key) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "UPDATE agent_runs SET status = 'running', updated_at = "
                                      "datetime('now') WHERE run_id = ?1 AND account_key = ?2 AND "
                                      "(status <> 'running' OR updated_at < datetime('now', ?3))"));
  stmt.bind_text(1, run_id)
      .bind_text(2, account_key)
      .bind_text(3, "-" + std::to_string(kAbandonedLegSeconds) + " seconds");
  MIREVAST_TRY(stmt.run());
  return sqlite3_changes(db) == 1;
}

}  // namespace mirevast::agent

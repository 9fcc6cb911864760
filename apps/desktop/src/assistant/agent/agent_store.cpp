/*
 * Stores agent runs in SQLite and reads them back. A run is one row in agent_runs plus numbered
 * rows in agent_run_entries for its conversation and steps; saving updates the row, while entries
 * are only appended from the position already stored. Loading joins both again, with the entries
 * of the memory column first and the entry rows after them. Claiming marks a run as being worked
 * on by one process, using the holder and the time of the last update to tell a live run from an
 * abandoned one.
 */
#include "assistant/agent/agent_store.hpp"

#include <array>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/named_columns.hpp"
#include "db/statement.hpp"
#include "logging/logging.hpp"

namespace mirevast::agent {

namespace {

constexpr std::string_view kTarget = "mirevast::agent";

// The position is the enumerator's value, since both directions convert by casting. A new status
// needs its name at the matching index, and "running" has to stay at index 0 for the fallback in
// status_named.
constexpr std::array<std::string_view, 4> kStatusNames = {"running", "awaiting_confirmation",
                                                          "finished", "stopped"};

// The order fixes the placeholders ?1 to ?12 and the bind calls in save_agent_run, so a column
// added or moved here must be moved there too. Reading goes by name and does not depend on the
// order.
constexpr std::string_view kColumns =
    "run_id, account_key, prompt, status, memory, steps_used, model_calls, expires_at, "
    "in_flight_operation_id, in_flight_tool, scope, holder";

// The search starts at 1 because index 0 is also the answer for no match: "finished" gives 2,
// while "running" and any unknown text both give running.
RunStatus status_named(std::string_view name) {
  for (std::size_t i = 1; i < kStatusNames.size(); ++i) {
    if (kStatusNames[i] == name) {
      return static_cast<RunStatus>(i);
    }
  }
  return RunStatus::running;
}

// Clamps instead of wrapping: -3 becomes 0 and 5000000000 becomes 4294967295, where a bare cast
// would turn the latter into a small count.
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
  // An operation in flight needs both its id and its tool; a row with only one of them reads as
  // having none.
  if (operation && tool) {
    run.in_flight = InFlight{std::move(*operation), std::move(*tool)};
  }
  run.scope = row.text("scope");
  return read;
}

struct RunEntry {
  std::string list;
  std::string body;
};

// Sorting by position within each list restores the order in which the entries were appended.
// Callers run this in the same read transaction as the row itself.
std::expected<std::vector<RunEntry>, db::DbError> stored_entries(sqlite3* db,
                                                                 std::string_view run_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT list, body FROM agent_run_entries WHERE "
                                                 "run_id = ?1 ORDER BY list, position"));
  stmt.bind_text(1, run_id);
  return db::read_named_rows(stmt, [](const db::NamedColumns& row) {
    return RunEntry{row.text("list"), row.text("body")};
  });
}

// The stored entries after those of the memory column, or the reader's description.
std::expected<void, std::string> add_entries(RunMemory& memory,
                                             const std::vector<RunEntry>& entries) {
  for (const RunEntry& entry : entries) {
    if (entry.list == "steps") {
      MIREVAST_TRY(StepRecord step, parse_run_step(entry.body));
      memory.steps.push_back(std::move(step));
    } else {
      // Any list name other than "steps" is read as conversation, so a third kind of list would
      // need its own branch here and in stored_entry_counts.
      MIREVAST_TRY(Json message, parse_conversation_entry(entry.body));
      memory.conversation.push_back(std::move(message));
    }
  }
  return {};
}

// The row with its memory read, or the reader's description.
std::expected<StoredRun, std::string> with_memory(AgentRunRow row,
                                                  const std::vector<RunEntry>& entries) {
  auto memory = parse_run_memory(row.memory);
  if (!memory) {
    return std::unexpected(std::move(memory).error());
  }
  // One unreadable entry makes the whole run unreadable, so a run is never continued from a memory
  // with gaps.
  MIREVAST_TRY(add_entries(*memory, entries));
  row.run.memory = std::move(*memory);
  return std::move(row.run);
}

// Writes the half-open range from..to with one prepared statement: from 3 to 5 writes positions 3
// and 4, and equal bounds write nothing. The reset makes the statement ready for its next row.
std::expected<void, db::DbError> insert_entries(db::Statement& insert, std::string_view run_id,
                                                std::string_view list, std::size_t from,
                                                std::size_t to, const auto& text_of) {
  for (std::size_t position = from; position < to; ++position) {
    insert.reset()
        .bind_text(1, run_id)
        .bind_text(2, list)
        .bind_int64(3, static_cast<std::int64_t>(position))
        .bind_text(4, text_of(position));
    MIREVAST_TRY(insert.run());
  }
  return {};
}

void warn_unreadable(std::string_view message, std::string_view run_id, std::string_view error) {
  logging::warn(kTarget, message, {{"run_id", std::string(run_id)}, {"error", std::string(error)}});
}

}  // namespace

std::string_view run_status_name(RunStatus status) {
  return kStatusNames[static_cast<std::size_t>(status)];
}

// Inserts a new run or updates the one with the same id. On a conflict the account, prompt, expiry
// and scope keep their first values, so saving again neither extends a run's life nor moves it to
// another account. Entries are not written here but by append_run_entries.
std::expected<void, db::DbError> save_agent_run(sqlite3* db, const AgentRunValues& values) {
  MIREVAST_TRY(
      auto stmt,
      db::Statement::prepare(db, std::string("INSERT INTO agent_runs (") + std::string(kColumns) +
                                     ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
                                     "ON CONFLICT (run_id) DO UPDATE SET status = excluded.status, "
                                     "memory = excluded.memory, steps_used = excluded.steps_used, "
                                     "model_calls = excluded.model_calls, "
                                     "in_flight_operation_id = excluded.in_flight_operation_id, "
                                     "in_flight_tool = excluded.in_flight_tool, "
                                     "holder = excluded.holder, updated_at = datetime('now')"));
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
      .bind_text(11, values.scope)
      .bind_optional_text(12, values.holder.empty()
                                  ? std::nullopt
                                  : std::optional<std::string_view>(values.holder));
  return stmt.run();
}

// Gives the position at which each list goes on: stored positions 0, 1 and 2 give 3. A list
// without rows forms no group and keeps the initial count.
std::expected<RunEntryCounts, db::DbError> stored_entry_counts(sqlite3* db,
                                                               std::string_view run_id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db,
                              "SELECT list, max(position) + 1 AS stored FROM agent_run_entries "
                              "WHERE run_id = ?1 GROUP BY list"));
  stmt.bind_text(1, run_id);
  RunEntryCounts counts;
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    if (!row) {
      return counts;
    }
    const auto stored = static_cast<std::size_t>(stmt.column_int64(1));
    (stmt.column_text(0) == "steps" ? counts.steps : counts.conversation) = stored;
  }
}

// Writes only the entries beyond the stored counts, so with 4 stored and 6 in memory positions 4
// and 5 are added. This relies on both lists growing at their end only; a change to an earlier
// entry would not reach the database. No transaction is opened here, so keeping these rows and the
// run's row in step is up to the caller.
std::expected<void, db::DbError> append_run_entries(sqlite3* db, std::string_view run_id,
                                                    const RunMemory& memory,
                                                    const RunEntryCounts& stored) {
  MIREVAST_TRY(auto insert,
               db::Statement::prepare(db,
                                      "INSERT INTO agent_run_entries (run_id, list, position, "
                                      "body) VALUES (?1, ?2, ?3, ?4)"));
  MIREVAST_TRY(insert_entries(
      insert, run_id, "conversation", stored.conversation, memory.conversation.size(),
      [&](std::size_t i) { return conversation_entry_text(memory.conversation[i]); }));
  return insert_entries(insert, run_id, "steps", stored.steps, memory.steps.size(),
                        [&](std::size_t i) { return run_step_text(memory.steps[i]); });
}

// Three results are kept apart: a run, nullopt when no run of this id belongs to the account, and
// an error. A run of another account looks the same as an unknown one.
std::expected<std::optional<StoredRun>, AgentError> load_agent_run(sqlite3* db,
                                                                   std::string_view run_id,
                                                                   std::string_view account_key) {
  std::optional<AgentRunRow> row;
  std::vector<RunEntry> entries;
  // The row and its entries as one record wrote them.
  const auto read = db::in_read_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(auto stmt,
                 db::Statement::prepare(db, std::string("SELECT ") + std::string(kColumns) +
                                                " FROM agent_runs WHERE run_id = ?1 "
                                                "AND account_key = ?2"));
    stmt.bind_text(1, run_id).bind_text(2, account_key);
    MIREVAST_TRY(const bool found, stmt.step());
    if (!found) {
      // Leaving without a row is no failure: the transaction ends normally and the empty optional
      // becomes nullopt below.
      return {};
    }
    row = read_agent_run_row(db::NamedColumns(stmt));
    MIREVAST_TRY(entries, stored_entries(db, run_id));
    return {};
  });
  if (!read) {
    return std::unexpected(agent_error(read.error()));
  }
  if (!row) {
    return std::nullopt;
  }
  // Parsing waits until the read transaction has ended, so it does not keep the snapshot open.
  auto run = with_memory(std::move(*row), entries);
  if (!run) {
    warn_unreadable("stored agent run is unreadable", run_id, run.error());
    // The error carries only the run id, which the user's text names; the parser's description
    // goes to the log above.
    return std::unexpected(AgentError{AgentError::Kind::unreadable_run, std::string(run_id)});
  }
  return std::move(*run);
}

// Lists the unexpired open runs of one account and scope, the latest updated first, with rowid
// deciding between equal times. An expiry that SQLite cannot read as a date gives NULL in the
// comparison, which leaves that run out.
std::expected<std::vector<StoredRun>, db::DbError> list_open_agent_runs(
    sqlite3* db, std::string_view account_key, std::string_view scope, std::int64_t limit) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db, std::string("SELECT ") + std::string(kColumns) +
                           " FROM agent_runs WHERE account_key = ?1 AND scope = ?2 AND status IN "
                           "('running', 'awaiting_confirmation') AND julianday(expires_at) > "
                           "julianday('now') ORDER BY updated_at DESC, rowid DESC LIMIT ?3"));
  stmt.bind_text(1, account_key).bind_text(2, scope).bind_int64(3, limit);
  std::vector<AgentRunRow> rows;
  std::vector<std::vector<RunEntry>> entries;
  MIREVAST_TRY(db::in_read_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(rows, db::read_named_rows(stmt, read_agent_run_row));
    for (const AgentRunRow& row : rows) {
      // Each row gets its own element, even when it has no entries, so entries[i] belongs to
      // rows[i] in the loop below.
      MIREVAST_TRY(entries.emplace_back(), stored_entries(db, row.run.run_id));
    }
    return {};
  }));
  std::vector<StoredRun> runs;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Copied before the row is moved away, since the warning still needs the id.
    const std::string run_id = rows[i].run.run_id;
    auto run = with_memory(std::move(rows[i]), entries[i]);
    if (!run) {
      warn_unreadable("stored agent run is unreadable; skipping in list", run_id, run.error());
      // One unreadable run does not hide the others. The limit was applied in the query before
      // this, so the list can be shorter than the limit although more open runs exist.
      continue;
    }
    runs.push_back(std::move(*run));
  }
  return runs;
}

// Returns true when the run is now marked as held by the given holder. False covers both an
// unknown run and one in work elsewhere. holder_running is called while the write transaction is
// open, so it should answer quickly and not write to this database itself.
std::expected<bool, db::DbError> claim_agent_run(
    sqlite3* db, std::string_view run_id, std::string_view account_key, std::string_view holder,
    const std::function<bool(std::string_view)>& holder_running) {
  bool claimed = false;
  // Read and marked in one write transaction: two processes never both take the run.
  MIREVAST_TRY(db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(auto read, db::Statement::prepare(
                                db,
                                "SELECT status, holder, updated_at < datetime('now', ?3) AS quiet "
                                "FROM agent_runs WHERE run_id = ?1 AND account_key = ?2"));
    read.bind_text(1, run_id)
        .bind_text(2, account_key)
        .bind_text(3, "-" + std::to_string(kAbandonedLegSeconds) + " seconds");
    MIREVAST_TRY(const bool found, read.step());
    if (!found) {
      return {};
    }
    const db::NamedColumns row(read);
    const auto stored_holder = row.optional_text("holder");
    // Only a run marked running can be busy. With a holder, it is busy when that is another
    // process which still runs; without one, when its last update is more recent than the
    // abandonment limit. A run held by this same holder is not busy here, and a crashed process's
    // run can be taken at once.
    const bool busy = row.text("status") == "running" &&
                      (stored_holder ? *stored_holder != holder && holder_running(*stored_holder)
                                     : row.int64("quiet") == 0);
    if (busy) {
      return {};
    }
    // The update names only the run id because the read above has already matched the account
    // within the same transaction. Refreshing updated_at also restarts the quiet period.
    MIREVAST_TRY(auto mark,
                 db::Statement::prepare(db,
                                        "UPDATE agent_runs SET status = 'running', holder = ?2, "
                                        "updated_at = datetime('now') WHERE run_id = ?1"));
    mark.bind_text(1, run_id).bind_text(2, holder);
    MIREVAST_TRY(mark.run());
    claimed = true;
    return {};
  }));
  return claimed;
}

}  // namespace mirevast::agent

#pragma once
// The agent_runs table: one row per run, written by the journal before every effect and after
// every step, read back whole by the process that continues the run, and listed for the account
// that started it. The run's conversation and steps only grow, so their entries are rows of
// agent_run_entries, each written once; the row's memory holds the rest of the document. A row
// belongs to the cloud user id it was started under (the account key) and to the account scope
// whose data it works in; neither ever changes.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/agent/agent_error.hpp"
#include "assistant/agent/run/run_memory.hpp"
#include "db/db_error.hpp"

namespace mirevast::agent {

enum class RunStatus { running, awaiting_confirmation, finished, stopped };

std::string_view run_status_name(RunStatus status);

// The effect that was under way when the row was last written.
struct InFlight {
  std::string operation_id;
  std::string tool;

  bool operator==(const InFlight&) const = default;
};

// The values of one write of the row. Account key, prompt, expiry and scope are taken by the
// first write only.
struct AgentRunValues {
  std::string_view run_id;
  std::string_view account_key;
  std::string_view prompt;
  RunStatus status = RunStatus::running;
  std::string_view memory;  // the run_memory_head_text
  std::uint32_t steps_used = 0;
  std::uint32_t model_calls = 0;
  std::string_view expires_at;  // RFC 3339, UTC
  std::optional<InFlight> in_flight;
  std::string_view scope;
  std::string_view holder;  // the marker of the process writing it; empty for none
};

struct StoredRun {
  std::string run_id;
  std::string account_key;
  std::string prompt;
  RunStatus status = RunStatus::running;  // any stored text but the three others reads running
  RunMemory memory;
  std::uint32_t steps_used = 0;  // a stored value below 1 reads 0
  std::uint32_t model_calls = 0;
  std::string expires_at;
  std::optional<InFlight> in_flight;  // only when both columns hold a value
  std::string scope;
};

std::expected<void, db::DbError> save_agent_run(sqlite3* db, const AgentRunValues& values);

// How many entries of the conversation and of the steps a run has stored.
struct RunEntryCounts {
  std::size_t conversation = 0;
  std::size_t steps = 0;

  bool operator==(const RunEntryCounts&) const = default;
};

std::expected<RunEntryCounts, db::DbError> stored_entry_counts(sqlite3* db,
                                                               std::string_view run_id);

// Stores the memory's entries beyond those counted as stored; the run's row must exist.
std::expected<void, db::DbError> append_run_entries(sqlite3* db, std::string_view run_id,
                                                    const RunMemory& memory,
                                                    const RunEntryCounts& stored);

// None when the account has no run of that id. A memory that does not read is unreadable_run
// (the reader's description is logged).
std::expected<std::optional<StoredRun>, AgentError> load_agent_run(sqlite3* db,
                                                                   std::string_view run_id,
                                                                   std::string_view account_key);

// The account's runs in the scope that may still be continued (running or waiting for a
// confirmation, before their expiry), the most recently written first, at most `limit`. A row
// whose memory does not read is left out with a warning.
std::expected<std::vector<StoredRun>, db::DbError> list_open_agent_runs(
    sqlite3* db, std::string_view account_key, std::string_view scope, std::int64_t limit);

// A row "running" without a holder was written by an earlier build, which named none; it counts
// as abandoned once it has not been written for this long.
inline constexpr std::int64_t kAbandonedLegSeconds = 600;

// Marks the run as being worked on by `holder`, unless a leg of another living process is under
// way on it: its row is "running" and its holder still runs. A holder that has ended (killed,
// crashed) frees the run at once. False when it is busy, or when the account has no such run.
std::expected<bool, db::DbError> claim_agent_run(
    sqlite3* db, std::string_view run_id, std::string_view account_key, std::string_view holder,
    const std::function<bool(std::string_view)>& holder_running);

}  // namespace mirevast::agent

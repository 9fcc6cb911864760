#pragma once
// The agent_runs table: one row per run, written whole by the journal before every effect and
// after every step, read back whole by the process that continues the run, and listed for the
// account that started it. A row belongs to the cloud user id it was started under (the
// account key) and to the account scope whose data it works in; neither ever changes.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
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
  std::string_view memory;  // the run_memory_text
  std::uint32_t steps_used = 0;
  std::uint32_t model_calls = 0;
  std::string_view expires_at;  // RFC 3339, UTC
  std::optional<InFlight> in_flight;
  std::string_view scope;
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

// A leg that is under way writes its row at least this often; a row left "running" for
// longer belongs to a process that ended in the middle of a leg.
inline constexpr std::int64_t kAbandonedLegSeconds = 600;

// Marks the run as being worked on, unless a leg is under way on it already (its row is
// "running" and was written within kAbandonedLegSeconds). False when it is, or when the
// account has no such run.
std::expected<bool, db::DbError> claim_agent_run(sqlite3* db, std::string_view run_id,
                                                 std::string_view account_key);

}  // namespace mirevast::agent

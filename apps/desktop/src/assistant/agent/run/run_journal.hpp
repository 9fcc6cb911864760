#pragma once
// The journal keeps every run in its agent_runs row, so that a run outlives the process that
// runs it and a repeated attempt never writes twice. The run loop hands it a snapshot when the
// run opens, immediately before every effect (with the operation id the effect carries), after
// every step and round, and at the end; each becomes one commit: the upsert of the row and the
// entries of the conversation and steps added since the last record (a record costs what
// changed, not the whole run). After a pause the
// row is read back and checked, since the customer will continue from exactly that record.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assistant/agent/agent_store.hpp"
#include "assistant/agent/run/run_memory.hpp"

namespace mirevast::db {
class Pool;
}

namespace mirevast::agent {

enum class RunPhase { opened, in_flight, progressed, awaiting_confirmation, stopped, finished };

// The status each phase writes.
RunStatus phase_status(RunPhase phase);

struct RunSnapshot {
  RunPhase phase = RunPhase::opened;
  std::string_view run_id;
  const RunMemory& memory;
  std::uint32_t steps_used = 0;
  std::uint32_t model_calls = 0;
  std::optional<InFlight> in_flight = {};  // with RunPhase::in_flight only
};

class RunJournal {
 public:
  virtual ~RunJournal() = default;
  // Nothing when the row holds the snapshot, else why not (English, for the log).
  virtual std::expected<void, std::string> record(const RunSnapshot& snapshot) = 0;
};

class DatabaseRunJournal final : public RunJournal {
 public:
  // The account key, prompt, expiry and scope go into the row when it is first written and are
  // never changed afterwards; every record names the holder, the process marker of the writer.
  DatabaseRunJournal(std::shared_ptr<db::Pool> pool, std::string account_key, std::string prompt,
                     std::string expires_at, std::string scope, std::string holder = {})
      : pool_(std::move(pool)),
        account_key_(std::move(account_key)),
        prompt_(std::move(prompt)),
        expires_at_(std::move(expires_at)),
        scope_(std::move(scope)),
        holder_(std::move(holder)) {}

  std::expected<void, std::string> record(const RunSnapshot& snapshot) override;

 private:
  std::expected<void, std::string> check_pause(const RunSnapshot& snapshot);

  std::shared_ptr<db::Pool> pool_;
  std::string account_key_;
  std::string prompt_;
  std::string expires_at_;
  std::string scope_;
  std::string holder_;
  // The run's entries the database holds, counted at the first record.
  std::string stored_run_;
  std::optional<RunEntryCounts> stored_;
};

}  // namespace mirevast::agent

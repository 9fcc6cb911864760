#include "assistant/agent/run/run_journal.hpp"

#include <fmt/format.h>

#include "db/pool.hpp"

namespace mirevast::agent {

RunStatus phase_status(RunPhase phase) {
  switch (phase) {
    case RunPhase::awaiting_confirmation:
      return RunStatus::awaiting_confirmation;
    case RunPhase::stopped:
      return RunStatus::stopped;
    case RunPhase::finished:
      return RunStatus::finished;
    case RunPhase::opened:
    case RunPhase::in_flight:
    case RunPhase::progressed:
      return RunStatus::running;
  }
  return RunStatus::running;
}

std::expected<void, std::string> DatabaseRunJournal::record(const RunSnapshot& snapshot) {
  const std::string memory = run_memory_text(snapshot.memory);
  {
    auto connection = pool_->acquire();
    if (!connection) {
      return std::unexpected(connection.error().message);
    }
    const auto saved = save_agent_run(
        connection->get(),
        {snapshot.run_id, account_key_, prompt_, phase_status(snapshot.phase), memory,
         snapshot.steps_used, snapshot.model_calls, expires_at_,
         snapshot.phase == RunPhase::in_flight ? snapshot.in_flight : std::nullopt, scope_});
    if (!saved) {
      return std::unexpected(saved.error().message);
    }
  }
  if (snapshot.phase != RunPhase::awaiting_confirmation) {
    return {};
  }
  return check_pause(snapshot);
}

std::expected<void, std::string> DatabaseRunJournal::check_pause(const RunSnapshot& snapshot) {
  auto connection = pool_->acquire();
  if (!connection) {
    return std::unexpected(connection.error().message);
  }
  auto stored = load_agent_run(connection->get(), snapshot.run_id, account_key_);
  if (!stored) {
    return std::unexpected(describe(stored.error()));
  }
  if (!*stored) {
    return std::unexpected("the run was gone right after it was written");
  }
  const std::size_t kept = open_confirmations((*stored)->memory.pending).size();
  const std::size_t meant = open_confirmations(snapshot.memory.pending).size();
  if (kept != meant) {
    return std::unexpected(
        fmt::format("the stored run holds {} open confirmations instead of {}", kept, meant));
  }
  return {};
}

}  // namespace mirevast::agent

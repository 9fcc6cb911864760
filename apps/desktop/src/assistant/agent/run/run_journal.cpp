/*
 * Writes a run snapshot to the database as one row plus the conversation and step entries that are
 * new, and reads the row back when the run pauses. The growing lists stay out of the row's own
 * text. How many entries are stored already is counted once per run id and then kept in stored_,
 * so record() calls for one run build on each other.
 */
#include "assistant/agent/run/run_journal.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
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
  const std::string head = run_memory_head_text(snapshot.memory);
  {
    auto connection = pool_->acquire();
    // This inner block ends the connection's use before check_pause() acquires its own.
    if (!connection) {
      return std::unexpected(connection.error().message);
    }
    sqlite3* db = connection->get();
    const AgentRunValues values{
        snapshot.run_id,
        account_key_,
        prompt_,
        phase_status(snapshot.phase),
        head,
        snapshot.steps_used,
        snapshot.model_calls,
        expires_at_,
        snapshot.phase == RunPhase::in_flight ? snapshot.in_flight : std::nullopt,
        scope_,
        holder_};
    // The row and the entries new since the last record in one commit.
    const auto saved = db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
      // Another run id makes the counts of the previous run useless, so they are read again,
      // inside the same transaction that appends.
      if (!stored_ || stored_run_ != snapshot.run_id) {
        MIREVAST_TRY(stored_, stored_entry_counts(db, snapshot.run_id));
        stored_run_ = snapshot.run_id;
      }
      MIREVAST_TRY(save_agent_run(db, values));
      return append_run_entries(db, snapshot.run_id, snapshot.memory, *stored_);
    });
    if (!saved) {
      return std::unexpected(saved.error().message);
    }
    // The counts move only after the commit succeeded. A failed record leaves them as they were,
    // and the next one offers the same entries again. With 4 steps stored and 6 in memory, the
    // count becomes 6.
    stored_->conversation = std::max(stored_->conversation, snapshot.memory.conversation.size());
    stored_->steps = std::max(stored_->steps, snapshot.memory.steps.size());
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
  // Only the number of calls still waiting is compared, not their contents.
  const std::size_t kept = open_confirmations((*stored)->memory.pending).size();
  const std::size_t meant = open_confirmations(snapshot.memory.pending).size();
  if (kept != meant) {
    return std::unexpected(
        fmt::format("the stored run holds {} open confirmations instead of {}", kept, meant));
  }
  return {};
}

}  // namespace mirevast::agent

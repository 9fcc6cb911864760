#include "domains/memory/memory_tools.hpp"

#include <fmt/format.h>

#include "base/unicode_case.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/cloud/cloud_memory_changes.hpp"
#include "domains/memory/cloud/cloud_memory_error_commands.hpp"
#include "domains/memory/cloud/memory_cloud.hpp"
#include "runtime/app_state.hpp"
#include "tools/argument_readers.hpp"
#include "tools/read_frame.hpp"

namespace mirevast::agent {

namespace {

// The owner said these are wrong: they are no answer to anything.
constexpr std::string_view kRejectedStatus = "rejected";

bool memory_matches(const memory::CloudMemoryRow& row, const std::string& lowered_query) {
  if (row.validation_status == kRejectedStatus) {
    return false;
  }
  return lowered_query.empty() ||
         base::to_lower(row.content).find(lowered_query) != std::string::npos;
}

}  // namespace

std::expected<ToolOutcome, std::string> memory_search_arm(const ArmInput& input) {
  auto rows =
      memory::list_cloud_memories(input.cloud->settings, input.cloud->session.access_token.view());
  if (!rows) {
    return failed_outcome(memory::to_failure(rows.error()).message);
  }
  const std::string query = base::to_lower(argument_text(input.call.arguments, "query"));
  Json memories = Json::array();
  for (const memory::CloudMemoryRow& row : *rows) {
    if (memories.size() == kMostMemoryHits) {
      break;
    }
    if (memory_matches(row, query)) {
      memories.push_back(
          Json{{"id", row.id}, {"content", row.content}, {"status", row.validation_status}});
    }
  }
  const std::size_t hits = memories.size();
  return ok_outcome(
      fmt::format("{} Treffer.", hits),
      Json{{"count", hits}, {"store", kStoreCloud}, {"memories", std::move(memories)}});
}

std::expected<ToolOutcome, std::string> memory_correct_arm(const ArmInput& input) {
  auto account = account::require_signed_in_account(input.state);
  if (!account) {
    return failed_outcome(account::to_failure(account.error()).message);
  }
  const std::string memory_id = argument_id_text(input.call.arguments, "memory_id");
  const std::string content = argument_text(input.call.arguments, "content");
  auto row = memory::edit_cloud_memory_by_agent(*input.state.pool, *account, memory_id, content);
  if (!row) {
    return failed_outcome(memory::to_failure(row.error()).message);
  }
  return ok_outcome(
      "Erinnerung korrigiert — die frühere Fassung bleibt in der Historie.",
      Json{{"memory_id", row->id}, {"content", row->content}, {"store", kStoreCloud}});
}

}  // namespace mirevast::agent

#include "domains/memory/memory_tools.hpp"

#include <fmt/format.h>

#include "base/unicode_case.hpp"
#include "domains/account/account_error_tools.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/cloud/cloud_memory_changes.hpp"
#include "domains/memory/cloud/cloud_memory_error_commands.hpp"
#include "domains/memory/cloud/memory_cloud.hpp"
#include "runtime/app_state.hpp"
#include "tools/argument_readers.hpp"
#include "tools/read_frame.hpp"

namespace mirevast::memory {

using namespace tools;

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

ArmResult memory_search_arm(const ArmInput& input) {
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

ArmResult memory_correct_arm(const ArmInput& input) {
  auto account = account::require_signed_in_account(input.state);
  if (!account) {
    return failed_outcome(account::tool_error(account.error()).message);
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

namespace {

using Ask = ArgumentCheck::Kind;

constexpr ArgumentCheck kMemoryCorrectChecks[] = {
    {Ask::id_empty, "memory_id", "Welche Erinnerung soll ich korrigieren?"},
    {Ask::text_blank, "content", "Wie soll die Erinnerung künftig lauten?"},
};

constexpr ToolSpec kMemorySearchTool = catalogue_entry(
    {"memory_search", RiskTier::read},
    {"list_memories", "list_cloud_memories", "get_memory_history brain_search brain_plan_query"},
    {"Sucht gespeicherte Fakten, Präferenzen und Projektstände.", "Keine.",
     "Treffer mit Inhalt, Herkunft und Zeitpunkt."},
    R"json({"type":"object","properties":{"query":{"type":"string"}},"additionalProperties":false})json");
constexpr ToolSpec kMemoryCorrectTool = catalogue_entry(
    {"memory_correct", RiskTier::low_write, "memory"},
    {"edit_memory_content", "edit_cloud_memory_content",
     "confirm_memory cloud_confirm_memory reject_memory cloud_reject_memory "
     "cloud_correct_memory supersede_memory delete_memory delete_cloud_memory"},
    {"Korrigiert den Inhalt einer gespeicherten Erinnerung.", "Die Erinnerung existiert.",
     "Der neue Inhalt ist beim erneuten Lesen da, mit Korrekturvermerk."},
    R"json({"type":"object","properties":{"memory_id":{"type":"string"},"content":{"type":"string"}},"required":["memory_id"],"additionalProperties":false})json");

constexpr Tool kMemoryTools[] = {
    {kMemorySearchTool, {.needs = Needs::cloud_access, .arm = memory_search_arm}},
    {kMemoryCorrectTool, {.checks = kMemoryCorrectChecks, .arm = memory_correct_arm}},
};

}  // namespace

void register_memory_tools(ToolRegistry& registry) {
  registry.add("brain", Place::hosted, kMemoryTools);
}

}  // namespace mirevast::memory

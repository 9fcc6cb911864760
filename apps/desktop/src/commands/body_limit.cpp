#include "commands/body_limit.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace mirevast::commands {

namespace {

// The commands whose arguments hold a text of the user's own length: a message (and the brain's
// plan for one), a note, a file written, a site's requirement, an invoice of many lines.
constexpr std::array<std::string_view, 26> kTextCommands = {
    "agent_run_task",
    "app_control_type_text",
    "app_control_write_file",
    "automation_create",
    "brain_create_node",
    "brain_plan_query",
    "brain_supersede_node",
    "brain_update_node",
    "cloud_correct_memory",
    "coding_create_from_requirement",
    "coding_fix",
    "coding_write_file",
    "create_cloud_invoice",
    "create_invoice",
    "create_outreach_template",
    "draft_payout_from_text",
    "edit_cloud_memory_content",
    "edit_memory_content",
    "preview_local_voice",
    "preview_outreach_message",
    "record_client_error",
    "save_default_outreach_template",
    "send_message",
    "speak_text",
    "supersede_memory",
    "update_outreach_template",
};

// The commands that take a whole file from a browser.
constexpr std::array<std::string_view, 7> kUploadCommands = {
    "add_document",    "import_bank_statement",  "import_bank_statement_cloud",
    "import_ics_file", "import_market_data_csv", "import_market_data_csv_cloud",
    "stage_restore"};

}  // namespace

bool is_upload_command(std::string_view command) {
  return std::ranges::find(kUploadCommands, command) != kUploadCommands.end();
}

std::size_t body_limit(std::string_view command) {
  if (is_upload_command(command)) {
    return kUploadBodyBytes;
  }
  if (std::ranges::find(kTextCommands, command) != kTextCommands.end()) {
    return kTextBodyBytes;
  }
  return kSmallBodyBytes;
}

std::string body_too_large_text(std::size_t limit) {
  return limit < 1024 * 1024
             ? fmt::format("Die Anfrage ist zu groß. Es sind höchstens {} KB möglich.",
                           limit / 1024)
             : fmt::format("Die Anfrage ist zu groß. Es sind höchstens {} MB möglich.",
                           limit / (1024 * 1024));
}

}  // namespace mirevast::commands

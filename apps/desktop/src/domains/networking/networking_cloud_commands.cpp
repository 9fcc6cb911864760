#include "domains/networking/networking_cloud_commands.hpp"

#include "base/json_list.hpp"
#include "base/json_text.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/list_window_arg.hpp"
#include "domains/networking/cloud_leads.hpp"
#include "domains/networking/cloud_outreach.hpp"
#include "domains/networking/lead_step_commands.hpp"
#include "domains/networking/networking_error_commands.hpp"

namespace mirevast::networking {

namespace {

constexpr auto kOwner = commands::Subsystem::networking;

template <typename Row, typename Write>
Json list_or_null(const std::optional<std::vector<Row>>& rows, Write write) {
  return rows ? json_list(*rows, write) : Json(nullptr);
}

commands::Outcome list_cloud_leads_command(commands::Call& call) {
  MIREVAST_TRY(const auto status, commands::optional_text(call, "status"));
  MIREVAST_TRY(const auto window, commands::optional_list_window(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  if (window) {
    MIREVAST_TRY(const auto page, list_cloud_leads_page(*state, status, *window));
    return page ? base::prewritten_json(base::page_answer_text(*page, *window)) : Json(nullptr);
  }
  MIREVAST_TRY(const auto leads, list_cloud_leads(*state, status));
  return leads ? base::prewritten_json(cloud_leads_json_text(*leads)) : Json(nullptr);
}

commands::Outcome update_cloud_lead_status_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(const std::string status, commands::required_text(call, "status"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const LeadRow changed, update_cloud_lead_status(*state, id, status));
  return cloud_lead_json(changed);
}

commands::Outcome list_cloud_outreach_templates_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto templates, list_cloud_outreach_templates(*state));
  return list_or_null(templates, cloud_outreach_template_json);
}

}  // namespace

void register_networking_cloud_commands(commands::CommandRegistry& registry) {
  const std::pair<const char*, commands::Handler> handlers[] = {
      {"list_cloud_leads", list_cloud_leads_command},
      {"create_cloud_lead", create_lead_step<create_cloud_lead, cloud_lead_json>},
      {"update_cloud_lead_status", update_cloud_lead_status_command},
      {"list_cloud_outreach_templates", list_cloud_outreach_templates_command},
      {"draft_cloud_outreach_message",
       draft_message_step<std::string, draft_cloud_outreach_message, cloud_outreach_message_json>},
      {"approve_cloud_outreach_message",
       message_step<std::string, approve_cloud_outreach_message, cloud_outreach_message_json>},
      {"mark_cloud_outreach_sent",
       message_step<std::string, mark_cloud_outreach_sent, cloud_outreach_message_json>},
      {"skip_cloud_outreach_message", skip_message_step<std::string, skip_cloud_outreach_message>},
      {"list_cloud_outreach_messages_for_lead",
       messages_for_lead_step<std::string, list_cloud_outreach_messages_for_lead,
                              cloud_outreach_message_json>},
  };
  for (const auto& [name, handler] : handlers) {
    registry.add({name, commands::Kind::async, kOwner, false, handler});
  }
}

}  // namespace mirevast::networking

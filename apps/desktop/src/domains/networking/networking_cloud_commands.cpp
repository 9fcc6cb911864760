#include "domains/networking/networking_cloud_commands.hpp"

#include "base/json_list.hpp"
#include "base/json_text.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/list_window_arg.hpp"
#include "domains/networking/cloud_leads.hpp"
#include "domains/networking/cloud_outreach.hpp"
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

commands::Outcome create_cloud_lead_command(commands::Call& call) {
  NewLead lead;
  MIREVAST_TRY(lead.platform, commands::required_text(call, "platform"));
  MIREVAST_TRY(lead.platform_user_id, commands::required_text(call, "platformUserId"));
  MIREVAST_TRY(lead.display_name, commands::required_text(call, "displayName"));
  MIREVAST_TRY(lead.source_content_id, commands::optional_text(call, "sourceContentId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const LeadRow created, create_cloud_lead(*state, std::move(lead)));
  return cloud_lead_json(created);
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

commands::Outcome draft_cloud_outreach_message_command(commands::Call& call) {
  MIREVAST_TRY(const std::string lead_id, commands::required_text(call, "leadId"));
  MIREVAST_TRY(const std::string template_id, commands::required_text(call, "templateId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto drafted, draft_cloud_outreach_message(*state, lead_id, template_id));
  return cloud_outreach_message_json(drafted);
}

using CloudMessageStep = std::expected<OutreachMessageRow, NetworkingError> (*)(runtime::AppState&,
                                                                                std::string_view);

template <CloudMessageStep step>
commands::Outcome message_step_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto moved, step(*state, id));
  return cloud_outreach_message_json(moved);
}

commands::Outcome skip_cloud_outreach_message_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(skip_cloud_outreach_message(*state, id));
  return Json(nullptr);
}

commands::Outcome list_cloud_outreach_messages_for_lead_command(commands::Call& call) {
  MIREVAST_TRY(const std::string lead_id, commands::required_text(call, "leadId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto messages, list_cloud_outreach_messages_for_lead(*state, lead_id));
  return json_list(messages, cloud_outreach_message_json);
}

}  // namespace

void register_networking_cloud_commands(commands::CommandRegistry& registry) {
  const std::pair<const char*, commands::Handler> handlers[] = {
      {"list_cloud_leads", list_cloud_leads_command},
      {"create_cloud_lead", create_cloud_lead_command},
      {"update_cloud_lead_status", update_cloud_lead_status_command},
      {"list_cloud_outreach_templates", list_cloud_outreach_templates_command},
      {"draft_cloud_outreach_message", draft_cloud_outreach_message_command},
      {"approve_cloud_outreach_message", message_step_command<approve_cloud_outreach_message>},
      {"mark_cloud_outreach_sent", message_step_command<mark_cloud_outreach_sent>},
      {"skip_cloud_outreach_message", skip_cloud_outreach_message_command},
      {"list_cloud_outreach_messages_for_lead", list_cloud_outreach_messages_for_lead_command},
  };
  for (const auto& [name, handler] : handlers) {
    registry.add({name, commands::Kind::async, kOwner, false, handler});
  }
}

}  // namespace mirevast::networking

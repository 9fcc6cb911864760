#include "domains/networking/networking_commands.hpp"

#include "base/json_list.hpp"
#include "base/json_text.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/list_window_arg.hpp"
#include "domains/networking/default_template.hpp"
#include "domains/networking/draft_text.hpp"
#include "domains/networking/lead_operations.hpp"
#include "domains/networking/lead_step_commands.hpp"
#include "domains/networking/networking_cloud_commands.hpp"
#include "domains/networking/networking_error_commands.hpp"
#include "domains/networking/outreach_messages.hpp"
#include "domains/networking/outreach_templates.hpp"

namespace mirevast::networking {

namespace {

constexpr auto kOwner = commands::Subsystem::networking;

commands::Outcome list_leads_command(commands::Call& call) {
  MIREVAST_TRY(const auto status, commands::optional_text(call, "status"));
  MIREVAST_TRY(const auto window, commands::optional_list_window(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  if (window) {
    MIREVAST_TRY(const base::ListPageText page, list_leads_page(*state, status, *window));
    return base::prewritten_json(base::page_answer_text(page, *window));
  }
  MIREVAST_TRY(const std::string leads, list_leads(*state, status));
  return base::prewritten_json(leads);
}

commands::Outcome search_leads_command(commands::Call& call) {
  MIREVAST_TRY(const std::string query, commands::required_text(call, "query"));
  MIREVAST_TRY(const auto window, commands::optional_list_window(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  if (window) {
    MIREVAST_TRY(const base::ListPageText page, search_leads_page(*state, query, *window));
    return base::prewritten_json(base::page_answer_text(page, *window));
  }
  MIREVAST_TRY(const std::string leads, search_leads(*state, query));
  return base::prewritten_json(leads);
}

commands::Outcome delete_lead_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(delete_lead(*state, id));
  return Json(nullptr);
}

commands::Outcome update_lead_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(const std::string platform, commands::required_text(call, "platform"));
  MIREVAST_TRY(const std::string user_id, commands::required_text(call, "platformUserId"));
  MIREVAST_TRY(const std::string name, commands::required_text(call, "displayName"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const LeadRecord lead, update_lead(*state, id, platform, user_id, name));
  return lead_json(lead);
}

commands::Outcome update_lead_status_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(const std::string status, commands::required_text(call, "status"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(update_lead_status(*state, id, status));
  return Json(nullptr);
}

commands::Outcome list_outreach_templates_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto templates, list_outreach_templates(*state));
  return json_list(templates, outreach_template_json);
}

commands::Outcome create_outreach_template_command(commands::Call& call) {
  MIREVAST_TRY(const std::string name, commands::required_text(call, "name"));
  MIREVAST_TRY(const std::string body, commands::required_text(call, "body"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto created, create_outreach_template(*state, name, body));
  return outreach_template_json(created);
}

commands::Outcome update_outreach_template_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(const std::string name, commands::required_text(call, "name"));
  MIREVAST_TRY(const std::string body, commands::required_text(call, "body"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto updated, update_outreach_template(*state, id, name, body));
  return outreach_template_json(updated);
}

commands::Outcome preview_outreach_message_command(commands::Call& call) {
  MIREVAST_TRY(const std::string body, commands::required_text(call, "body"));
  MIREVAST_TRY(const auto name, commands::optional_text(call, "name"));
  MIREVAST_TRY(const auto username, commands::optional_text(call, "username"));
  MIREVAST_TRY(const auto platform, commands::optional_text(call, "platform"));
  return rendered_template_json(preview_outreach_message(body, name, username, platform));
}

commands::Outcome get_default_outreach_template_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto found, get_default_outreach_template(*state));
  return outreach_template_json(found);
}

commands::Outcome save_default_outreach_template_command(commands::Call& call) {
  MIREVAST_TRY(const std::string body, commands::required_text(call, "body"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto saved, save_default_outreach_template(*state, body));
  return outreach_template_json(saved);
}

}  // namespace

void register_networking_commands(commands::CommandRegistry& registry) {
  const std::pair<const char*, commands::Handler> handlers[] = {
      {"create_lead", create_lead_step<create_lead, lead_json>},
      {"list_leads", list_leads_command},
      {"search_leads", search_leads_command},
      {"delete_lead", delete_lead_command},
      {"update_lead", update_lead_command},
      {"update_lead_status", update_lead_status_command},
      {"list_outreach_templates", list_outreach_templates_command},
      {"create_outreach_template", create_outreach_template_command},
      {"update_outreach_template", update_outreach_template_command},
      {"preview_outreach_message", preview_outreach_message_command},
      {"get_default_outreach_template", get_default_outreach_template_command},
      {"save_default_outreach_template", save_default_outreach_template_command},
      {"draft_outreach_message",
       draft_message_step<std::int64_t, draft_outreach_message, outreach_message_json>},
      {"approve_outreach_message",
       message_step<std::int64_t, approve_outreach_message, outreach_message_json>},
      {"mark_outreach_sent", message_step<std::int64_t, mark_outreach_sent, outreach_message_json>},
      {"skip_outreach_message", skip_message_step<std::int64_t, skip_outreach_message>},
      {"list_outreach_messages_for_lead",
       messages_for_lead_step<std::int64_t, list_outreach_messages_for_lead,
                              outreach_message_json>},
  };
  for (const auto& [name, handler] : handlers) {
    registry.add({name, commands::Kind::async, kOwner, false, handler});
  }
  register_networking_cloud_commands(registry);
}

}  // namespace mirevast::networking

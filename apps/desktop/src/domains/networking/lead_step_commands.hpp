#pragma once
// Command edges the device's and the cloud's networking commands share. The two differ only
// in the kind of their ids (a whole number on the device, a text in the cloud) and in the
// record they answer with; reading the arguments and calling the step is one piece of code.

#include <concepts>
#include <cstdint>
#include <string>

#include "base/json_list.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "domains/networking/networking_error_commands.hpp"
#include "domains/networking/networking_store.hpp"

namespace mirevast::networking {

template <typename Id>
commands::Arg<Id> required_id(const commands::Arguments& arguments, std::string_view key) {
  if constexpr (std::same_as<Id, std::int64_t>) {
    return commands::required_int(arguments, key);
  } else {
    static_assert(std::same_as<Id, std::string>);
    return commands::required_text(arguments, key);
  }
}

template <auto create, auto write>
commands::Outcome create_lead_step(commands::Call& call) {
  NewLead lead;
  MIREVAST_TRY(lead.platform, commands::required_text(call, "platform"));
  MIREVAST_TRY(lead.platform_user_id, commands::required_text(call, "platformUserId"));
  MIREVAST_TRY(lead.display_name, commands::required_text(call, "displayName"));
  MIREVAST_TRY(lead.source_content_id, commands::optional_text(call, "sourceContentId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto created, create(*state, std::move(lead)));
  return write(created);
}

template <typename Id, auto draft, auto write>
commands::Outcome draft_message_step(commands::Call& call) {
  MIREVAST_TRY(const Id lead_id, required_id<Id>(call, "leadId"));
  MIREVAST_TRY(const Id template_id, required_id<Id>(call, "templateId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto drafted, draft(*state, lead_id, template_id));
  return write(drafted);
}

// A step on the message named by "id" that answers with the message as it is now.
template <typename Id, auto step, auto write>
commands::Outcome message_step(commands::Call& call) {
  MIREVAST_TRY(const Id id, required_id<Id>(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto moved, step(*state, id));
  return write(moved);
}

template <typename Id, auto skip>
commands::Outcome skip_message_step(commands::Call& call) {
  MIREVAST_TRY(const Id id, required_id<Id>(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(skip(*state, id));
  return Json(nullptr);
}

template <typename Id, auto list, auto write>
commands::Outcome messages_for_lead_step(commands::Call& call) {
  MIREVAST_TRY(const Id lead_id, required_id<Id>(call, "leadId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto messages, list(*state, lead_id));
  return json_list(messages, write);
}

}  // namespace mirevast::networking

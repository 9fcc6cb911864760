#pragma once
// The bodies of the cloud outreach commands: the organisation's templates, a message drafted
// for one hosted lead from one hosted template (composed here as on the device, stored by the
// backend), its approval, marking as sent by hand and skipping, and the messages of a lead.
// Nothing is sent to the lead from here. Ids are passed on as given; whether a change is
// allowed is the backend's decision, which also refuses a second message of a lead and
// template once one was approved, sent or skipped.

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "domains/networking/networking_error.hpp"
#include "domains/networking/networking_rows.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::networking {

// None while the cloud is switched off or nobody is signed in.
std::expected<std::optional<std::vector<OutreachTemplateRow>>, NetworkingError>
list_cloud_outreach_templates(runtime::AppState& state);

// The template is looked for first, then the lead, both in the organisation.
std::expected<OutreachMessageRow, NetworkingError> draft_cloud_outreach_message(
    runtime::AppState& state, std::string_view lead_id, std::string_view template_id);

std::expected<OutreachMessageRow, NetworkingError> approve_cloud_outreach_message(
    runtime::AppState& state, std::string_view id);
std::expected<OutreachMessageRow, NetworkingError> mark_cloud_outreach_sent(
    runtime::AppState& state, std::string_view id);
std::expected<void, NetworkingError> skip_cloud_outreach_message(runtime::AppState& state,
                                                                 std::string_view id);

std::expected<std::vector<OutreachMessageRow>, NetworkingError>
list_cloud_outreach_messages_for_lead(runtime::AppState& state, std::string_view lead_id);

}  // namespace mirevast::networking

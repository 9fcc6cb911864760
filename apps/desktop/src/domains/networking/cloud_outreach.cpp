/*
 * Runs the outreach commands for hosted leads, each with the signed-in account's settings and
 * token. Drafting gathers a template and a lead, composes the text here and stores it as a
 * message. Approving and marking as sent share one helper that calls a named backend function and
 * reads the changed row from its answer; skipping calls such a function too but reads no row back.
 */
#include "domains/networking/cloud_outreach.hpp"

#include "base/try.hpp"
#include "cloud/hosted_rows.hpp"
#include "domains/networking/draft_text.hpp"
#include "domains/networking/networking_cloud.hpp"
#include "domains/networking/networking_session.hpp"

namespace mirevast::networking {

namespace {

// The function name goes to the backend as it stands, so the literals passed in below must match
// the names there. The answer's status is handed to the parser along with the body, which is why
// it is not tested here.
std::expected<OutreachMessageRow, NetworkingError> moved_message(runtime::AppState& state,
                                                                 std::string_view function,
                                                                 std::string_view id) {
  MIREVAST_TRY(const SignedInNetworking cloud, signed_in_networking(state));
  MIREVAST_TRY(const auto answer,
               from_result(call_message_function(cloud.settings, cloud.token(), function, id)));
  return from_result(
      cloud::parse_created_row(answer.status, answer.body, outreach_message_row_form()));
}

}  // namespace

std::expected<std::optional<std::vector<OutreachTemplateRow>>, NetworkingError>
list_cloud_outreach_templates(runtime::AppState& state) {
  MIREVAST_TRY(const auto cloud, signed_in_networking_if_enabled(state));
  if (!cloud) {
    return std::nullopt;
  }
  return from_result(fetch_cloud_outreach_templates(cloud->settings, cloud->token()));
}

std::expected<OutreachMessageRow, NetworkingError> draft_cloud_outreach_message(
    runtime::AppState& state, std::string_view lead_id, std::string_view template_id) {
  MIREVAST_TRY(const SignedInNetworking cloud, signed_in_networking(state));
  MIREVAST_TRY(const auto chosen, from_result(fetch_cloud_outreach_template(
                                      cloud.settings, cloud.token(), template_id)));
  // A failed request has already left through the macro above; an empty value means the request
  // worked but found no such template. The lead is then never fetched, so if both are missing the
  // caller hears of the template.
  if (!chosen) {
    return std::unexpected(networking_error(NetworkingError::Kind::template_missing));
  }
  MIREVAST_TRY(const auto lead,
               from_result(fetch_cloud_lead(cloud.settings, cloud.token(), lead_id)));
  if (!lead) {
    return std::unexpected(networking_error(NetworkingError::Kind::lead_missing));
  }
  // Name, user id and platform are passed in this order, which is not the order in which a lead is
  // created. The finished text is what gets stored, with both ids beside it.
  const std::string text =
      compose_draft_text(chosen->body, lead->display_name, lead->platform_user_id, lead->platform);
  return from_result(
      insert_cloud_draft_message(cloud.settings, cloud.token(), lead_id, template_id, text));
}

std::expected<OutreachMessageRow, NetworkingError> approve_cloud_outreach_message(
    runtime::AppState& state, std::string_view id) {
  return moved_message(state, "approve_networking_outreach_message", id);
}

std::expected<OutreachMessageRow, NetworkingError> mark_cloud_outreach_sent(
    runtime::AppState& state, std::string_view id) {
  return moved_message(state, "mark_networking_outreach_sent", id);
}

std::expected<void, NetworkingError> skip_cloud_outreach_message(runtime::AppState& state,
                                                                 std::string_view id) {
  MIREVAST_TRY(const SignedInNetworking cloud, signed_in_networking(state));
  MIREVAST_TRY(const auto answer,
               from_result(call_message_function(cloud.settings, cloud.token(),
                                                 "skip_networking_outreach_message", id)));
  // With no row to parse, the status alone decides between success and failure; the body is used
  // only to describe the error.
  if (cloud::is_error_status(answer.status)) {
    return std::unexpected(networking_error(cloud::unexpected_response(answer.body)));
  }
  return {};
}

std::expected<std::vector<OutreachMessageRow>, NetworkingError>
list_cloud_outreach_messages_for_lead(runtime::AppState& state, std::string_view lead_id) {
  // Unlike the template list, this one requires a session: without one the caller gets an error,
  // not an answer without a value.
  MIREVAST_TRY(const SignedInNetworking cloud, signed_in_networking(state));
  return from_result(fetch_cloud_outreach_messages(cloud.settings, cloud.token(), lead_id));
}

}  // namespace mirevast::networking

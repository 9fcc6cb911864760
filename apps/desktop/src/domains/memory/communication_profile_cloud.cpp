/*
 * Reads and writes one user's communication profile over the hosted REST interface. Both
 * directions share one record form, so a fetched row and the row returned by an upsert are decoded
 * alike. The read checks how many rows came back and whose they are before handing one out. The
 * write first resolves the organization, then posts a body whose confidence and source are fixed.
 * Failures of sending and parsing are passed straight to the caller.
 */
#include "domains/memory/communication_profile_cloud.hpp"

#include "base/real_forms.hpp"
#include "base/try.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::memory {

// Ties each JSON key to the member it fills. Confidence and source use the non-optional forms;
// every other column may be absent.
const base::RecordForm<CloudProfileRow>& cloud_profile_row_form() {
  using base::json_only_field;
  using Row = CloudProfileRow;
  const base::OptionalTextForm text;
  // Built at the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const base::RecordForm<Row> form{
      "CloudProfileRow",
      {json_only_field("user_id", &Row::user_id, text),
       json_only_field("organization_id", &Row::organization_id, text),
       json_only_field("preferred_language", &Row::preferred_language, text),
       json_only_field("response_length", &Row::response_length, text),
       json_only_field("formality", &Row::formality, text),
       json_only_field("directness", &Row::directness, text),
       json_only_field("technical_depth", &Row::technical_depth, text),
       json_only_field("tone", &Row::tone, text),
       json_only_field("voice_speed", &Row::voice_speed, base::OptionalRealForm{}),
       json_only_field("voice_style", &Row::voice_style, text),
       json_only_field("confidence", &Row::confidence, base::RealForm{}),
       json_only_field("source", &Row::source, base::TextForm{}),
       json_only_field("updated_at", &Row::updated_at, text)}};
  return form;
}

std::expected<std::optional<CloudProfileRow>, cloud::CloudError> parse_profile_row(
    int status, std::string_view body) {
  MIREVAST_TRY(auto rows, cloud::parse_row_list(status, body, cloud_profile_row_form()));
  if (rows.empty()) {
    return std::nullopt;
  }
  return std::move(rows.front());
}

std::expected<std::optional<CloudProfileRow>, cloud::CloudError> fetch_communication_profile(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view user_id) {
  cloud::HostedRequest request;
  request.path = "/rest/v1/communication_profiles?select=*&" + cloud::eq_filter("user_id", user_id);
  request.access_token.emplace(access_token);
  MIREVAST_TRY(const auto answer, cloud::send_hosted(settings, request));
  // Parsed here rather than through parse_profile_row, which would take the first of several rows
  // and hide that there were more.
  MIREVAST_TRY(auto rows,
               cloud::parse_row_list(answer.status, answer.body, cloud_profile_row_form()));
  if (rows.size() > 1) {
    return std::unexpected(cloud::unexpected_response("more than one communication profile"));
  }
  if (rows.empty()) {
    return std::nullopt;
  }
  // Only a row that names a different user is refused; one without a user_id passes this check.
  if (rows.front().user_id && *rows.front().user_id != user_id) {
    return std::unexpected(cloud::unexpected_response("the communication profile of another user"));
  }
  return std::move(rows.front());
}

std::expected<std::optional<CloudProfileRow>, cloud::CloudError> upsert_cloud_communication_profile(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view user_id,
    const ProfilePreferences& preferences, std::optional<double> voice_speed,
    std::optional<std::string> voice_style) {
  // Resolved before the body is built, so a failure here ends the call with nothing written.
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // The six preferences are always in the body, as null when absent, so an upsert also clears what
  // the user no longer states.
  Json body{{"user_id", user_id},
            {"organization_id", organization},
            {"preferred_language", or_null(preferences.preferred_language)},
            {"response_length", or_null(preferences.response_length)},
            {"formality", or_null(preferences.formality)},
            {"directness", or_null(preferences.directness)},
            {"technical_depth", or_null(preferences.technical_depth)},
            {"tone", or_null(preferences.tone)}};
  // The key is left out instead of set to null, because a null would be written over the stored
  // value.
  if (voice_speed) {
    body["voice_speed"] = *voice_speed;
  }
  if (voice_style) {
    body["voice_style"] = *voice_style;
  }
  body["confidence"] = 1.0;
  body["source"] = "explicit";
  cloud::HostedRequest request;
  request.method = "POST";
  request.path = "/rest/v1/communication_profiles?on_conflict=user_id";
  request.access_token.emplace(access_token);
  // Compact output with non-ASCII text kept as it is. Invalid UTF-8 is replaced; the default
  // handler would throw.
  request.json_body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  // The merge preference turns the insert into an update when on_conflict finds the user's row.
  // The representation preference makes the backend answer with the stored row, which the parse
  // below reads.
  request.headers.push_back({"Prefer", "resolution=merge-duplicates,return=representation"});
  MIREVAST_TRY(const auto answer, cloud::send_hosted(settings, request));
  return parse_profile_row(answer.status, answer.body);
}

}  // namespace mirevast::memory

/*
 * Carries goal operations to the hosted backend as REST requests. Each operation resolves the
 * account's organisation first, because the id is needed for the row filter or, on creation, for
 * the body. Writes share send_returning, which asks for the written rows back, and those rows
 * decide the outcome: a change or deletion that returns none becomes an error even if the request
 * itself went through. Input is expected to have passed the checks in goal_rules beforehand, as
 * apart from an empty change the values are sent on without being checked here.
 */
#include "domains/goals/goals_cloud.hpp"

#include "base/try.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::goals {

namespace {

constexpr std::string_view kGoalsPath = "/rest/v1/business_goals";
constexpr std::string_view kNoChange = "Es wurde nicht gesagt, was sich am Ziel ändern soll.";

// Compact output without indentation. Bytes that are not valid UTF-8 are written as the
// replacement character; with the library's default handling, dump would throw on them.
std::string json_text(const Json& body) {
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The path of one goal of the organisation; both values are encoded, so neither can add a filter.
std::string one_goal_path(std::string_view goal_id, std::string_view organization_id) {
  // Both filters have to match, so the id of a goal in another organisation selects no row instead
  // of reaching that goal.
  return std::string(kGoalsPath) + "?" + cloud::eq_filter("id", goal_id) + "&" +
         cloud::eq_filter("organization_id", organization_id);
}

// The request that answers the written rows; the organisation is resolved first.
std::expected<cloud::HostedAnswer, cloud::CloudError> send_returning(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string method,
    std::string path, std::optional<std::string> body) {
  cloud::HostedRequest request;
  request.method = std::move(method);
  request.path = std::move(path);
  request.access_token.emplace(access_token);
  // Empty for a deletion, which sends no body.
  request.json_body = std::move(body);
  // Without this header the backend answers a write with no rows, and a successful change would
  // look like a goal that was not found.
  request.headers = {{"Prefer", "return=representation"}};
  return cloud::send_hosted(settings, request);
}

// The last row the change answered with; none is the goal not found.
std::expected<GoalRow, cloud::CloudError> changed_row(const cloud::HostedAnswer& answer) {
  // The status goes in with the body, so a refused request comes back as its own error before the
  // number of rows is looked at.
  MIREVAST_TRY(auto rows, cloud::parse_row_list(answer.status, answer.body, goal_row_form()));
  if (rows.empty()) {
    return std::unexpected(cloud::unexpected_response(std::string(kGoalNotFound)));
  }
  return std::move(rows.back());
}

// Shared by changes to the definition and by progress, which differ just in the body they send.
std::expected<GoalRow, cloud::CloudError> patch_goal(const cloud::CloudSettings& settings,
                                                     std::string_view access_token,
                                                     std::string_view goal_id, const Json& body) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  MIREVAST_TRY(const auto answer,
               send_returning(settings, access_token, "PATCH", one_goal_path(goal_id, organization),
                              json_text(body)));
  return changed_row(answer);
}

}  // namespace

std::expected<std::vector<GoalRow>, cloud::CloudError> list_cloud_goals(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // Selects the columns goal_row_form reads, so the parsed rows have what the form requires.
  const std::string path = std::string(kGoalsPath) + "?select=" + std::string(kGoalColumns) + "&" +
                           cloud::eq_filter("organization_id", organization) +
                           "&order=created_at.desc";
  return cloud::fetch_every_page(settings, access_token, path, goal_row_form());
}

std::expected<GoalRow, cloud::CloudError> create_cloud_goal(const cloud::CloudSettings& settings,
                                                            std::string_view access_token,
                                                            const NewCloudGoal& goal) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // The path has no filter here: the organisation is part of the body, which assigns the new goal
  // to it.
  MIREVAST_TRY(const auto answer,
               send_returning(settings, access_token, "POST", std::string(kGoalsPath),
                              json_text(goal_create_body(organization, goal))));
  MIREVAST_TRY(auto rows, cloud::parse_row_list(answer.status, answer.body, goal_row_form()));
  // No row after an insert is reported differently from a goal not found, since no existing goal
  // was looked for.
  if (rows.empty()) {
    return std::unexpected(cloud::unexpected_response(std::string(kMissingCreatedRow)));
  }
  return std::move(rows.back());
}

std::expected<GoalRow, cloud::CloudError> update_cloud_goal(const cloud::CloudSettings& settings,
                                                            std::string_view access_token,
                                                            std::string_view goal_id,
                                                            const GoalChanges& changes) {
  // Tested ahead of the empty change, so blank settings are reported first even when there is
  // nothing to send. The other operations leave this to the organisation lookup.
  if (!cloud::is_configured(settings.supabase_url, settings.supabase_anon_key)) {
    return std::unexpected(cloud::CloudError{cloud::CloudError::Kind::not_configured, {}});
  }
  // Stops an empty body {} from being sent, also for callers that did not run check_goal_changes.
  if (changes.empty()) {
    return std::unexpected(cloud::unexpected_response(std::string(kNoChange)));
  }
  return patch_goal(settings, access_token, goal_id, build_goal_patch_body(changes));
}

std::expected<GoalRow, cloud::CloudError> update_cloud_goal_progress(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view goal_id,
    double current_value) {
  // Built directly because GoalChanges has no member for the current value. The number has to be
  // finite: the JSON library writes NaN or infinity as null, which would ask the backend to clear
  // the column. check_cloud_progress ensures this for the command.
  return patch_goal(settings, access_token, goal_id, Json{{"current_value", current_value}});
}

std::expected<void, cloud::CloudError> delete_cloud_goal(const cloud::CloudSettings& settings,
                                                         std::string_view access_token,
                                                         std::string_view goal_id) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // The deleted row comes back, so a deletion that matched nothing is told apart from one
  // that did.
  MIREVAST_TRY(const auto answer,
               send_returning(settings, access_token, "DELETE",
                              one_goal_path(goal_id, organization), std::nullopt));
  // The returned row itself is dropped; the call matters for its error when nothing matched.
  MIREVAST_TRY(changed_row(answer));
  return {};
}

}  // namespace mirevast::goals

#include "domains/social/social_cloud.hpp"

#include "base/try.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"
#include "cloud/rest_query.hpp"
#include "domains/networking/networking_cloud.hpp"

namespace mirevast::social {

namespace {

std::expected<std::string, cloud::CloudError> organization_of(const cloud::CloudSettings& settings,
                                                              std::string_view access_token) {
  if (!cloud::is_configured(settings.supabase_url, settings.supabase_anon_key)) {
    return std::unexpected(cloud::CloudError{cloud::CloudError::Kind::not_configured, {}});
  }
  return cloud::resolve_cloud_organization(access_token, settings);
}

}  // namespace

Json upsert_parameters(std::string_view organization, const CloudSocialCopy& copy) {
  return Json{{"org_id", organization},
              {"p_account_avatar_url", or_null(copy.account_avatar_url)},
              {"p_account_id", copy.account_id},
              {"p_account_name", or_null(copy.account_name)},
              {"p_follower_count", or_null(copy.follower_count)},
              {"p_platform", copy.platform},
              {"p_scope", copy.scope},
              {"p_status", "connected"}};
}

std::expected<std::optional<networking::SocialConnectionRow>, cloud::CloudError>
fetch_cloud_social_connection(const cloud::CloudSettings& settings, std::string_view access_token,
                              std::string_view platform) {
  MIREVAST_TRY(const std::string organization, organization_of(settings, access_token));
  const std::string path = "/rest/v1/networking_social_connections?select=" +
                           std::string(networking::kSocialConnectionColumns) + "&" +
                           cloud::eq_filter("organization_id", organization) + "&" +
                           cloud::eq_filter("platform", platform) + "&limit=1";
  MIREVAST_TRY(const auto answer, networking::fetch_networking_json(settings, access_token, path));
  MIREVAST_TRY(auto rows, cloud::parse_row_list(answer.status, answer.body,
                                                networking::social_connection_row_form()));
  if (rows.empty()) {
    return std::nullopt;
  }
  return std::move(rows.front());
}

std::expected<networking::SocialConnectionRow, cloud::CloudError> sync_cloud_social_connection(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const CloudSocialCopy& copy) {
  MIREVAST_TRY(const std::string organization, organization_of(settings, access_token));
  MIREVAST_TRY(const auto answer, networking::call_networking_rpc(
                                      settings, access_token, "upsert_networking_social_connection",
                                      upsert_parameters(organization, copy)));
  return cloud::parse_created_row(answer.status, answer.body,
                                  networking::social_connection_row_form());
}

std::expected<void, cloud::CloudError> disconnect_cloud_social_connection(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view platform) {
  MIREVAST_TRY(const std::string organization, organization_of(settings, access_token));
  MIREVAST_TRY(const auto answer, networking::call_networking_rpc(
                                      settings, access_token, "disconnect_networking_social",
                                      Json{{"org_id", organization}, {"p_platform", platform}}));
  if (cloud::is_error_status(answer.status)) {
    return std::unexpected(cloud::unexpected_response(answer.body));
  }
  return {};
}

}  // namespace mirevast::social

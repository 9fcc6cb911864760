#include "cloud/organization.hpp"

#include "base/record_form.hpp"
#include "base/sha256.hpp"
#include "base/try.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"

namespace mirevast::cloud {

namespace {

struct MembershipRow {
  std::string organization_id;
};

const base::RecordForm<MembershipRow>& membership_form() {
  static const base::RecordForm<MembershipRow> form{
      "MembershipRow",
      {base::json_only_field("organization_id", &MembershipRow::organization_id,
                             base::TextForm{})}};
  return form;
}

}  // namespace

OrganizationCache::OrganizationCache(Clock clock) : clock_(std::move(clock)) {}

bool OrganizationCache::is_fresh(const Entry& entry,
                                 std::chrono::steady_clock::time_point now) const {
  return std::chrono::duration_cast<std::chrono::seconds>(now - entry.stored) <
         kOrganizationCacheLife;
}

std::optional<std::string> OrganizationCache::find(std::string_view access_token) {
  const std::string key = base::sha256_hex(access_token);
  const std::lock_guard lock(lock_);
  auto found = entries_.find(key);
  if (found == entries_.end() || !is_fresh(found->second, clock_())) {
    return std::nullopt;
  }
  return found->second.organization_id;
}

void OrganizationCache::store(std::string_view access_token, std::string organization_id) {
  const std::string key = base::sha256_hex(access_token);
  const std::lock_guard lock(lock_);
  const auto now = clock_();
  std::erase_if(entries_, [&](const auto& entry) { return !is_fresh(entry.second, now); });
  entries_[key] = Entry{std::move(organization_id), now};
}

OrganizationCache& organization_cache() {
  static OrganizationCache cache;
  return cache;
}

std::expected<std::string, CloudError> parse_unique_membership(int status, std::string_view body) {
  MIREVAST_TRY(auto rows, parse_row_list(status, body, membership_form()));
  if (rows.size() != 1) {
    return std::unexpected(CloudError{CloudError::Kind::no_unique_organization, {}});
  }
  return std::move(rows.front().organization_id);
}

std::expected<std::string, CloudError> resolve_cloud_organization(std::string_view access_token,
                                                                  const CloudSettings& settings,
                                                                  OrganizationCache& cache) {
  if (!is_configured(settings.supabase_url, settings.supabase_anon_key)) {
    return std::unexpected(CloudError{CloudError::Kind::not_configured, {}});
  }
  if (auto cached = cache.find(access_token)) {
    return std::move(*cached);
  }
  HostedRequest request;
  request.path = "/rest/v1/organization_members?select=organization_id";
  request.access_token.emplace(access_token);
  MIREVAST_TRY(auto answer, send_hosted(settings, request, net::short_http_client()));
  MIREVAST_TRY(std::string organization, parse_unique_membership(answer.status, answer.body));
  cache.store(access_token, organization);
  return organization;
}

}  // namespace mirevast::cloud

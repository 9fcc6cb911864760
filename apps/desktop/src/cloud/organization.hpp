#pragma once
// The organisation of the signed-in account: the backend answers with the memberships the
// account's token may see, and exactly one is required. A short-lived cache spares the request
// when the same token asked within the last two minutes; it is keyed by the token's SHA-256, so
// it holds no token, and it forgets entries once they are too old.

#include <chrono>
#include <expected>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::cloud {

inline constexpr std::chrono::seconds kOrganizationCacheLife{120};

class OrganizationCache {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  explicit OrganizationCache(Clock clock = std::chrono::steady_clock::now);

  std::optional<std::string> find(std::string_view access_token);
  void store(std::string_view access_token, std::string organization_id);

 private:
  struct Entry {
    std::string organization_id;
    std::chrono::steady_clock::time_point stored;
  };
  bool is_fresh(const Entry& entry, std::chrono::steady_clock::time_point now) const;

  Clock clock_;
  std::mutex lock_;
  std::map<std::string, Entry> entries_;  // by the token's SHA-256
};

// The process's one cache.
OrganizationCache& organization_cache();

std::expected<std::string, CloudError> resolve_cloud_organization(
    std::string_view access_token, const CloudSettings& settings,
    OrganizationCache& cache = organization_cache());

// The one membership of the answer; none or several is `no_unique_organization`.
std::expected<std::string, CloudError> parse_unique_membership(int status, std::string_view body);

}  // namespace mirevast::cloud

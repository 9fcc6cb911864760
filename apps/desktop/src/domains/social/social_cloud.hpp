#pragma once
// The cloud copy of a social connection in "networking_social_connections", one per
// organisation and platform, read through the table and written through the backend's two
// functions. It holds what the front end hands over; the local row and the token are not
// touched, and the platform text goes to the backend unchecked.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/networking/networking_rows.hpp"

namespace mirevast::social {

struct CloudSocialCopy {
  std::string platform;
  std::string account_id;
  std::optional<std::string> account_name;
  std::optional<std::string> account_avatar_url;
  std::optional<std::int64_t> follower_count;
  std::string scope;
};

// The eight parameters of "upsert_networking_social_connection", keys in byte order.
Json upsert_parameters(std::string_view organization, const CloudSocialCopy& copy);

// None when the backend holds no copy.
std::expected<std::optional<networking::SocialConnectionRow>, cloud::CloudError>
fetch_cloud_social_connection(const cloud::CloudSettings& settings, std::string_view access_token,
                              std::string_view platform);

std::expected<networking::SocialConnectionRow, cloud::CloudError> sync_cloud_social_connection(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const CloudSocialCopy& copy);

std::expected<void, cloud::CloudError> disconnect_cloud_social_connection(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view platform);

}  // namespace mirevast::social

#pragma once
// The signed-in user's communication profile at the hosted backend, written as one upsert keyed
// by the user, so that writing it again replaces it. Every profile written this way is the
// user's own choice: confidence 1.0, source "explicit".

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/record_form.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::memory {

struct ProfilePreferences {
  std::optional<std::string> preferred_language = {};
  std::optional<std::string> response_length = {};
  std::optional<std::string> formality = {};
  std::optional<std::string> directness = {};
  std::optional<std::string> technical_depth = {};
  std::optional<std::string> tone = {};
};

// One row of the hosted table "communication_profiles"; every member but the confidence and
// the source may be missing.
struct CloudProfileRow {
  std::optional<std::string> user_id;
  std::optional<std::string> organization_id;
  std::optional<std::string> preferred_language;
  std::optional<std::string> response_length;
  std::optional<std::string> formality;
  std::optional<std::string> directness;
  std::optional<std::string> technical_depth;
  std::optional<std::string> tone;
  std::optional<double> voice_speed;
  std::optional<std::string> voice_style;
  double confidence = 0;
  std::string source;
  std::optional<std::string> updated_at;
};

const base::RecordForm<CloudProfileRow>& cloud_profile_row_form();

// The first row of an array answer; none for an empty array.
std::expected<std::optional<CloudProfileRow>, cloud::CloudError> parse_profile_row(
    int status, std::string_view body);

// The signed-in user's own row, asked for by the user's id; none when the backend holds none.
// Two rows, or a row of another user, are an unexpected answer: the row rules of the backend
// decide what a query may see, and a profile shaping the answers must be the user's own.
std::expected<std::optional<CloudProfileRow>, cloud::CloudError> fetch_communication_profile(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view user_id);

// The voice settings are sent only when given: an absent one leaves what the row holds, since
// the upsert merges on the user. The stored row as the backend shows it back, if it does.
std::expected<std::optional<CloudProfileRow>, cloud::CloudError> upsert_cloud_communication_profile(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view user_id,
    const ProfilePreferences& preferences, std::optional<double> voice_speed,
    std::optional<std::string> voice_style);

}  // namespace mirevast::memory

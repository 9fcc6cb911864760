#pragma once
// The assistant identity's copy at the hosted backend: one row per user in
// "mirevast_ai_identity", so that the identity follows the account to another installation.
// The cloud copy is optional: every problem with it reads as "no cloud copy", and a push's
// answer changes nothing.

#include <optional>
#include <string>
#include <string_view>

#include "base/record_form.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/settings/ai_identity.hpp"
#include "net/http_client.hpp"

namespace mirevast::settings {

// One row as the read answers it. A missing or null text is empty; a missing flag is false,
// a null one makes the answer unreadable.
struct IdentityRow {
  std::optional<std::string> preferred_address;
  std::optional<std::string> assistant_name;
  std::optional<std::string> user_gender;
  std::optional<std::string> voice_id;
  bool setup_completed = false;
  bool voice_setup_required = false;
};

const base::RecordForm<IdentityRow>& identity_row_form();

// Only the allowed gender and voice are taken; a voice that is no longer offered asks for a
// new choice, and the setup is not finished until there is one.
AiIdentity identity_from_row(const IdentityRow& row);

// The identity of the first row of a 200 answer; none for any other status, an unreadable body
// or no row.
std::optional<AiIdentity> read_identity_answer(int status, std::string_view body);

// The user's row, or none when the backend is not configured, cannot be reached or holds none.
std::optional<AiIdentity> fetch_cloud_ai_identity(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view user_id,
    const net::HttpClient& client = net::general_http_client());

// Creates or replaces the user's row; waits for the answer and ignores it.
void push_cloud_ai_identity(const cloud::CloudSettings& settings, std::string_view access_token,
                            std::string_view user_id, const AiIdentity& identity,
                            const net::HttpClient& client = net::general_http_client());

}  // namespace mirevast::settings

/*
 * Runs the lead commands against the hosted backend: each obtains the signed-in session, passes
 * its settings and token to one request and converts that request's error to NetworkingError. The
 * two lists treat a missing session as an ordinary answer without a value, while creating and
 * updating need a session to go on.
 */
#include "domains/networking/cloud_leads.hpp"

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "domains/networking/lead_operations.hpp"
#include "domains/networking/lead_status.hpp"
#include "domains/networking/networking_cloud.hpp"
#include "domains/networking/networking_session.hpp"

namespace mirevast::networking {

std::expected<std::optional<std::vector<LeadRow>>, NetworkingError> list_cloud_leads(
    runtime::AppState& state, const std::optional<std::string>& status) {
  MIREVAST_TRY(const auto cloud, signed_in_networking_if_enabled(state));
  // No value is a success of its own kind here: it differs from an empty vector, which is the
  // answer of a signed-in account without matching leads.
  if (!cloud) {
    return std::nullopt;
  }
  return from_result(fetch_cloud_leads(cloud->settings, cloud->token(), status));
}

std::expected<std::optional<base::ListPageText>, NetworkingError> list_cloud_leads_page(
    runtime::AppState& state, const std::optional<std::string>& status,
    const base::ListWindow& window) {
  MIREVAST_TRY(const auto cloud, signed_in_networking_if_enabled(state));
  if (!cloud) {
    return std::nullopt;
  }
  return from_result(fetch_cloud_leads_page(cloud->settings, cloud->token(), status, window));
}

std::expected<LeadRow, NetworkingError> create_cloud_lead(runtime::AppState& state, NewLead given) {
  MIREVAST_TRY(NewLead lead, trimmed_new_lead(std::move(given)));
  MIREVAST_TRY(const SignedInNetworking cloud, signed_in_networking(state));
  // Filled by position, so the order must follow the members of NewCloudLead. The strings are
  // moved out, and lead is not to be read after this.
  const NewCloudLead row{std::move(lead.platform), std::move(lead.platform_user_id),
                         std::move(lead.display_name), std::move(lead.source_content_id),
                         new_lead_score()};
  return from_result(insert_cloud_lead(cloud.settings, cloud.token(), row));
}

std::expected<LeadRow, NetworkingError> update_cloud_lead_status(runtime::AppState& state,
                                                                 std::string_view id,
                                                                 std::string_view status) {
  // The status is compared untrimmed, so a known status with a trailing blank is refused, whereas
  // blanks around the id are removed below.
  if (!is_lead_status(status)) {
    return std::unexpected(networking_error(NetworkingError::Kind::unknown_status));
  }
  MIREVAST_TRY(const SignedInNetworking cloud, signed_in_networking(state));
  return from_result(change_cloud_lead_status(cloud.settings, cloud.token(),
                                              base::trim_white_space(id), status,
                                              hosted_status_score(status)));
}

}  // namespace mirevast::networking

#pragma once
// The bodies of the cloud lead commands, shared with the agent: the organisation's leads, a new
// lead and a lead's new stage, each through the hosted backend for the signed-in account. The
// arguments are checked before anything is read or sent; the rows are answered as the backend
// stored them (its score, status and times, not values computed here).

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/list_window.hpp"
#include "domains/networking/networking_error.hpp"
#include "domains/networking/networking_rows.hpp"
#include "domains/networking/networking_store.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::networking {

// None while the cloud is switched off or nobody is signed in.
std::expected<std::optional<std::vector<LeadRow>>, NetworkingError> list_cloud_leads(
    runtime::AppState& state, const std::optional<std::string>& status);

// A page of that list with the backend's count of all of them; none as above.
std::expected<std::optional<base::ListPageText>, NetworkingError> list_cloud_leads_page(
    runtime::AppState& state, const std::optional<std::string>& status,
    const base::ListWindow& window);

// Platform, user id and display name trimmed, the first two not blank; scored as a new lead.
// The backend answers the organisation's existing lead of that platform user, so that a
// retried call makes no second one.
std::expected<LeadRow, NetworkingError> create_cloud_lead(runtime::AppState& state, NewLead lead);

// The id trimmed; the status one of the seven exactly, sent with its stage's score.
std::expected<LeadRow, NetworkingError> update_cloud_lead_status(runtime::AppState& state,
                                                                 std::string_view id,
                                                                 std::string_view status);

}  // namespace mirevast::networking

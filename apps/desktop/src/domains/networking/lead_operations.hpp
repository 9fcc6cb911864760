#pragma once
// The bodies of the local lead commands, shared with the agent: creating a lead (or taking the
// account's lead of that platform user), listing and searching the account's leads, editing,
// moving to another stage with its score, and deleting. Each write passes the local-write
// check first, runs its statements in one transaction and records its audit entry after the
// commit, where a failed entry no longer changes the answer.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/list_window.hpp"
#include "domains/networking/networking_error.hpp"
#include "domains/networking/networking_records.hpp"
#include "domains/networking/networking_store.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::networking {

// Platform, user id and display name trimmed, the two names without control characters or
// direction overrides; the first two must hold something.
std::expected<NewLead, NetworkingError> trimmed_new_lead(NewLead lead);

// Platform, user id and display name as trimmed_new_lead leaves them; the first two must hold
// something. A new
// lead starts at "new" with the score of a new lead; the account's existing lead of that
// platform user is answered unchanged.
std::expected<LeadRecord, NetworkingError> create_lead(runtime::AppState& state, NewLead lead);

// The account's leads as the JSON text of the list of their lead_json objects.
std::expected<std::string, NetworkingError> list_leads(runtime::AppState& state,
                                                       const std::optional<std::string>& status);

// The same for the leads the query finds; a query that is blank after trimming lists every lead.
std::expected<std::string, NetworkingError> search_leads(runtime::AppState& state,
                                                         std::string_view query);

// A page of either list, with the number of leads it is cut from.
std::expected<base::ListPageText, NetworkingError> list_leads_page(
    runtime::AppState& state, const std::optional<std::string>& status,
    const base::ListWindow& window);
std::expected<base::ListPageText, NetworkingError> search_leads_page(
    runtime::AppState& state, std::string_view query, const base::ListWindow& window);

std::expected<void, NetworkingError> delete_lead(runtime::AppState& state, std::int64_t id);

// Platform, user id and name, cleaned as for a new lead and none of them blank; status and
// score stay.
std::expected<LeadRecord, NetworkingError> update_lead(runtime::AppState& state, std::int64_t id,
                                                       std::string_view platform,
                                                       std::string_view platform_user_id,
                                                       std::string_view display_name);

// Any stage after any other, the same one again too; the score follows the stage.
std::expected<void, NetworkingError> update_lead_status(runtime::AppState& state, std::int64_t id,
                                                        std::string_view status);

}  // namespace mirevast::networking

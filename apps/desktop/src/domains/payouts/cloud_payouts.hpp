#pragma once
// The bodies of the cloud payout commands, shared with the agent. A new payout is a money write:
// it passes the money-write guard and hands its operation id to the hosted function, which
// writes at most one payout per operation; a request whose answer was lost is marked so, and
// its retry finds the payout instead of booking a second. Changing and linking a payout need
// a signed-in account, whether or not the cloud is switched on in the settings.

#include <cstdint>
#include <expected>
#include <string_view>

#include "domains/account/account_scope.hpp"
#include "domains/payouts/payouts_cloud.hpp"
#include "domains/payouts/payouts_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::payouts {

// The stored settings and the session, renewed when due; nobody signed in is sign_in_required.
std::expected<account::StoredSignIn, PayoutsError> require_sign_in(runtime::AppState& state);

// The row the hosted function answered: the new payout, or the operation's earlier one.
std::expected<PayoutRow, PayoutsError> create_cloud_payout(runtime::AppState& state,
                                                           const NewCloudPayout& payout);

// Day, amount and description of the organisation's payout; the row as it now stands.
std::expected<PayoutRow, PayoutsError> update_cloud_payout(runtime::AppState& state,
                                                           std::string_view id,
                                                           std::string_view occurred_on,
                                                           std::int64_t amount_cents,
                                                           std::string_view description);

// The payout with its link to the hosted invoice, as the function answered it.
std::expected<PayoutRow, PayoutsError> link_cloud_payout_invoice(runtime::AppState& state,
                                                                 std::string_view payout_id,
                                                                 std::string_view invoice_id);

// The hosted function "delete_payout" for the organisation's payout, once confirmed: an
// unconfirmed deletion is refused before anything is read or sent.
std::expected<void, PayoutsError> delete_cloud_payout(runtime::AppState& state, std::string_view id,
                                                      bool confirmed);

}  // namespace mirevast::payouts

#pragma once
// The bodies of the local payout commands, shared with the agent. Reads and writes act in the
// account's scope; in the shipped build the writes are refused, since business data lives in
// the cloud account there. A new payout is a money write: it passes the money-write guard and
// is written once per operation id, so a lost answer retried never books twice.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/list_window.hpp"
#include "domains/payouts/payouts_error.hpp"
#include "domains/payouts/payouts_store.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::payouts {

// The account's payouts, newest day first, as the JSON text of a list of their records.
std::expected<std::string, PayoutsError> payouts_json_text(runtime::AppState& state);

// A page of that list, with the number of payouts it is cut from (one read of the database).
std::expected<base::ListPageText, PayoutsError> payouts_page_text(runtime::AppState& state,
                                                                  const base::ListWindow& window);

// Both days included, each a real day; oldest first.
std::expected<std::vector<PayoutRecord>, PayoutsError> list_payouts_in_range(
    runtime::AppState& state, std::string_view from, std::string_view to);

// The new payout, or the one an earlier create of the operation wrote (the answer does not
// tell which; a repeat's other values are not looked at). Values outside payout_values.hpp's
// bounds are refused before anything is written.
std::expected<PayoutRecord, PayoutsError> create_payout(
    runtime::AppState& state, const NewPayout& payout,
    std::optional<std::string_view> operation_id);

// Day, amount and description; the payout as it now stands.
std::expected<PayoutRecord, PayoutsError> update_payout(runtime::AppState& state, std::int64_t id,
                                                        std::string_view occurred_on,
                                                        std::int64_t amount_cents,
                                                        std::string_view description);

// Refused unless confirmed while the action's risk tier asks for a confirmation; the refusal is
// audited as denied and reads nothing. A payout of another account is "not found" here.
std::expected<void, PayoutsError> delete_payout(runtime::AppState& state, std::int64_t id,
                                                bool confirmed);

}  // namespace mirevast::payouts

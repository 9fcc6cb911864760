#pragma once
// The guard every write of money passes before it touches a store (a new invoice, a payment on
// an invoice, a new payout; local or in the cloud): it resolves the account, proves that an
// intent named by the write's operation id was opened by that same account, logs that the
// write was authorised, and hands the write its scope or its access token. Refusals carry
// `write_refused`: nothing was written.
//
// Calling order of a write: authorise_money_write, then require_owned_scope (local) or
// require_cloud_account (cloud), then the write itself. Finding an earlier write's result uses
// ensure_intent_scope and the require step, without the event.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/write_intents/write_intent_error.hpp"
#include "domains/write_intents/write_intent_store.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::write_intents {

struct WriteAuthorisation {
  cloud::CloudSettings settings;
  std::string scope;  // "local" or "cloud:<organisation>", never the marker of unowned rows
  std::optional<cloud::CloudSession> session;  // only with the cloud switched on
  std::optional<std::string> organization_id;  // the signed-in account's, with the session
  // The stored intent the operation id names, of this same scope (the binding ClaimedIntent);
  // none when there is no operation id or no intent has it (NotAnIntent).
  std::optional<WriteIntent> intent;
};

// "ClaimedIntent" or "NotAnIntent".
std::string_view binding_name(const WriteAuthorisation& authorisation);

// The account of the request and the intent the operation id names. With the cloud switched
// on, nobody signed in is refused rather than read as local. An intent of another account is
// refused; the guard checks the owner here, not the state.
std::expected<WriteAuthorisation, WriteIntentError> ensure_intent_scope(
    runtime::AppState& state, std::optional<std::string_view> operation_id);

// The event "money write authorised" with the write's label ("payout_local",
// "invoice_payment_cloud", …), the scope and the binding.
void log_money_write_authorised(const WriteAuthorisation& authorisation, std::string_view label);

// ensure_intent_scope and the event for a new write. An intent that was refused or passed over
// is no longer an open attempt: a stale retry under it would book beside the attempt that
// replaced it, so it is refused.
std::expected<WriteAuthorisation, WriteIntentError> authorise_money_write(
    runtime::AppState& state, std::optional<std::string_view> operation_id, std::string_view label);

// A local write's scope, checked to name an account.
std::expected<std::string, WriteIntentError> require_owned_scope(
    const WriteAuthorisation& authorisation);

// A cloud write's access token, borrowed from the authorisation; refused without a session.
std::expected<std::string_view, WriteIntentError> require_cloud_account(
    const WriteAuthorisation& authorisation);

}  // namespace mirevast::write_intents

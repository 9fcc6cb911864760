#pragma once
// The one error of the payouts: why a payout was not written, read or proposed, or what failed
// underneath. A refusal that guarantees that nothing was written carries `write_refused`, which
// the front end reads as "release the write intent"; a cloud create whose request went out but
// whose answer never came carries `outcome_unknown`: the payout may exist.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "ai_diru/ai_error.hpp"
#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"
#include "domains/routing/payout_draft.hpp"
#include "domains/write_intents/write_intent_error.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::payouts {

struct PayoutsError {
  enum class Kind {
    amount_not_positive,
    amount_too_large,  // beyond base::kMaxAmountCents
    day_invalid,       // detail: the day as given
    currency_invalid,  // detail: the code as given
    description_too_long,
    reference_too_long,  // the customer reference
    text_not_one_line,   // detail: the field's German name; a control character or line break
    total_too_large,     // the payouts of a period add up beyond the 64-bit range
    payout_not_found,    // no payout of that id in the account
    unconfirmed,         // detail: the risk tier's text of a deletion not confirmed
    sign_in_required,    // a cloud command without a session
    unknown_provider,    // the active provider is not registered
    no_api_key,          // the provider needs a key and the store holds none
    provider,            // detail: the provider error's display text; cause: its kind
    draft,               // cause: why the model's answer is no payout proposal
    cloud,               // cause: the hosted backend's error
    account,             // cause: the account's refusal (scope, CLOUD_REQUIRED) or failure
    write_intent,        // cause: the money-write guard's refusal or failure
    database,            // detail: the engine's text, for the log
    credential_store,    // cause: the credential store's failure
  };
  Kind kind;
  std::string detail = {};
  std::optional<routing::PayoutDraftError> draft_cause = {};
  std::optional<cloud::CloudError> cloud_cause = {};
  std::optional<account::AccountError> account_cause = {};
  std::optional<write_intents::WriteIntentError> intent_cause = {};
  std::optional<platform::CredentialStoreError> credential_cause = {};
  std::optional<ai::AiErrorKind> provider_cause = {};
  // Nothing was written: the caller may release its write intent.
  bool write_refused = false;
  // The create's request may have reached the backend, which never confirmed it.
  bool outcome_unknown = false;
};

// The action name deletions are classified and confirmed under, locally and in the cloud.
inline constexpr std::string_view kDeletePayoutAction = "delete_payout";

PayoutsError payouts_error(PayoutsError::Kind kind, std::string detail = {});
PayoutsError payouts_error(const db::DbError& error);
PayoutsError payouts_error(const platform::CredentialStoreError& error);
PayoutsError payouts_error(routing::PayoutDraftError error);
PayoutsError payouts_error(cloud::CloudError error);
PayoutsError payouts_error(account::AccountError error);
PayoutsError payouts_error(write_intents::WriteIntentError error);

// A result of a store, the backend, the account or the guard in the domain's terms.
inline constexpr auto from_result =
    base::result_in<PayoutsError>([](auto error) { return payouts_error(std::move(error)); });

// The same error, marked as a refusal before anything was written.
PayoutsError refused_write(PayoutsError error);

// A row-not-found of the store as the account's missing payout; any other error unchanged.
PayoutsError not_found_as_missing_payout(const db::DbError& error);

std::string describe(const PayoutsError& error);

}  // namespace mirevast::payouts

#pragma once
// The one error of the commerce records: why a subscription was not written or summed, or what
// failed underneath (the database, the account, the hosted backend).

#include <expected>
#include <optional>
#include <string>
#include <type_traits>

#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"
#include "domains/commerce/commerce_client.hpp"

namespace mirevast::commerce {

struct CommerceError {
  enum class Kind {
    subscription_not_found,  // no subscription of that id in the account
    text_invalid,            // a name, plan, interval or status too long or not one line
    email_invalid,           // not exactly one mailbox
    amount_out_of_range,     // below 0 or beyond base::kMaxAmountCents
    currency_invalid,        // detail: the code as given
    start_invalid,           // detail: the start day as given
    total_too_large,         // the monthly sum leaves the 64-bit range
    mixed_currencies,        // active subscriptions in more than one currency
    sign_in_required,        // a cloud write without a session
    database,                // detail: the engine's text, for the log
    account,                 // cause: the account's refusal (scope, CLOUD_REQUIRED) or failure
    cloud,                   // cause: the hosted backend's error
  };
  Kind kind;
  std::string detail = {};
  std::optional<account::AccountError> account_cause = {};
  std::optional<cloud::CloudError> cloud_cause = {};
  // The write's request went out and no answer came back: it may have landed.
  bool outcome_unknown = false;
};

CommerceError commerce_error(CommerceError::Kind kind, std::string detail = {});
CommerceError commerce_error(const db::DbError& error);
CommerceError commerce_error(account::AccountError error);
CommerceError commerce_error(cloud::CloudError error);
// The backend's error, marked when the answer was lost.
CommerceError commerce_error(CommerceCallFailure failure);

inline constexpr auto from_result =
    base::result_in<CommerceError>([](auto error) { return commerce_error(std::move(error)); });

std::string describe(const CommerceError& error);

}  // namespace mirevast::commerce

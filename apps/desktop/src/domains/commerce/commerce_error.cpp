/*
 * Turns failures from the database, the account, the cloud and lost calls into one CommerceError,
 * and words that error for the log. Overload resolution picks the conversion from the error's
 * type, which lets from_result serve each of these sources.
 */
#include "domains/commerce/commerce_error.hpp"

namespace mirevast::commerce {

CommerceError commerce_error(CommerceError::Kind kind, std::string detail) {
  return {kind, std::move(detail)};
}

CommerceError commerce_error(const db::DbError& error) {
  // A missing row means the subscription does not exist, not that the database failed, so it gets
  // its own kind and carries no detail.
  if (error.kind == db::DbErrorKind::row_not_found) {
    return {CommerceError::Kind::subscription_not_found};
  }
  return {CommerceError::Kind::database, error.message};
}

// describe and to_failure dereference account_cause for this kind without checking it. Build such
// errors here, never from the kind alone; the same holds for cloud_cause below.
CommerceError commerce_error(account::AccountError error) {
  CommerceError wrapped{CommerceError::Kind::account};
  wrapped.account_cause = std::move(error);
  return wrapped;
}

CommerceError commerce_error(cloud::CloudError error) {
  CommerceError wrapped{CommerceError::Kind::cloud};
  wrapped.cloud_cause = std::move(error);
  return wrapped;
}

CommerceError commerce_error(CommerceCallFailure failure) {
  // The move takes only the inner error, so answer_lost can still be read afterwards.
  CommerceError wrapped = commerce_error(std::move(failure.error));
  wrapped.outcome_unknown = failure.answer_lost;
  return wrapped;
}

std::string describe(const CommerceError& error) {
  using Kind = CommerceError::Kind;
  switch (error.kind) {
    case Kind::subscription_not_found:
      return "commerce: no such subscription in this account";
    case Kind::text_invalid:
      return "commerce: a name, plan, interval or status is too long or not one line";
    case Kind::email_invalid:
      return "commerce: the e-mail is not one mailbox";
    case Kind::amount_out_of_range:
      return "commerce: the amount is out of range";
    case Kind::currency_invalid:
      return "commerce: no ISO currency: " + error.detail;
    case Kind::start_invalid:
      return "commerce: no real start day: " + error.detail;
    case Kind::total_too_large:
      return "commerce: the monthly sum overflows";
    case Kind::mixed_currencies:
      return "commerce: active subscriptions in several currencies";
    case Kind::sign_in_required:
      return "commerce: nobody signed in";
    case Kind::database:
      return "commerce: database: " + error.detail;
    case Kind::account:
      return "commerce: account: " + account::describe(*error.account_cause);
    case Kind::cloud:
      return "commerce: cloud: " + cloud::log_text(*error.cloud_cause);
  }
  // Reached only by a value outside the enum, as each kind returns above.
  return error.detail;
}

}  // namespace mirevast::commerce

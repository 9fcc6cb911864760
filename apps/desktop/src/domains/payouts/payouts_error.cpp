/*
 * Folds the failures of the database, credential store, draft reader, cloud, account and write
 * guard into one PayoutsError, and words that error in English. Each overload for a cause sets the
 * kind together with the field that describe later reads for it, so kind and cause have to stay
 * paired. The two helpers work on errors already in hand: one marks a refusal, the other gives a
 * missing row its own kind.
 */
#include "domains/payouts/payouts_error.hpp"

namespace mirevast::payouts {

PayoutsError payouts_error(PayoutsError::Kind kind, std::string detail) {
  return {kind, std::move(detail)};
}

// Keeps the message but not the DbErrorKind. Code that must tell a missing row from other failures
// has to look before converting, as not_found_as_missing_payout does.
PayoutsError payouts_error(const db::DbError& error) {
  return {PayoutsError::Kind::database, error.message};
}

PayoutsError payouts_error(const platform::CredentialStoreError& error) {
  PayoutsError wrapped{PayoutsError::Kind::credential_store};
  wrapped.credential_cause = error;
  return wrapped;
}

PayoutsError payouts_error(routing::PayoutDraftError error) {
  PayoutsError wrapped{PayoutsError::Kind::draft};
  wrapped.draft_cause = error;
  return wrapped;
}

PayoutsError payouts_error(cloud::CloudError error) {
  PayoutsError wrapped{PayoutsError::Kind::cloud};
  wrapped.cloud_cause = std::move(error);
  return wrapped;
}

PayoutsError payouts_error(account::AccountError error) {
  PayoutsError wrapped{PayoutsError::Kind::account};
  wrapped.account_cause = std::move(error);
  return wrapped;
}

PayoutsError payouts_error(write_intents::WriteIntentError error) {
  PayoutsError wrapped{PayoutsError::Kind::write_intent};
  wrapped.intent_cause = std::move(error);
  return wrapped;
}

// Works on a copy, so kind, detail and cause pass through untouched and only the flag changes.
PayoutsError refused_write(PayoutsError error) {
  error.write_refused = true;
  return error;
}

PayoutsError not_found_as_missing_payout(const db::DbError& error) {
  if (error.kind == db::DbErrorKind::row_not_found) {
    return payouts_error(PayoutsError::Kind::payout_not_found);
  }
  return payouts_error(error);
}

// Precondition: for draft, cloud, account, write_intent and credential_store the matching cause
// must be set, since it is dereferenced unchecked. The switch has no default, so a compiler can
// warn about a newly added kind.
std::string describe(const PayoutsError& error) {
  using Kind = PayoutsError::Kind;
  switch (error.kind) {
    case Kind::amount_not_positive:
      return "payouts: the amount is not above zero";
    case Kind::amount_too_large:
      return "payouts: the amount is beyond the limit";
    case Kind::day_invalid:
      return "payouts: no real day: " + error.detail;
    case Kind::currency_invalid:
      return "payouts: no ISO currency: " + error.detail;
    case Kind::description_too_long:
      return "payouts: the description is too long";
    case Kind::reference_too_long:
      return "payouts: the customer reference is too long";
    case Kind::text_not_one_line:
      return "payouts: a text holds control characters: " + error.detail;
    case Kind::total_too_large:
      return "payouts: the total leaves the 64-bit range";
    case Kind::payout_not_found:
      return "payouts: no such payout in this account";
    case Kind::unconfirmed:
      return "payouts: a deletion of tier " + error.detail + " was not confirmed";
    case Kind::sign_in_required:
      return "payouts: nobody is signed in";
    case Kind::unknown_provider:
      return "payouts: the active provider is not registered";
    case Kind::no_api_key:
      return "payouts: the provider's key is not stored";
    case Kind::provider:
      return "payouts: provider: " + error.detail;
    case Kind::draft:
      return "payouts: " + std::string(routing::describe(*error.draft_cause));
    case Kind::cloud:
      return "payouts: " + cloud::describe(*error.cloud_cause);
    case Kind::account:
      return "payouts: " + account::describe(*error.account_cause);
    case Kind::write_intent:
      return "payouts: " + write_intents::describe(*error.intent_cause);
    case Kind::database:
      return "payouts: database: " + error.detail;
    case Kind::credential_store:
      return "payouts: credential store: " + platform::describe(*error.credential_cause);
  }
  // Reached only by a kind value outside the enumerators.
  return "payouts: failure";
}

}  // namespace mirevast::payouts

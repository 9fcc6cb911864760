/*
 * Closes an intent in one of three ways and turns an update that changed nothing into an error
 * that says why. Refusing and superseding try the update first and read the intent only when no
 * row changed. Settling in the local scope begins with a check of the named record against the
 * store. The scope goes into every store call, which keeps the work inside one account.
 */
#include "domains/write_intents/intent_resolution.hpp"

#include "base/try.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/write_intents/closed_intent.hpp"
#include "domains/write_intents/write_intent_store.hpp"
#include "domains/write_intents/write_kind.hpp"

namespace mirevast::write_intents {

namespace {

std::expected<void, WriteIntentError> check_local_result(sqlite3* db, std::string_view scope,
                                                         std::string_view id,
                                                         std::string_view result_id) {
  if (scope != account::kLocalScope) {
    return {};  // a cloud write's record lives at the hosted backend
  }
  MIREVAST_TRY(const auto intent, from_store(get_write_intent_in_scope(db, scope, id)));
  if (!intent || intent->status != "pending") {
    return {};  // the settle explains it, or answers a repeat of the same result
  }
  MIREVAST_TRY(const auto found, find_local_write(db, intent->kind, intent->id, scope));
  // If the store holds row 17 for this intent and the caller names 18, the settle stops here and
  // the intent stays pending.
  if (found != result_id) {
    return std::unexpected(
        WriteIntentError{WriteIntentError::Kind::result_not_found, std::string(result_id)});
  }
  return {};
}

// A refusal or supersession that changed no row is explained from the stored intent.
std::expected<void, WriteIntentError> changed_or_explained(
    sqlite3* db, std::string_view scope, std::string_view id,
    std::expected<bool, db::DbError> changed) {
  // A store error returns from here as it is; only a plain false goes on to be explained.
  MIREVAST_TRY(const bool did, from_store(std::move(changed)));
  if (!did) {
    return std::unexpected(closed_intent_error(db, scope, id));
  }
  return {};
}

}  // namespace

std::expected<void, WriteIntentError> settle_intent(sqlite3* db, std::string_view scope,
                                                    std::string_view id,
                                                    std::string_view result_id) {
  // Must come before the row is settled, since a mismatch found afterwards would leave the intent
  // closed on the wrong record.
  MIREVAST_TRY(check_local_result(db, scope, id, result_id));
  MIREVAST_TRY(const SettleOutcome outcome,
               from_store(settle_write_intent_row(db, scope, id, result_id)));
  // A repeat with the same result comes back as a different outcome, so it does not reach this
  // error.
  if (outcome == SettleOutcome::not_settled) {
    return std::unexpected(closed_intent_error(db, scope, id));
  }
  return {};
}

std::expected<void, WriteIntentError> refuse_intent(sqlite3* db, std::string_view scope,
                                                    std::string_view id) {
  // The update runs while the arguments are evaluated, so the helper's body already works with its
  // result.
  return changed_or_explained(db, scope, id, refuse_write_intent_row(db, scope, id));
}

std::expected<void, WriteIntentError> supersede_intent(sqlite3* db, std::string_view scope,
                                                       std::string_view id) {
  return changed_or_explained(db, scope, id, supersede_write_intent_row(db, scope, id));
}

}  // namespace mirevast::write_intents

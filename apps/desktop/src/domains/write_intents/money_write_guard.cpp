/*
 * Resolves the account a money write runs under and loads the intent its operation id names, if
 * there is one. ensure_intent_scope does this and compares the two scopes; authorise_money_write
 * builds on it with the log event and a check of the intent's state. The two require functions
 * then take the finished WriteAuthorisation and draw from it the scope or the access token.
 * Callers keep that object for the length of the write, because it owns the settings, session and
 * intent.
 */
#include "domains/write_intents/money_write_guard.hpp"

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::write_intents {

namespace {

constexpr std::string_view kTarget = "mirevast::write_intents";

// Looks the id up without a scope on purpose: another account's intent has to be found here so
// that it can be refused instead of passing as an unknown id.
std::expected<std::optional<WriteIntent>, WriteIntentError> stored_intent(runtime::AppState& state,
                                                                          std::string_view id) {
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(write_intent_error(connection.error()));
  }
  return from_store(get_write_intent(connection->get(), id));
}

// A pending intent that stopped holding its record was superseded by the owner; an agent's
// never held it and stays open until it is settled or refused.
bool is_open(const WriteIntent& intent) {
  // Pending with blocking 0 is open when the origin is agent and closed for other origins. A
  // settled intent counts as open whatever its blocking value, and a refused one matches neither
  // case.
  const bool superseded = intent.blocking == 0 && intent.origin != "agent";
  return intent.status == "settled" || (intent.status == "pending" && !superseded);
}

}  // namespace

std::string_view binding_name(const WriteAuthorisation& authorisation) {
  return authorisation.intent ? "ClaimedIntent" : "NotAnIntent";
}

std::expected<WriteAuthorisation, WriteIntentError> ensure_intent_scope(
    runtime::AppState& state, std::optional<std::string_view> operation_id) {
  auto account = account::intent_account(state);
  if (!account) {
    // Nothing has been written when the account cannot be resolved, so the error is marked as a
    // refused write.
    return std::unexpected(refused_write(write_intent_error(std::move(account).error())));
  }
  WriteAuthorisation authorisation{std::move(account->settings), std::move(account->scope),
                                   std::move(account->session), std::move(account->organization_id),
                                   std::nullopt};
  // Without an operation id there is no intent to compare, and the binding stays NotAnIntent.
  if (!operation_id) {
    return authorisation;
  }
  MIREVAST_TRY(authorisation.intent, stored_intent(state, *operation_id));
  // An id that no stored intent has passes this test too, so a write may carry an operation id
  // without an intent behind it.
  if (authorisation.intent && authorisation.intent->scope != authorisation.scope) {
    return std::unexpected(refused_write(
        {WriteIntentError::Kind::intent_of_other_account, std::string(*operation_id)}));
  }
  return authorisation;
}

void log_money_write_authorised(const WriteAuthorisation& authorisation, std::string_view label) {
  logging::info(kTarget, "money write authorised",
                {{"write", std::string(label)},
                 {"scope", authorisation.scope},
                 {"binding", std::string(binding_name(authorisation))}});
}

std::expected<WriteAuthorisation, WriteIntentError> authorise_money_write(
    runtime::AppState& state, std::optional<std::string_view> operation_id,
    std::string_view label) {
  MIREVAST_TRY(WriteAuthorisation authorisation, ensure_intent_scope(state, operation_id));
  log_money_write_authorised(authorisation, label);
  // A settled intent stays usable: its retry finds the row it wrote instead of booking again.
  if (authorisation.intent && !is_open(*authorisation.intent)) {
    return std::unexpected(
        refused_write({WriteIntentError::Kind::intent_not_open, authorisation.intent->id}));
  }
  return authorisation;
}

std::expected<std::string, WriteIntentError> require_owned_scope(
    const WriteAuthorisation& authorisation) {
  auto owned = account::check_owned_scope(authorisation.scope);
  if (!owned) {
    return std::unexpected(write_intent_error(std::move(owned).error()));
  }
  return std::move(*owned);
}

std::expected<std::string_view, WriteIntentError> require_cloud_account(
    const WriteAuthorisation& authorisation) {
  // A local account has no session either, so a cloud write attempted under it ends here with
  // sign_in_required.
  if (!authorisation.session) {
    return std::unexpected(refused_write({WriteIntentError::Kind::sign_in_required, ""}));
  }
  // The view points into the session inside the caller's authorisation, which must stay alive and
  // unchanged while the token is in use.
  return authorisation.session->access_token.view();
}

}  // namespace mirevast::write_intents

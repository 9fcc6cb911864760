/*
 * Builds write intent errors from database, account and cloud failures and words them for the log.
 * An account or cloud cause is kept whole next to the kind, so that the command edge can later
 * word it itself, while a database failure keeps only its message.
 */
#include "domains/write_intents/write_intent_error.hpp"

namespace mirevast::write_intents {

namespace {

// The kinds the log names by themselves.
std::string_view kind_name(WriteIntentError::Kind kind) {
  using Kind = WriteIntentError::Kind;
  switch (kind) {
    case Kind::unknown_kind:
      return "unknown kind";
    case Kind::blank_id:
      return "blank id";
    case Kind::id_taken:
      return "id taken by another intent";
    case Kind::other_account:
      return "scope of another account";
    case Kind::intent_gone:
      return "intent gone";
    case Kind::intent_closed:
      return "intent closed";
    case Kind::intent_superseded:
      return "intent superseded";
    case Kind::result_not_found:
      return "result not found";
    case Kind::no_lookup:
      return "no lookup";
    case Kind::intent_of_other_account:
      return "intent of another account";
    case Kind::intent_not_open:
      return "intent not open";
    case Kind::sign_in_required:
      return "sign-in required";
    case Kind::account:
      return "account";
    case Kind::cloud:
      return "cloud";
    case Kind::database:
      return "database";
  }
  // Reached only by a value outside the enum, as each enumerator returns above.
  return "write intent";
}

}  // namespace

WriteIntentError write_intent_error(const db::DbError& error) {
  return {WriteIntentError::Kind::database, error.message};
}

WriteIntentError write_intent_error(account::AccountError error) {
  return {WriteIntentError::Kind::account, {}, std::move(error)};
}

WriteIntentError write_intent_error(cloud::CloudError error) {
  // The fields are filled by position, so the empty account cause has to stand before the cloud
  // cause.
  return {WriteIntentError::Kind::cloud, {}, std::nullopt, std::move(error)};
}

WriteIntentError refused_write(WriteIntentError error) {
  // Only the flag changes; kind, detail and causes stay, so the log text is the same with or
  // without it.
  error.write_refused = true;
  return error;
}

std::string describe(const WriteIntentError& error) {
  // Causes go first because they say more than the bare kind.
  if (error.account_cause) {
    return "write intent: " + account::describe(*error.account_cause);
  }
  if (error.cloud_cause) {
    return "write intent: " + cloud::log_text(*error.cloud_cause);
  }
  if (error.kind == WriteIntentError::Kind::database) {
    return "write intent: database: " + error.detail;
  }
  const std::string name(kind_name(error.kind));
  // With the detail "b2", id_taken reads "write intent: id taken by another intent: b2"; blank_id,
  // which has no detail, ends after its name.
  return error.detail.empty() ? "write intent: " + name
                              : "write intent: " + name + ": " + error.detail;
}

}  // namespace mirevast::write_intents

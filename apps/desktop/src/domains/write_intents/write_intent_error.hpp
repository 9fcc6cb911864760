#pragma once
// The one error of the write intents: why an attempt to write money was not recorded, resolved
// or let through, or what failed underneath. A refusal that guarantees that nothing was written
// carries `write_refused`, which the front end reads as "the write did not happen".

#include <expected>
#include <optional>
#include <string>
#include <type_traits>

#include "cloud/cloud_error.hpp"
#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"

namespace mirevast::write_intents {

struct WriteIntentError {
  enum class Kind {
    unknown_kind,             // detail: the kind as given
    blank_id,                 // an attempt needs an identity of its own
    id_taken,                 // the id names another attempt
    other_account,            // the caller's scope is not the account in use
    intent_gone,              // no intent with this id in the account
    intent_closed,            // detail: the stored status
    intent_superseded,        // pending, but the user passed it over
    result_not_found,         // a local settle whose written row is not (or not so) in the store
    no_lookup,                // the kind has no store to ask
    intent_of_other_account,  // a write under an intent that another account opened
    intent_not_open,          // a write under an intent that was refused or passed over
    sign_in_required,         // a cloud write without a session
    account,                  // cause: the account's refusal or failure
    cloud,                    // cause: the hosted backend's failure
    database,                 // detail: the engine's text, for the log
  };
  Kind kind;
  std::string detail;
  std::optional<account::AccountError> account_cause = {};
  std::optional<cloud::CloudError> cloud_cause = {};
  // Set on the refusals of the money-write guard: nothing was written.
  bool write_refused = false;
};

WriteIntentError write_intent_error(const db::DbError& error);
WriteIntentError write_intent_error(account::AccountError error);
WriteIntentError write_intent_error(cloud::CloudError error);

// A storage result in the domain's terms.
template <typename T>
std::expected<T, WriteIntentError> from_store(std::expected<T, db::DbError> result) {
  if (!result) {
    return std::unexpected(write_intent_error(result.error()));
  }
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

// The same error, marked as a refusal of a money write.
WriteIntentError refused_write(WriteIntentError error);

std::string describe(const WriteIntentError& error);

}  // namespace mirevast::write_intents

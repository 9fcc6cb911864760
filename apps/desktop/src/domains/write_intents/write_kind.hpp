#pragma once
// The three money writes an intent can stand for, and the local row each would leave behind.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domains/write_intents/write_intent_error.hpp"

namespace mirevast::write_intents {

// "invoice", "invoice_payment" or "payout", exactly (case matters); else the unknown-kind
// refusal naming the kind as given.
std::expected<void, WriteIntentError> check_write_kind(std::string_view kind);

// The decimal id of the local row of this kind that carries the operation id in the scope, or
// none. A kind without a store to ask is refused.
std::expected<std::optional<std::string>, WriteIntentError> find_local_write(
    sqlite3* db, std::string_view kind, std::string_view operation_id, std::string_view scope);

}  // namespace mirevast::write_intents

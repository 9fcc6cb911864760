#pragma once
// Answering an attempt in the caller's account: settled with the record it wrote, refused, or
// passed over. When nothing changed, the stored intent explains why (closed_intent.hpp).

#include <sqlite3.h>

#include <expected>
#include <string_view>

#include "domains/write_intents/write_intent_error.hpp"

namespace mirevast::write_intents {

// A repeat with the same result succeeds. A write that lands on this device is settled only
// with the row the store holds for it, so a pending attempt is never closed on a record it did
// not write.
std::expected<void, WriteIntentError> settle_intent(sqlite3* db, std::string_view scope,
                                                    std::string_view id,
                                                    std::string_view result_id);

std::expected<void, WriteIntentError> refuse_intent(sqlite3* db, std::string_view scope,
                                                    std::string_view id);

std::expected<void, WriteIntentError> supersede_intent(sqlite3* db, std::string_view scope,
                                                       std::string_view id);

}  // namespace mirevast::write_intents

#pragma once
// Why a settle, refusal or supersession of an intent changed nothing: the intent is not in the
// account (another account's intent reads as missing, so its state stays private), it is
// already settled or refused, or it is pending but already passed over.

#include <sqlite3.h>

#include <string_view>

#include "domains/write_intents/write_intent_error.hpp"

namespace mirevast::write_intents {

WriteIntentError closed_intent_error(sqlite3* db, std::string_view scope, std::string_view id);

}  // namespace mirevast::write_intents

/*
 * Rereads an intent that a closing step left unchanged and maps its stored state to an error.
 */
#include "domains/write_intents/closed_intent.hpp"

#include "domains/write_intents/write_intent_store.hpp"

namespace mirevast::write_intents {

WriteIntentError closed_intent_error(sqlite3* db, std::string_view scope, std::string_view id) {
  auto stored = get_write_intent_in_scope(db, scope, id);
  if (!stored) {
    return write_intent_error(stored.error());
  }
  if (!*stored) {
    return {WriteIntentError::Kind::intent_gone, ""};
  }
  // Pending with blocking 0 means superseded, except for an agent's intent, which never blocks and
  // so falls through to intent_closed.
  if ((*stored)->status == "pending" && (*stored)->blocking == 0 && (*stored)->origin != "agent") {
    return {WriteIntentError::Kind::intent_superseded, ""};
  }
  return {WriteIntentError::Kind::intent_closed, (*stored)->status};
}

}  // namespace mirevast::write_intents

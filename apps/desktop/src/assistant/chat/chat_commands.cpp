/*
 * Turns front-end calls into calls of the conversation store. A conversation handler reads its
 * arguments if it has any, resolves the account scope, runs the store function on a connection and
 * returns the result as JSON. A failure at any MIREVAST_TRY ends the command there, so later steps
 * can rely on the earlier ones. Stopping an answer needs neither account nor database, just the
 * generation id.
 */
#include "assistant/chat/chat_commands.hpp"

#include "assistant/chat/chat_error_commands.hpp"
#include "assistant/chat/chat_service.hpp"
#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/conversations/user_title.hpp"
#include "assistant/chat/generation_registry.hpp"
#include "assistant/chat/turn_commands.hpp"
#include "base/try.hpp"
#include "commands/with_connection.hpp"

namespace mirevast::chat {

namespace {

constexpr auto kOwner = commands::Subsystem::chat;

// Resolved for every call, so signing in or out takes effect with the next one.
commands::Arg<std::string> account_scope(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The account comes from the reader held by ChatService. in_chat_terms makes its error a
  // ChatError, the type the chat's to_failure has words for.
  MIREVAST_TRY(turn::ResolvedAccount account,
               in_chat_terms(state->service<ChatService>().account(*state)));
  return std::move(account.scope);
}

commands::Outcome list_conversations_command(commands::Call& call) {
  MIREVAST_TRY(const std::string scope, account_scope(call));
  MIREVAST_TRY(const auto conversations, commands::with_connection(call, [&](sqlite3* db) {
                 return list_conversations(db, scope);
               }));
  return conversations_json(conversations);
}

commands::Outcome get_conversation_messages(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "conversationId"));
  MIREVAST_TRY(const std::string scope, account_scope(call));
  MIREVAST_TRY(const auto messages,
               commands::with_connection(
                   call, [&](sqlite3* db) -> std::expected<std::vector<MessageRecord>, ChatError> {
                     // Called for its failure alone, the record is dropped. list_messages takes no
                     // scope, so without this lookup an id from another account would return that
                     // account's messages.
                     MIREVAST_TRY(get_conversation(db, id, scope));
                     return list_messages(db, id);
                   }));
  return messages_json(messages);
}

// The store gets user_title's result rather than the typed text, and the page gets the record the
// store hands back, so it can show the title as stored.
commands::Outcome rename_conversation_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "conversationId"));
  MIREVAST_TRY(const std::string typed, commands::required_text(call, "title"));
  // A blank title is refused before the account is looked up.
  MIREVAST_TRY(const std::string title, user_title(typed));
  MIREVAST_TRY(const std::string scope, account_scope(call));
  MIREVAST_TRY(const auto renamed, commands::with_connection(call, [&](sqlite3* db) {
                 return rename_conversation(db, id, scope, title);
               }));
  return conversation_json(renamed);
}

commands::Outcome delete_conversation_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "conversationId"));
  MIREVAST_TRY(const std::string scope, account_scope(call));
  // The store's bool goes to the page as it is: false is still a command that succeeded, distinct
  // from an error.
  MIREVAST_TRY(const bool deleted, commands::with_connection(call, [&](sqlite3* db) {
                 return delete_conversation(db, id, scope);
               }));
  return Json(deleted);
}

// The id is the one each event of the turn carries as generationId, so the page can name the
// answer it wants stopped. The running turn learns of it through the stop flag in its event sink.
commands::Outcome cancel_generation_command(commands::Call& call) {
  MIREVAST_TRY(const std::string generation_id, commands::required_text(call, "generationId"));
  return Json(cancel_generation(generation_id));
}

}  // namespace

// The names are the ones the front end calls, so a rename has to be made on both sides.
void register_chat_commands(commands::CommandRegistry& registry) {
  registry.add(
      {"list_conversations", commands::Kind::async, kOwner, false, list_conversations_command});
  registry.add({"get_conversation_messages", commands::Kind::async, kOwner, false,
                get_conversation_messages});
  registry.add(
      {"rename_conversation", commands::Kind::async, kOwner, false, rename_conversation_command});
  registry.add(
      {"delete_conversation", commands::Kind::async, kOwner, false, delete_conversation_command});
  registry.add(
      {"cancel_generation", commands::Kind::async, kOwner, false, cancel_generation_command});
  // The commands that run a turn join the same registry here, so callers need no second
  // registration for them.
  register_turn_commands(registry);
}

}  // namespace mirevast::chat

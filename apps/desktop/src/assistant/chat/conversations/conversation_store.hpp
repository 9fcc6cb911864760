#pragma once
// The chat's SQL on `conversations` and `messages`. Every statement that reads or changes a
// conversation for the front end names the owner's scope, so another account's conversation
// behaves exactly like a missing one. No statement pair runs in a transaction: a message may
// be stored while its conversation is deleted, and the read-back then finds no row.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/conversations/conversation_record.hpp"

namespace mirevast::chat {

// A new conversation with the placeholder title, read back within the same scope.
std::expected<ConversationRecord, ChatError> create_conversation(sqlite3* db,
                                                                 std::string_view provider,
                                                                 std::string_view model,
                                                                 std::string_view module,
                                                                 std::string_view scope);

// conversation_missing when no conversation of the scope has the id.
std::expected<ConversationRecord, ChatError> get_conversation(sqlite3* db, std::int64_t id,
                                                              std::string_view scope);

// Whether a conversation with the id is another scope's: one that an account other than the
// one in use now left open.
std::expected<bool, ChatError> is_other_scope_conversation(sqlite3* db, std::int64_t id,
                                                           std::string_view scope);

// A derived title; a title the user typed is kept, and no match is no failure.
std::expected<void, ChatError> set_auto_title(sqlite3* db, std::string_view title, std::int64_t id);

// Marks the conversation as just used (the list shows the newest first).
std::expected<void, ChatError> touch_conversation(sqlite3* db, std::int64_t id);

// The stored message as read back. A role outside system, user and assistant is refused by
// the table.
std::expected<MessageRecord, ChatError> insert_message(sqlite3* db, std::int64_t conversation_id,
                                                       std::string_view role,
                                                       std::string_view content,
                                                       std::string_view input_mode);

// The assistant's answer and the conversation marked as just used, in one commit: the turn
// waits for the disk once after answering, and an answer is never stored unmarked.
std::expected<MessageRecord, ChatError> store_answer(sqlite3* db, std::int64_t conversation_id,
                                                     std::string_view content,
                                                     std::string_view input_mode);

// An answer stored in the place of the conversation's last message, when that is one of the
// assistant's that `replaceable` accepts (the note of a run that waited); otherwise stored as
// store_answer does. Either way the conversation is marked as just used, in one commit.
std::expected<MessageRecord, ChatError> store_answer_replacing(
    sqlite3* db, std::int64_t conversation_id, std::string_view content,
    std::string_view input_mode, bool (*replaceable)(std::string_view));

// Oldest first. Not scoped: the caller has read the conversation within its scope first.
std::expected<std::vector<MessageRecord>, ChatError> list_messages(sqlite3* db,
                                                                   std::int64_t conversation_id);

// The last `count` messages, oldest first: the tail a turn reads, found from the end.
std::expected<std::vector<MessageRecord>, ChatError> list_last_messages(
    sqlite3* db, std::int64_t conversation_id, std::size_t count);

// The scope's conversations, most recently used first.
std::expected<std::vector<ConversationRecord>, ChatError> list_conversations(
    sqlite3* db, std::string_view scope);

// Stores a title the user typed, which no automatic step changes afterwards, and answers the
// renamed conversation; conversation_missing when none of the scope has the id.
std::expected<ConversationRecord, ChatError> rename_conversation(sqlite3* db, std::int64_t id,
                                                                 std::string_view scope,
                                                                 std::string_view title);

// Whether a conversation of the scope was deleted; its messages go with it.
std::expected<bool, ChatError> delete_conversation(sqlite3* db, std::int64_t id,
                                                   std::string_view scope);

}  // namespace mirevast::chat

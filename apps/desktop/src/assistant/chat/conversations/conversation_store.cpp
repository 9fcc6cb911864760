/*
 * Keeps conversations and their messages in SQLite on a connection the caller passes in, holding
 * no state between calls. Operations bind values in placeholder order and read typed rows; the SQL
 * works with db::DbError inside a lambda or helper, and the result is turned into a ChatError on
 * the way out. Writes that answer with a record read it back, so values filled in by the table are
 * included. The message functions take no scope, so the caller must have found the conversation in
 * its scope beforehand. The two ways of storing an answer wrap the write and the conversation's
 * time stamp in one transaction.
 */
#include "assistant/chat/conversations/conversation_store.hpp"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::chat {

namespace {

// Lets the SQL code leave early with database errors while the public functions return ChatError:
// a failure goes through chat_error, a value is moved out unchanged.
template <typename T>
std::expected<T, ChatError> in_chat_terms(std::expected<T, db::DbError> result) {
  if (!result) {
    return std::unexpected(chat_error(result.error()));
  }
  // A void result has no value to dereference, so success is built anew instead of moved.
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

// Serves an unknown id and another scope's id with the same words, so the error does not reveal
// which it was.
ChatError missing(std::int64_t id, std::string_view scope) {
  return {ChatError::Kind::conversation_missing,
          fmt::format("no conversation {} in scope {}", id, scope)};
}

std::expected<db::Statement, db::DbError> prepare(sqlite3* db, std::string_view sql) {
  return db::Statement::prepare(db, sql);
}

// One message as stored, by its id.
std::expected<MessageRecord, db::DbError> read_message(sqlite3* db, std::int64_t id) {
  MIREVAST_TRY(auto read, prepare(db, "SELECT * FROM messages WHERE id = ?"));
  read.bind_int64(1, id);
  MIREVAST_TRY(auto message, db::read_typed_row(read, read_message_row));
  // Callers have just written to this id, so finding no row is an error here and not an empty
  // answer.
  if (!message) {
    return std::unexpected(db::row_not_found_error());
  }
  return std::move(*message);
}

// No row is an empty optional, not an error, which leaves get_conversation to answer with
// conversation_missing.
std::expected<std::optional<ConversationRecord>, db::DbError> find_conversation(
    sqlite3* db, std::int64_t id, std::string_view scope) {
  MIREVAST_TRY(auto stmt, prepare(db, "SELECT * FROM conversations WHERE id = ? AND scope = ?"));
  stmt.bind_int64(1, id).bind_text(2, scope);
  return db::read_typed_row(stmt, read_conversation_row);
}

// sqlite3_changes reports on the connection's latest completed INSERT, UPDATE or DELETE, so no
// other write may come between these two lines. Rows count when matched, even if the new values
// equal the old: renaming "A" to "A" gives 1, an unknown id gives 0.
std::expected<bool, db::DbError> changed_rows(sqlite3* db, db::Statement& stmt) {
  MIREVAST_TRY(stmt.run());
  return sqlite3_changes(db) > 0;
}

}  // namespace

std::expected<ConversationRecord, ChatError> create_conversation(sqlite3* db,
                                                                 std::string_view provider,
                                                                 std::string_view model,
                                                                 std::string_view module,
                                                                 std::string_view scope) {
  // The lambda gives MIREVAST_TRY a DbError result to leave through, and its statement goes out of
  // scope before the read-back below.
  auto inserted = [&]() -> std::expected<std::int64_t, db::DbError> {
    MIREVAST_TRY(auto stmt, prepare(db,
                                    "INSERT INTO conversations (provider, model, module, scope) "
                                    "VALUES (?, ?, ?, ?) RETURNING id"));
    stmt.bind_text(1, provider).bind_text(2, model).bind_text(3, module).bind_text(4, scope);
    return db::returned_id(stmt);
  }();
  MIREVAST_TRY(const std::int64_t id, in_chat_terms(std::move(inserted)));
  return get_conversation(db, id, scope);
}

std::expected<ConversationRecord, ChatError> get_conversation(sqlite3* db, std::int64_t id,
                                                              std::string_view scope) {
  MIREVAST_TRY(auto found, in_chat_terms(find_conversation(db, id, scope)));
  if (!found) {
    return std::unexpected(missing(id, scope));
  }
  return std::move(*found);
}

// False covers both the scope's own conversation and an id that no row has; only true says that
// the row exists under another scope, which get_conversation's error cannot tell.
std::expected<bool, ChatError> is_other_scope_conversation(sqlite3* db, std::int64_t id,
                                                           std::string_view scope) {
  return in_chat_terms([&]() -> std::expected<bool, db::DbError> {
    MIREVAST_TRY(auto stmt, prepare(db, "SELECT 1 FROM conversations WHERE id = ? AND scope <> ?"));
    stmt.bind_int64(1, id).bind_text(2, scope);
    return stmt.step();
  }());
}

std::expected<void, ChatError> set_auto_title(sqlite3* db, std::string_view title,
                                              std::int64_t id) {
  return in_chat_terms([&]() -> std::expected<void, db::DbError> {
    // The title_source condition protects a typed title: once rename_conversation has set 'user',
    // this matches no row and still succeeds.
    MIREVAST_TRY(auto stmt, prepare(db,
                                    "UPDATE conversations\n"
                                    "            SET title = ?, title_backfilled = 1\n"
                                    "          WHERE id = ? AND title_source = 'auto'"));
    return stmt.bind_text(1, title).bind_int64(2, id).run();
  }());
}

// An id without a row updates nothing and succeeds, so a missing conversation has to be noticed by
// the caller's other statements, as insert_message does through the foreign key.
std::expected<void, ChatError> touch_conversation(sqlite3* db, std::int64_t id) {
  return in_chat_terms([&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(auto stmt,
                 prepare(db, "UPDATE conversations SET updated_at = datetime('now') WHERE id = ?"));
    return stmt.bind_int64(1, id).run();
  }());
}

std::expected<MessageRecord, ChatError> insert_message(sqlite3* db, std::int64_t conversation_id,
                                                       std::string_view role,
                                                       std::string_view content,
                                                       std::string_view input_mode) {
  return in_chat_terms([&]() -> std::expected<MessageRecord, db::DbError> {
    MIREVAST_TRY(auto insert, prepare(db,
                                      "INSERT INTO messages (conversation_id, role, content, "
                                      "input_mode) VALUES (?, ?, ?, ?) RETURNING id"));
    insert.bind_int64(1, conversation_id)
        .bind_text(2, role)
        .bind_text(3, content)
        .bind_text(4, input_mode);
    auto inserted = db::returned_id(insert);
    // Only the foreign key's extended code becomes row_not_found; a role refused by the table
    // breaks another constraint and passes on as it came. This has to precede the MIREVAST_TRY
    // below, which would return the untranslated error.
    if (!inserted && inserted.error().code == SQLITE_CONSTRAINT_FOREIGNKEY) {
      return std::unexpected(
          db::DbError{db::DbErrorKind::row_not_found, inserted.error().code,
                      fmt::format("conversation {} no longer exists", conversation_id)});
    }
    MIREVAST_TRY(const std::int64_t id, std::move(inserted));
    return read_message(db, id);
  }());
}

namespace {

// A message written by `write` and the conversation marked as just used, in one commit.
template <typename Write>
std::expected<MessageRecord, ChatError> in_one_answer_commit(sqlite3* db,
                                                             std::int64_t conversation_id,
                                                             Write write) {
  // Stays empty until the transaction's body runs, which tells a transaction that never began from
  // a write that failed.
  std::optional<std::expected<MessageRecord, ChatError>> stored;
  const auto committed =
      db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
        stored = write();
        if (*stored) {
          // A failed touch overwrites the message already held in stored, so the check below rolls
          // the message back as well.
          if (auto touched = touch_conversation(db, conversation_id); !touched) {
            stored = std::unexpected(touched.error());
          }
        }
        if (!*stored) {  // rolls back; the chat's own error is what the caller gets
          return std::unexpected(db::DbError{db::DbErrorKind::engine, SQLITE_ERROR, "rolled back"});
        }
        return {};
      });
  // The transaction's error is returned when the body never ran, or when the write succeeded but
  // the commit did not and the message is therefore not kept. If the write or the touch failed,
  // stored holds that error and is returned below in place of the "rolled back" placeholder.
  if (!stored || (*stored && !committed)) {
    return std::unexpected(chat_error(committed.error()));
  }
  return std::move(*stored);
}

// An UPDATE that matches no row succeeds, so it is the read-back that reports a message deleted
// meanwhile. Only the content changes: id, created_at and input_mode stay as first stored.
std::expected<MessageRecord, ChatError> replace_content(sqlite3* db, std::int64_t id,
                                                        std::string_view content) {
  return in_chat_terms([&]() -> std::expected<MessageRecord, db::DbError> {
    MIREVAST_TRY(auto update, prepare(db, "UPDATE messages SET content = ? WHERE id = ?"));
    MIREVAST_TRY(update.bind_text(1, content).bind_int64(2, id).run());
    return read_message(db, id);
  }());
}

}  // namespace

std::expected<MessageRecord, ChatError> store_answer(sqlite3* db, std::int64_t conversation_id,
                                                     std::string_view content,
                                                     std::string_view input_mode) {
  return in_one_answer_commit(db, conversation_id, [&] {
    return insert_message(db, conversation_id, "assistant", content, input_mode);
  });
}

std::expected<MessageRecord, ChatError> store_answer_replacing(
    sqlite3* db, std::int64_t conversation_id, std::string_view content,
    std::string_view input_mode, bool (*replaceable)(std::string_view)) {
  MIREVAST_TRY(const auto last, list_last_messages(db, conversation_id, 1));
  // The order of the tests matters: back() on an empty vector is undefined, and replaceable is
  // asked only about assistant text. If message 7 is the assistant's and 8 the user's, 8 is the
  // last one, so a new row is added whatever 7 says.
  if (last.empty() || last.back().role != "assistant" || !replaceable(last.back().content)) {
    return store_answer(db, conversation_id, content, input_mode);
  }
  return in_one_answer_commit(db, conversation_id,
                              [&] { return replace_content(db, last.back().id, content); });
}

std::expected<std::vector<MessageRecord>, ChatError> list_messages(sqlite3* db,
                                                                   std::int64_t conversation_id) {
  return in_chat_terms([&]() -> std::expected<std::vector<MessageRecord>, db::DbError> {
    // Ordering by id settles the order of messages stored within the same second, which created_at
    // cannot.
    MIREVAST_TRY(auto stmt,
                 prepare(db, "SELECT * FROM messages WHERE conversation_id = ? ORDER BY id ASC"));
    stmt.bind_int64(1, conversation_id);
    return db::read_typed_rows(stmt, read_message_row);
  }());
}

std::expected<std::vector<MessageRecord>, ChatError> list_last_messages(
    sqlite3* db, std::int64_t conversation_id, std::size_t count) {
  return in_chat_terms([&]() -> std::expected<std::vector<MessageRecord>, db::DbError> {
    // The inner query takes the newest rows and the outer one turns them round: with ids 1 to 5
    // and a count of 2, it picks 5 and 4 and returns 4, 5. A count of 0 gives an empty list.
    MIREVAST_TRY(auto stmt, prepare(db,
                                    "SELECT * FROM (SELECT * FROM messages WHERE conversation_id "
                                    "= ? ORDER BY id DESC LIMIT ?) ORDER BY id ASC"));
    stmt.bind_int64(1, conversation_id).bind_int64(2, static_cast<std::int64_t>(count));
    return db::read_typed_rows(stmt, read_message_row);
  }());
}

std::expected<std::vector<ConversationRecord>, ChatError> list_conversations(
    sqlite3* db, std::string_view scope) {
  return in_chat_terms([&]() -> std::expected<std::vector<ConversationRecord>, db::DbError> {
    // Sorting the time as text works because datetime('now') writes fixed-width fields from year
    // down to second.
    MIREVAST_TRY(
        auto stmt,
        prepare(db, "SELECT * FROM conversations WHERE scope = ? ORDER BY updated_at DESC"));
    stmt.bind_text(1, scope);
    return db::read_typed_rows(stmt, read_conversation_row);
  }());
}

std::expected<ConversationRecord, ChatError> rename_conversation(sqlite3* db, std::int64_t id,
                                                                 std::string_view scope,
                                                                 std::string_view title) {
  // The scope stands in the UPDATE's own condition, so there is no earlier check that could be out
  // of date by the time of the write.
  auto renamed = [&]() -> std::expected<bool, db::DbError> {
    MIREVAST_TRY(auto stmt, prepare(db,
                                    "UPDATE conversations SET title = ?, title_source = 'user', "
                                    "title_backfilled = 1 WHERE id = ? AND scope = ?"));
    stmt.bind_text(1, title).bind_int64(2, id).bind_text(3, scope);
    return changed_rows(db, stmt);
  }();
  MIREVAST_TRY(const bool changed, in_chat_terms(std::move(renamed)));
  if (!changed) {
    return std::unexpected(missing(id, scope));
  }
  return get_conversation(db, id, scope);
}

std::expected<bool, ChatError> delete_conversation(sqlite3* db, std::int64_t id,
                                                   std::string_view scope) {
  // False means that no row matched, be it an unknown id or another scope's. Rows removed through
  // foreign key actions are not in sqlite3_changes, so the answer rests on the conversation alone.
  return in_chat_terms([&]() -> std::expected<bool, db::DbError> {
    MIREVAST_TRY(auto stmt, prepare(db, "DELETE FROM conversations WHERE id = ? AND scope = ?"));
    stmt.bind_int64(1, id).bind_text(2, scope);
    return changed_rows(db, stmt);
  }());
}

}  // namespace mirevast::chat

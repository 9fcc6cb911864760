/*
 * Goes through the unmarked automatic conversations one by one: the list is read in full, then
 * each row is checked, retitled if needed and marked. Every statement borrows a connection through
 * with_statement and gives it back before the next one starts, so no transaction spans a row's
 * title and its mark. The title is therefore written first and the mark second: a stop between the
 * two leaves the row unmarked, and the next run selects it again.
 */
#include "assistant/chat/conversations/title_backfill.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assistant/chat/conversations/conversation_title.hpp"
#include "assistant/chat/conversations/placeholder_title.hpp"
#include "base/try.hpp"
#include "db/statement.hpp"

namespace mirevast::chat {

namespace {

struct UnmarkedConversation {
  std::int64_t id = 0;
  std::string title;
};

struct FirstUserMessage {
  std::string content;
  std::string input_mode;
};

// One statement on a connection of its own, given back as soon as `use` is done with it.
template <typename Use>
auto with_statement(db::Pool& pool, std::string_view sql, Use use)
    -> decltype(use(std::declval<db::Statement&>())) {
  // The connection is declared before the statement, so the statement, destroyed in reverse order,
  // is gone before the connection goes back. What `use` returns must not point into the statement.
  MIREVAST_TRY(auto connection, pool.acquire());
  MIREVAST_TRY(auto statement, db::Statement::prepare(connection.get(), sql));
  return use(statement);
}

// Read completely before any update: an open read would keep the writers on the other
// connections waiting for the file lock.
std::expected<std::vector<UnmarkedConversation>, db::DbError> select_unmarked(db::Pool& pool) {
  return with_statement(
      pool,
      "SELECT id, title FROM conversations WHERE title_backfilled = 0 AND title_source = 'auto'",
      [](db::Statement& statement)
          -> std::expected<std::vector<UnmarkedConversation>, db::DbError> {
        std::vector<UnmarkedConversation> rows;
        for (;;) {
          // An error in the middle of the read returns at once and drops the rows collected so
          // far, so no title is touched on a partial list.
          MIREVAST_TRY(auto row, statement.step());
          if (!row) {
            return rows;
          }
          rows.push_back({statement.column_int64(0), statement.column_text(1)});
        }
      });
}

std::expected<std::optional<FirstUserMessage>, db::DbError> first_user_message(
    db::Pool& pool, std::int64_t conversation_id) {
  return with_statement(
      pool,
      "SELECT content, input_mode FROM messages WHERE conversation_id = ? AND role = 'user' "
      "ORDER BY id LIMIT 1",
      [&](db::Statement& statement) -> std::expected<std::optional<FirstUserMessage>, db::DbError> {
        MIREVAST_TRY(auto row, statement.bind_int64(1, conversation_id).step());
        // A conversation without a user message is no error: it gives no value, and repair_title
        // then leaves the title as it is.
        if (!row) {
          return std::nullopt;
        }
        return FirstUserMessage{statement.column_text(0), statement.column_text(1)};
      });
}

std::expected<void, db::DbError> set_title(db::Pool& pool, std::int64_t id,
                                           std::string_view title) {
  return with_statement(pool, "UPDATE conversations SET title = ? WHERE id = ?",
                        [&](db::Statement& statement) {
                          return statement.bind_text(1, title).bind_int64(2, id).run();
                        });
}

std::expected<void, db::DbError> mark_backfilled(db::Pool& pool, std::int64_t id) {
  return with_statement(
      pool, "UPDATE conversations SET title_backfilled = 1 WHERE id = ?",
      [&](db::Statement& statement) { return statement.bind_int64(1, id).run(); });
}

// Whether the row's title was replaced.
std::expected<bool, db::DbError> repair_title(db::Pool& pool, const UnmarkedConversation& row) {
  // A real title is left alone, but the caller still marks its row.
  if (!chat::is_placeholder_title(row.title)) {
    return false;
  }
  MIREVAST_TRY(auto message, first_user_message(pool, row.id));
  if (!message) {
    return false;
  }
  MIREVAST_TRY(set_title(pool, row.id,
                         chat::derive_title((message)->content, (message)->input_mode == "voice")));
  return true;
}

}  // namespace

std::expected<std::size_t, db::DbError> backfill_auto_titles(db::Pool& pool) {
  MIREVAST_TRY(auto rows, select_unmarked(pool));
  std::size_t repaired = 0;
  for (const UnmarkedConversation& row : rows) {
    MIREVAST_TRY(auto replaced, repair_title(pool, row));
    repaired += replaced ? 1 : 0;
    // Marks rows whose title stayed as well; otherwise they would be selected again on every run.
    MIREVAST_TRY(mark_backfilled(pool, row.id));
  }
  return repaired;
}

}  // namespace mirevast::chat

#include "db/damage_check.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "db/backup_note.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

namespace {

using Found = std::expected<std::optional<DamageFound>, DbError>;

// The engine meets damage while it checks: the check's own finding.
Found found_or_failed(const DbError& error) {
  if (is_damage_code(error.code)) {
    return DamageFound{Damage::unreadable, error.message};
  }
  return std::unexpected(error);
}

// The check stepped to its first row; none when it answers no row.
std::expected<std::optional<Statement>, DbError> first_row(sqlite3* db, std::string_view sql) {
  MIREVAST_TRY(Statement check, Statement::prepare(db, sql));
  MIREVAST_TRY(const bool row, check.step());
  if (!row) {
    return std::nullopt;
  }
  return std::optional<Statement>(std::move(check));
}

}  // namespace

Found find_unreadable_pages(sqlite3* db) {
  // The first finding is enough to refuse; the check stops there.
  auto row = first_row(db, "PRAGMA main.integrity_check(1)");
  if (!row) {
    return found_or_failed(row.error());
  }
  if (!*row) {
    return DamageFound{Damage::unreadable, "the integrity check gave no answer"};
  }
  const std::string answer = (*row)->column_text(0);
  if (answer != "ok") {
    return DamageFound{Damage::unreadable, answer};
  }
  return std::nullopt;
}

Found find_damage(sqlite3* db) {
  auto pages = find_unreadable_pages(db);
  if (!pages || *pages) {
    return pages;
  }
  auto row = first_row(db, "PRAGMA main.foreign_key_check");
  if (!row) {
    return found_or_failed(row.error());
  }
  if (!*row) {
    return std::nullopt;
  }
  const Statement& dangling = **row;
  return DamageFound{
      Damage::dangling_references,
      fmt::format("row {} of {} refers to a row of {} that does not exist", dangling.column_text(1),
                  dangling.column_text(0), dangling.column_text(2))};
}

}  // namespace mirevast::db

/*
 * Writes and reads the text receipts that tell a created memory from an adopted one, and deletes a
 * created one. The prefix carries the distinction: an adopted receipt begins differently, so
 * parse_memory_receipt yields no id for it and a caller relying on that id leaves the memory
 * alone.
 */
#include "domains/learning/learning_receipt.hpp"

#include <charconv>

#include "base/try.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "domains/memory/memory_delete.hpp"

namespace mirevast::learning {

namespace {

constexpr std::string_view kMemoryPrefix = "memory:";
constexpr std::string_view kAdoptedPrefix = "adopted:";

}  // namespace

std::string memory_receipt(std::int64_t memory_id) {
  return std::string(kMemoryPrefix) + std::to_string(memory_id);
}

std::string adopted_memory_receipt(std::int64_t memory_id) {
  return std::string(kAdoptedPrefix) + memory_receipt(memory_id);
}

std::optional<std::int64_t> parse_memory_receipt(const std::optional<std::string>& receipt) {
  if (!receipt || !receipt->starts_with(kMemoryPrefix)) {
    return std::nullopt;
  }
  std::string_view digits = std::string_view(*receipt).substr(kMemoryPrefix.size());
  // std::from_chars takes a minus sign but no plus, so one plus is removed by hand: "memory:+7"
  // gives 7.
  if (digits.starts_with('+')) {
    digits.remove_prefix(1);
  }
  std::int64_t id = 0;
  const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // The number must fill the rest of the text: "memory:7x" stops before the x and gives none, as
  // does a value too large for 64 bits.
  if (digits.empty() || fault != std::errc{} || end != digits.data() + digits.size() ||
      digits.starts_with('+')) {
    return std::nullopt;
  }
  return id;
}

std::expected<void, db::DbError> delete_promoted_memory(sqlite3* db, std::string_view scope,
                                                        std::int64_t memory_id) {
  MIREVAST_TRY(auto loosen, db::account_row_statement(
                                db,
                                "UPDATE memories SET supersedes_id = NULL, updated_at = "
                                "datetime('now') WHERE supersedes_id = ? AND account_scope = ?",
                                memory_id, scope));
  // A failure here returns before the delete; the caller's transaction has to undo the unlinking
  // if the delete fails.
  MIREVAST_TRY(loosen.run());
  MIREVAST_TRY(memory::delete_memory_row(db, memory_id, scope));
  return {};
}

}  // namespace mirevast::learning

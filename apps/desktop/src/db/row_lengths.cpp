#include "db/row_lengths.hpp"

#include <algorithm>
#include <limits>

#include "db/search_memory.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

namespace {

constexpr std::uint32_t kNoRow = std::numeric_limits<std::uint32_t>::max();
// Gaps left by deleted passages are kept as empty slots, up to this many per row; an index
// with more holes than that is ranked from its stored lengths.
constexpr std::int64_t kSlotsPerRow = 4;
constexpr std::int64_t kFreeSlots = 1 << 16;

// A row's sizes as the engine stores them: one varint per column, most significant group of
// seven bits first.
std::optional<std::uint32_t> summed_sizes(const unsigned char* at, int bytes) {
  std::uint64_t total = 0;
  std::uint64_t value = 0;
  int groups = 0;
  for (int i = 0; i < bytes; ++i) {
    value = (value << 7) | (at[i] & 0x7F);
    if ((at[i] & 0x80) != 0) {
      if (++groups == 4) {
        return std::nullopt;  // more than a column of the index can hold
      }
      continue;
    }
    total += value;
    value = 0;
    groups = 0;
  }
  if (groups != 0 || total >= kNoRow) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(total);
}

}  // namespace

bool RowLengths::current(std::int64_t rows) {
  if (!reads_committed_index(db_)) {
    return false;
  }
  auto structure = index_structure(db_);
  if (!structure) {
    return false;
  }
  if (!loaded_ || *structure != structure_) {
    structure_ = std::move(*structure);
    loaded_ = load(rows);
  }
  return loaded_;
}

std::optional<int> RowLengths::of(std::int64_t row) const {
  const std::int64_t slot = row - first_row_;
  if (slot < 0 || slot >= static_cast<std::int64_t>(lengths_.size()) ||
      lengths_[static_cast<std::size_t>(slot)] == kNoRow) {
    return std::nullopt;
  }
  return static_cast<int>(lengths_[static_cast<std::size_t>(slot)]);
}

bool RowLengths::load(std::int64_t rows) {
  lengths_.clear();
  auto span = Statement::prepare(db_,
                                 "SELECT (SELECT min(id) FROM source_search_docsize), (SELECT "
                                 "max(id) FROM source_search_docsize)");
  if (!span || !span->step().value_or(false)) {
    return false;
  }
  first_row_ = span->column_int64(0);
  const std::int64_t slots = span->column_int64(1) - first_row_ + 1;
  if (slots > kSlotsPerRow * rows + kFreeSlots) {
    return false;
  }
  auto stmt = Statement::prepare(db_, "SELECT id, sz FROM source_search_docsize");
  if (!stmt) {
    return false;
  }
  lengths_.assign(static_cast<std::size_t>(std::max<std::int64_t>(slots, 0)), kNoRow);
  for (;;) {
    const auto row = stmt->step();
    if (!row || !*row) {
      return row.has_value();
    }
    sqlite3_stmt* handle = stmt->handle();
    const std::int64_t slot = sqlite3_column_int64(handle, 0) - first_row_;
    const auto length =
        summed_sizes(static_cast<const unsigned char*>(sqlite3_column_blob(handle, 1)),
                     sqlite3_column_bytes(handle, 1));
    if (!length || slot < 0 || slot >= static_cast<std::int64_t>(lengths_.size())) {
      return false;
    }
    lengths_[static_cast<std::size_t>(slot)] = *length;
  }
}

}  // namespace mirevast::db

#pragma once
// The length of every row of the passage index (its tokens over all columns, as bm25 weighs
// it), held in memory so that ranking a match reads no stored length: at a million passages
// that read is most of a search's time. The lengths belong to one state of the index, known by
// its structure record, which every write of the index changes when it commits; a search that
// finds another state loads them again. Inside a transaction that wrote, the caller's own writes
// need not show in the structure yet, so there the lengths are not used.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirevast::db {

class RowLengths {
 public:
  explicit RowLengths(sqlite3* db) : db_(db) {}

  // Whether the lengths are those of the index as the running statement reads it, loaded
  // again first when the index changed; `rows` is the index's number of rows. False inside a
  // transaction that wrote or when they cannot be read; the caller then reads each row's length
  // from the index.
  bool current(std::int64_t rows);

  // The row's length; none for a row the index did not hold when the lengths were loaded.
  std::optional<int> of(std::int64_t row) const;

 private:
  bool load(std::int64_t rows);

  sqlite3* db_;
  std::vector<unsigned char> structure_;
  std::int64_t first_row_ = 0;
  std::vector<std::uint32_t> lengths_;
  bool loaded_ = false;
};

}  // namespace mirevast::db

#pragma once
// Rows written straight into the JSON objects of their records, for a list so long (thousands
// of records) that reading it into records and building those as JSON values first costs more
// than its reads. A table of members names each key in the record's JSON order with its column
// and what the record's reader takes from it; the statement selects those columns in that order.
// A value the reader would refuse fails the row the same way.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

enum class Stored { integer, text, optional_integer, optional_text };

struct JsonMember {
  std::string_view name;    // the key of the record's JSON object
  std::string_view column;  // the column it is read from
  Stored stored;
};

// Writes rows as their records' JSON objects; member i is the statement's column i.
class RowObjects {
 public:
  explicit RowObjects(std::span<const JsonMember> members);

  // "a, b, c": the members' columns, for the statement's SELECT.
  const std::string& columns() const { return columns_; }

  // Appends the current row's object.
  std::expected<void, DbError> append(std::string& out, const Statement& row) const;

  // Every row the statement has left, as the text of one JSON array of their objects.
  std::expected<std::string, DbError> array_of(Statement& rows) const;

 private:
  std::span<const JsonMember> members_;
  std::string columns_;
  std::vector<std::string> keys_;  // {"name": for the first member, ,"name": for the others
};

}  // namespace mirevast::db

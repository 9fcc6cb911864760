/*
 * Turns result rows directly into JSON text, checking each value against the kind its member
 * declares. The column list and the key fragments are prepared once, at construction; each row
 * then only joins fragments and values. The first value that does not fit ends the call with a
 * column decoding error.
 */
#include "db/json_rows.hpp"

#include <charconv>

#include "base/json_text.hpp"
#include "base/try.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::db {

namespace {

bool is_optional(Stored stored) {
  return stored == Stored::optional_integer || stored == Stored::optional_text;
}

bool is_integer(Stored stored) {
  return stored == Stored::integer || stored == Stored::optional_integer;
}

// An int64 takes at most 20 characters with its sign, so the buffer suffices and to_chars cannot
// fail.
void append_integer(std::string& out, std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  out.append(digits, end);
}

// The value is read once from its row: each column call on the statement takes the
// connection's lock, the value's own calls do not.
std::expected<void, DbError> append_value(std::string& out, sqlite3_value* value,
                                          const JsonMember& member) {
  const int type = sqlite3_value_type(value);
  if (type == SQLITE_NULL) {
    if (!is_optional(member.stored)) {
      return std::unexpected(
          column_decoding_error(member.column, "NULL where a value is required"));
    }
    out += "null";
  } else if (type != (is_integer(member.stored) ? SQLITE_INTEGER : SQLITE_TEXT)) {
    return std::unexpected(column_decoding_error(member.column, "value of another type"));
  } else if (is_integer(member.stored)) {
    append_integer(out, sqlite3_value_int64(value));
  } else {
    // The text is asked for before its size, because the size counts the UTF-8 form this call
    // yields.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    base::append_json_string(
        out, std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value))));
  }
  return {};
}

}  // namespace

// Members `id` and `title` give the columns "id, title" and the keys {"id": and ,"title":. Names
// go in unescaped. The span is kept, not copied, so the array behind it must outlive this object.
RowObjects::RowObjects(std::span<const JsonMember> members) : members_(members) {
  for (const JsonMember& member : members) {
    const bool first = keys_.empty();
    columns_ += (first ? "" : ", ") + std::string(member.column);
    keys_.push_back((first ? "{\"" : ",\"") + std::string(member.name) + "\":");
  }
}

// A failure leaves the half-written object in `out`, which the caller has to discard.
std::expected<void, DbError> RowObjects::append(std::string& out, const Statement& row) const {
  for (std::size_t column = 0; column < members_.size(); ++column) {
    out += keys_[column];
    MIREVAST_TRY(append_value(out, sqlite3_column_value(row.handle(), static_cast<int>(column)),
                              members_[column]));
  }
  out += '}';
  return {};
}

std::expected<std::string, DbError> RowObjects::array_of(Statement& rows) const {
  std::string text = "[";
  for (;;) {
    MIREVAST_TRY(const bool row, rows.step());
    if (!row) {
      return text + ']';
    }
    // More than the opening bracket means an object is already there; no rows at all give [].
    if (text.size() > 1) {
      text += ',';
    }
    MIREVAST_TRY(append(text, rows));
  }
}

}  // namespace mirevast::db

#pragma once
// Reading the hosted backend's answers as rows. A row type is described by a record form whose
// JSON names are the backend's snake_case columns; an object's members are matched by name,
// unknown ones ignored, an array's elements by position (trailing optional ones may be left
// out); a missing required one, a wrong type or a member given twice makes the answer
// unreadable. Every reader judges the status first: 400 or more is `unexpected_response`
// carrying the body exactly as received. A list's complaint about one row ends with the line
// and column where that row ends in the body.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_parse.hpp"
#include "base/record_form.hpp"
#include "base/try.hpp"
#include "cloud/cloud_error.hpp"

namespace mirevast::cloud {

inline constexpr std::string_view kMalformed = "malformed response: ";
inline constexpr std::string_view kEmptyResponse = "empty response";

// The whole body as one JSON value (white space around it allowed, nothing else), a repeated
// member refused; the error is the reader's description.
std::expected<Json, std::string> read_answer_json(std::string_view body);

bool is_error_status(int status);

// The whole body as one JSON array; a repeated member is refused with the position of the row
// that holds it. The error is the reader's description.
std::expected<Json, std::string> read_answer_array(std::string_view body);

// " at line L column C": where the element `index` of the body's array ends.
std::string element_position(std::string_view body, std::size_t index);

// One row: an array keeps its last element; an empty array or null is "empty response".
template <typename T>
std::expected<T, std::string> parse_single_row(std::string_view body,
                                               const base::RecordForm<T>& form) {
  auto value = read_answer_json(body);
  if (!value) {
    return std::unexpected(std::string(kMalformed) + value.error());
  }
  const Json* row = &*value;
  if (value->is_array()) {
    if (value->empty()) {
      return std::unexpected(std::string(kEmptyResponse));
    }
    row = &value->back();
  }
  if (row->is_null()) {
    return std::unexpected(std::string(kEmptyResponse));
  }
  auto record = base::parse_record(form, *row);
  if (!record) {
    return std::unexpected(std::string(kMalformed) + record.error());
  }
  return record;
}

// The row an insert, update, upsert or row-returning function answered with.
template <typename T>
std::expected<T, CloudError> parse_created_row(int status, std::string_view body,
                                               const base::RecordForm<T>& form) {
  if (is_error_status(status)) {
    return std::unexpected(unexpected_response(std::string(body)));
  }
  auto row = parse_single_row(body, form);
  if (!row) {
    return std::unexpected(unexpected_response(std::move(row.error())));
  }
  return std::move(*row);
}

// A list answer as its array of rows, not yet read as records: the status judged first.
std::expected<Json, CloudError> read_row_array(int status, std::string_view body);

// The rows of that array (read from `body`), in its order; one unreadable row fails them all.
template <typename T>
std::expected<std::vector<T>, CloudError> rows_of_array(const Json& array, std::string_view body,
                                                        const base::RecordForm<T>& form) {
  std::vector<T> rows;
  rows.reserve(array.size());
  for (const Json& element : array) {
    auto row = base::parse_record(form, element);
    if (!row) {
      return std::unexpected(unexpected_response(std::string(kMalformed) + row.error() +
                                                 element_position(body, rows.size())));
    }
    rows.push_back(std::move(*row));
  }
  return rows;
}

// Every row of an array answer, in its order; one unreadable row fails the whole answer.
template <typename T>
std::expected<std::vector<T>, CloudError> parse_row_list(int status, std::string_view body,
                                                         const base::RecordForm<T>& form) {
  MIREVAST_TRY(const Json array, read_row_array(status, body));
  return rows_of_array(array, body, form);
}

}  // namespace mirevast::cloud

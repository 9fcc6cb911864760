#include "cloud/hosted_rows.hpp"

#include "base/json_spans.hpp"

namespace mirevast::cloud {

std::expected<Json, std::string> read_answer_json(std::string_view body) {
  auto value = base::parse_json(body, {.refuse_duplicate_members = true});
  if (!value) {
    return std::unexpected(describe(value.error()));
  }
  return std::move(*value);
}

bool is_error_status(int status) {
  return status >= 400;
}

std::expected<Json, std::string> read_answer_array(std::string_view body) {
  auto value = base::parse_json(body, {.refuse_duplicate_members = true});
  if (value && !value->is_array()) {
    return std::unexpected(base::invalid_type_description(*value, "a sequence"));
  }
  if (value || value.error().kind != base::JsonParseError::Kind::duplicate_member) {
    return base::map_error(std::move(value),
                           [](const base::JsonParseError& error) { return describe(error); });
  }
  // Which row repeats it: the body read again with repeats allowed, row by row.
  const std::string complaint = describe(value.error());
  const auto lenient = base::parse_json(body);
  if (!lenient || !lenient->is_array()) {
    return std::unexpected(complaint);
  }
  for (const base::TextSpan& span : base::array_element_spans(body)) {
    const auto row = body.substr(span.begin, span.end - span.begin);
    if (!base::parse_json(row, {.refuse_duplicate_members = true})) {
      return std::unexpected(complaint + " " + base::text_position(body, span.end));
    }
  }
  return std::unexpected(complaint);
}

std::expected<Json, CloudError> read_row_array(int status, std::string_view body) {
  if (is_error_status(status)) {
    return std::unexpected(unexpected_response(std::string(body)));
  }
  auto value = read_answer_array(body);
  if (!value) {
    return std::unexpected(unexpected_response(std::string(kMalformed) + value.error()));
  }
  return std::move(*value);
}

std::string element_position(std::string_view body, std::size_t index) {
  const auto spans = base::array_element_spans(body);
  if (index >= spans.size()) {
    return {};
  }
  return " " + base::text_position(body, spans[index].end);
}

}  // namespace mirevast::cloud

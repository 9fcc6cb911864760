/*
 * Builds a RestQuery from the name/value pairs of a query string, one pair at a time. A pair sets
 * a reserved part (select, order, limit, offset, on_conflict) or, under any other name, becomes a
 * filter. The first pair that fails ends the parse with its RestError, so the caller gets a whole
 * query or none.
 */
#include "support/hosted/rest_query.hpp"

#include "base/try.hpp"

namespace mirevast::testing::hosted {

namespace {

std::expected<std::int64_t, RestError> count_value(const std::string& name,
                                                   const std::string& text) {
  const auto value = whole_number(text);
  if (!value) {
    return std::unexpected(RestError{
        400, "PGRST100", "\"" + name + "\" takes a whole number, not \"" + text + "\"", ""});
  }
  return *value;
}

// "col", "col.desc", "col.asc.nullsfirst", …
std::expected<OrderTerm, RestError> order_term(const std::string& text) {
  OrderTerm term;
  std::string_view rest = text;
  const auto dot = rest.find('.');
  term.column = std::string(rest.substr(0, dot));
  rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  // "total.desc.nullslast" gives the column "total", then this loop reads "desc" and "nullslast".
  // The words may come in either order, and a later one overrides an earlier one of its sort. An
  // empty word between two dots is refused, but a single trailing dot just ends the loop.
  while (!rest.empty()) {
    const auto next = rest.find('.');
    const std::string_view word = rest.substr(0, next);
    if (word == "asc" || word == "desc") {
      term.descending = word == "desc";
    } else if (word == "nullsfirst" || word == "nullslast") {
      term.nulls_first = word == "nullsfirst";
    } else {
      return std::unexpected(filter_refusal("unknown order \"" + std::string(word) + "\""));
    }
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
  }
  return term;
}

std::expected<void, RestError> read_param(const QueryParam& param, RestQuery& query) {
  if (param.name == "select") {
    query.select = comma_list(param.value);
    // Only a lone "*" turns into the empty list that stands for every column; beside other names
    // it stays an item.
    if (query.select.size() == 1 && query.select.front() == "*") {
      query.select.clear();
    }
  } else if (param.name == "order") {
    for (const auto& text : comma_list(param.value)) {
      MIREVAST_TRY(auto term, order_term(text));
      // Terms are appended, so a second "order" parameter adds to the first, whereas a repeated
      // "select", "limit" or "on_conflict" replaces the earlier value.
      query.order.push_back(std::move(term));
    }
  } else if (param.name == "limit") {
    MIREVAST_TRY(query.limit, count_value(param.name, param.value));
  } else if (param.name == "offset") {
    MIREVAST_TRY(query.offset, count_value(param.name, param.value));
  } else if (param.name == "on_conflict") {
    query.on_conflict = comma_list(param.value);
  } else {
    auto filter = parse_filter(param.name, param.value);
    if (!filter) {
      return std::unexpected(filter_refusal(filter.error()));
    }
    query.filters.push_back(std::move(*filter));
  }
  return {};
}

}  // namespace

std::expected<RestQuery, RestError> parse_rest_query(const std::vector<QueryParam>& params) {
  RestQuery query;
  for (const auto& param : params) {
    MIREVAST_TRY(read_param(param, query));
  }
  return query;
}

}  // namespace mirevast::testing::hosted

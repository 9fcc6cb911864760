/*
 * Turns a parsed filter tree into one SQL condition whose values are bound, not written into the
 * text. The top-level nodes are joined by joined_sql, which asks node_sql for each part; node_sql
 * goes back to joined_sql for a group and to condition_sql for a single condition. The first
 * refusal anywhere in the tree ends the walk and becomes the answer.
 */
#include "support/hosted/filter_sql.hpp"

#include <algorithm>
#include <map>

#include "base/try.hpp"

namespace mirevast::testing::hosted {

namespace {

// The spaces belong to the text, because the column and the bound value are put directly on either
// side.
const std::map<std::string, std::string, std::less<>> kComparisons = {
    {"eq", " = "}, {"neq", " <> "}, {"gt", " > "}, {"gte", " >= "}, {"lt", " < "}, {"lte", " <= "}};

// PostgREST writes LIKE's % as *, which needs no escaping in a URL.
std::string like_pattern(const std::string& value) {
  std::string pattern = value;
  std::ranges::replace(pattern, '*', '%');
  return pattern;
}

// The value only selects one of these fixed texts and never enters the SQL itself, so nothing is
// bound here.
std::expected<SqlFragment, RestError> is_sql(const std::string& column, const std::string& value) {
  static const std::map<std::string, std::string, std::less<>> kTests = {
      {"null", " IS NULL"}, {"unknown", " IS NULL"}, {"true", " IS TRUE"}, {"false", " IS FALSE"}};
  const auto test = kTests.find(value);
  if (test == kTests.end()) {
    return std::unexpected(filter_refusal("is. takes null, true, false or unknown"));
  }
  return SqlFragment{column + test->second, {}};
}

SqlFragment in_sql(const std::string& column, const Condition& condition, ColumnKind kind) {
  std::vector<SqlValue> values;
  for (const auto& value : condition.values) {
    values.push_back(query_value(value, kind));
  }
  return SqlFragment{column + " IN ", {}}.bind_list(values);
}

std::expected<SqlFragment, RestError> condition_sql(const Condition& condition,
                                                    const TableSchema& table) {
  const ColumnInfo* info = table.find(condition.column);
  if (info == nullptr) {
    return std::unexpected(unknown_column(table.name, condition.column));
  }
  // The name is taken from the schema entry that was found, not from the request.
  const std::string column = quote_name(info->name);
  if (condition.op == "in") {
    return in_sql(column, condition, info->kind);
  }
  // The parser stores exactly one value, possibly an empty one, for every operator but "in", so
  // front() is valid here.
  const std::string& value = condition.values.front();
  if (const auto comparison = kComparisons.find(condition.op); comparison != kComparisons.end()) {
    return SqlFragment{column + comparison->second, {}}.bind(query_value(value, info->kind));
  }
  if (condition.op == "is") {
    return is_sql(column, value);
  }
  // Only ilike and imatch are left at this point. The imatch pattern is bound as it came, since
  // its * is not a wildcard to translate.
  const std::string function = condition.op == "ilike" ? "hosted_ilike(" : "hosted_imatch(";
  return SqlFragment{function + column + ", ", {}}
      .bind(condition.op == "ilike" ? like_pattern(value) : value)
      .add(")");
}

std::expected<SqlFragment, RestError> node_sql(const FilterNode& node, const TableSchema& table);

std::expected<SqlFragment, RestError> joined_sql(const std::vector<FilterNode>& nodes,
                                                 std::string_view joint, const TableSchema& table) {
  // The parentheses keep a group whole inside its parent: or=(a.eq.1,b.eq.2) becomes (a = 1 OR b =
  // 2), with 1 and 2 bound, and can then stand beside an AND.
  SqlFragment sql{"(", {}};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    MIREVAST_TRY(auto part, node_sql(nodes[i], table));
    sql.add(i == 0 ? "" : joint).add(part);
  }
  return sql.add(")");
}

std::expected<SqlFragment, RestError> node_sql(const FilterNode& node, const TableSchema& table) {
  SqlFragment inner;
  if (node.kind == FilterNode::Kind::condition) {
    MIREVAST_TRY(inner, condition_sql(node.condition, table));
  } else {
    MIREVAST_TRY(
        inner,
        joined_sql(node.children, node.kind == FilterNode::Kind::any_of ? " OR " : " AND ", table));
  }
  return node.negated ? SqlFragment{"NOT (", {}}.add(inner).add(")") : inner;
}

}  // namespace

std::expected<SqlFragment, RestError> filters_sql(const std::vector<FilterNode>& filters,
                                                  const TableSchema& table) {
  if (filters.empty()) {
    // An empty join would give "()", which is not valid SQL; "1" is true for every row.
    return SqlFragment{"1", {}};
  }
  return joined_sql(filters, " AND ", table);
}

}  // namespace mirevast::testing::hosted

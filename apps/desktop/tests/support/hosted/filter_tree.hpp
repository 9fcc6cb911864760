#pragma once
// The row filters of a REST query as a tree: "col=[not.]op.value" pairs and the groups
// "or=(…)" and "and=(…)", whose items may be groups again ("and(…)", "not.or(…)"). Inside
// groups and "in" lists a value may be written in double quotes, with a backslash before any
// character that stands for itself; quotes are how a value carries "," or ")".

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::testing::hosted {

struct Condition {
  std::string column;
  std::string op;                   // eq neq gt gte lt lte in is ilike imatch
  std::vector<std::string> values;  // one value; the list of "in"
};

struct FilterNode {
  enum class Kind { condition, all_of, any_of };
  Kind kind = Kind::condition;
  bool negated = false;
  Condition condition;               // of a condition
  std::vector<FilterNode> children;  // of a group
};

// One pair of the query that is not a reserved word; the text says what is wrong.
std::expected<FilterNode, std::string> parse_filter(std::string_view name, std::string_view value);

}  // namespace mirevast::testing::hosted

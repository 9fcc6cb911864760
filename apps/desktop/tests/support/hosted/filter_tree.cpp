/*
 * Parses one name and value of a query into a filter tree by recursive descent. A single
 * FilterReader walks the value, and its methods share one position that moves only forward; group
 * and group_item call each other for nested groups. The nodes own copies of their text, while the
 * reader only views it.
 */
#include "support/hosted/filter_tree.hpp"

#include <algorithm>
#include <array>

#include "base/try.hpp"

namespace mirevast::testing::hosted {

namespace {

// parse_filter accepts no operator outside this list. The SQL side treats whatever it does not
// test for as imatch, so a new entry here needs a branch there too.
constexpr std::array<std::string_view, 10> kOperators = {"eq",  "neq", "gt", "gte",   "lt",
                                                         "lte", "in",  "is", "ilike", "imatch"};

bool is_group_word(std::string_view word) {
  return word == "or" || word == "and";
}

FilterNode::Kind group_kind(std::string_view word) {
  return word == "or" ? FilterNode::Kind::any_of : FilterNode::Kind::all_of;
}

// Reads one filter text from left to right.
class FilterReader {
 public:
  explicit FilterReader(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ == text_.size(); }

  // "[not.]op.value": at the top level the value is the rest of the text, taken as it is; in
  // a group it ends at "," or ")" unless quoted.
  std::expected<FilterNode, std::string> condition(std::string column, bool in_group) {
    FilterNode node;
    node.condition.column = std::move(column);
    // For "not.eq.5" this sets negated and leaves "eq.5". A second "not." would be read as an
    // operator and refused.
    node.negated = take("not.");
    MIREVAST_TRY(node.condition.op, operator_word());
    if (node.condition.op == "in") {
      MIREVAST_TRY(node.condition.values, list());
    } else if (in_group) {
      MIREVAST_TRY(auto value, item_value());
      node.condition.values.push_back(std::move(value));
    } else {
      node.condition.values.emplace_back(text_.substr(pos_));
      pos_ = text_.size();
    }
    return node;
  }

  // "(item,item,…)"
  std::expected<FilterNode, std::string> group(FilterNode::Kind kind, bool negated) {
    FilterNode node{kind, negated, {}, {}};
    if (!take("(")) {
      return std::unexpected("a group must open with \"(\"");
    }
    // At least one item is required, and another after each comma, so "()" and "(a.eq.1,)" are
    // both refused.
    do {
      MIREVAST_TRY(auto item, group_item());
      node.children.push_back(std::move(item));
    } while (take(","));
    if (!take(")")) {
      return std::unexpected("a group must close with \")\"");
    }
    return node;
  }

 private:
  // Moves past the word only when it comes next; otherwise the position stays, so callers can try
  // alternatives in turn.
  bool take(std::string_view word) {
    if (!text_.substr(pos_).starts_with(word)) {
      return false;
    }
    pos_ += word.size();
    return true;
  }

  // Stops in front of the stop character without consuming it, so the caller can still check which
  // one it was. Without a stop character the word is the rest of the text.
  std::string_view word_until(std::string_view stops) {
    const auto end = text_.find_first_of(stops, pos_);
    const auto word = text_.substr(pos_, end == std::string_view::npos ? end : end - pos_);
    pos_ += word.size();
    return word;
  }

  std::expected<std::string, std::string> operator_word() {
    const std::string op(word_until("."));
    if (std::ranges::find(kOperators, op) == kOperators.end() || !take(".")) {
      return std::unexpected("unknown operator \"" + op + "\"");
    }
    return op;
  }

  // col.[not.]op.value, [not.]and(…) or [not.]or(…)
  std::expected<FilterNode, std::string> group_item() {
    // A group word ends at "(" and a column at ".". In "not.or(a.eq.1)" the first word is "not",
    // the second "or", and the "(" after it makes it a group; "or.eq.1" is a condition on a column
    // named "or".
    std::string_view word = word_until(".(");
    bool negated = false;
    if (word == "not" && take(".")) {
      negated = true;
      word = word_until(".(");
    }
    if (is_group_word(word) && pos_ < text_.size() && text_[pos_] == '(') {
      return group(group_kind(word), negated);
    }
    // Inside a group a negated condition puts "not." after its column, as in "a.not.eq.1", so
    // "not.a.eq.1" is refused here.
    if (negated || !take(".")) {
      return std::unexpected("a condition needs a column, an operator and a value");
    }
    return condition(std::string(word), true);
  }

  // "(a,"b,c",d)"
  std::expected<std::vector<std::string>, std::string> list() {
    std::vector<std::string> values;
    if (!take("(")) {
      return std::unexpected("a list must open with \"(\"");
    }
    // "()" is an empty list. Past this check every comma adds an item, so "(a,)" gives "a" and an
    // empty string.
    if (take(")")) {
      return values;
    }
    do {
      MIREVAST_TRY(auto value, item_value());
      values.push_back(std::move(value));
    } while (take(","));
    if (!take(")")) {
      return std::unexpected("a list must close with \")\"");
    }
    return values;
  }

  // A quote counts only as the first character. The text "b,c" in quotes gives b,c as one value,
  // and what follows the closing quote is left for the caller to check.
  std::expected<std::string, std::string> item_value() {
    if (!take("\"")) {
      return std::string(word_until(",)"));
    }
    std::string value;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      // The backslash is dropped and the next character taken as it is, so an escaped quote does
      // not end the value.
      if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) {
        ++pos_;
      }
      value += text_[pos_++];
    }
    if (!take("\"")) {
      return std::unexpected("a quoted value must end with a double quote");
    }
    return value;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::expected<FilterNode, std::string> parse_filter(std::string_view name, std::string_view value) {
  FilterReader reader(value);
  auto node = is_group_word(name) ? reader.group(group_kind(name), false)
                                  : reader.condition(std::string(name), false);
  // Only groups and "in" lists can leave text over, as in "(a.eq.1)x"; other conditions take the
  // whole value.
  if (node && !reader.at_end()) {
    return std::unexpected("unexpected text after the filter");
  }
  return node;
}

}  // namespace mirevast::testing::hosted

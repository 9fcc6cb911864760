#include "cloud/page_keys.hpp"

#include <algorithm>

#include "cloud/rest_query.hpp"

namespace mirevast::cloud {

namespace {

constexpr std::string_view kOrder = "order=";
constexpr std::string_view kSelect = "select=";
constexpr std::string_view kIdColumn = "id";

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) {
      return parts;
    }
    start = end + 1;
  }
}

// "a,b(c,d),e" → "a", "b(c,d)", "e": the commas of an embedded selection stay inside it.
std::vector<std::string> select_items(std::string_view columns) {
  std::vector<std::string> items(1);
  int depth = 0;
  for (const char c : columns) {
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    if (c == ',' && depth == 0) {
      items.emplace_back();
    } else {
      items.back() += c;
    }
  }
  return items;
}

OrderKey order_key(std::string_view term) {
  const auto parts = split(term, '.');
  OrderKey key{parts.front()};
  key.never_null = key.column == kIdColumn;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "desc") {
      key.descending = true;
    }
  }
  key.nulls_first = key.descending;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "nullsfirst" || parts[i] == "nullslast") {
      key.nulls_first = parts[i] == "nullsfirst";
    }
  }
  return key;
}

std::string order_term(const OrderKey& key) {
  const bool default_nulls = key.nulls_first == key.descending;
  return key.column + (key.descending ? ".desc" : ".asc") +
         (default_nulls     ? ""
          : key.nulls_first ? ".nullsfirst"
                            : ".nullslast");
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    text += (text.empty() ? "" : std::string(separator)) + part;
  }
  return text;
}

// A value as the backend's filters read it: texts quoted, so that a "," or ")" in one cannot end
// the condition.
std::string filter_value(const Json& value) {
  if (!value.is_string()) {
    return value.dump();
  }
  std::string quoted = "\"";
  for (const char c : value.get_ref<const std::string&>()) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
    }
    quoted += c;
  }
  return quoted + '"';
}

const Json& key_value(const Json& row, const std::string& column) {
  static const Json kNull;
  const auto found = row.is_object() ? row.find(column) : row.end();
  return found == row.end() ? kNull : *found;
}

std::string equal_to(const OrderKey& key, const Json& value) {
  return key.column + (value.is_null() ? ".is.null" : ".eq." + filter_value(value));
}

// The rows that sort after `value` in this key alone; none when no row can.
std::optional<std::string> beyond(const OrderKey& key, const Json& value) {
  if (value.is_null()) {
    return key.nulls_first ? std::optional(key.column + ".not.is.null") : std::nullopt;
  }
  const std::string further = key.column + (key.descending ? ".lt." : ".gt.") + filter_value(value);
  if (key.nulls_first || key.never_null) {
    return further;
  }
  return "or(" + further + "," + key.column + ".is.null)";
}

// The path's "order=" parameter set to the order.
std::string with_order(std::string_view path, const std::vector<OrderKey>& order) {
  const auto question = path.find('?');
  std::vector<std::string> params = question == std::string_view::npos
                                        ? std::vector<std::string>{}
                                        : split(path.substr(question + 1), '&');
  std::erase_if(params, [](const std::string& param) { return param.empty(); });
  std::vector<std::string> terms;
  for (const OrderKey& key : order) {
    terms.push_back(order_term(key));
  }
  const std::string ordered = std::string(kOrder) + joined(terms, ",");
  auto found =
      std::ranges::find_if(params, [](const std::string& p) { return p.starts_with(kOrder); });
  if (found == params.end()) {
    params.push_back(ordered);
  } else {
    *found = ordered;
  }
  return std::string(path.substr(0, question)) + "?" + joined(params, "&");
}

}  // namespace

KeyedList keyed_list(std::string_view path) {
  const auto question = path.find('?');
  const std::string_view base = path.substr(0, question);
  std::vector<std::string> params = question == std::string_view::npos
                                        ? std::vector<std::string>{}
                                        : split(path.substr(question + 1), '&');
  std::erase_if(params, [](const std::string& param) { return param.empty(); });
  KeyedList list;
  auto order =
      std::ranges::find_if(params, [](const std::string& p) { return p.starts_with(kOrder); });
  if (order != params.end()) {
    for (const std::string& term : split(std::string_view(*order).substr(kOrder.size()), ',')) {
      if (!term.empty()) {
        list.order.push_back(order_key(term));
      }
    }
  }
  if (std::ranges::none_of(list.order, [](const OrderKey& key) { return key.never_null; })) {
    list.order.push_back({.column = std::string(kIdColumn), .never_null = true});
  }
  auto select =
      std::ranges::find_if(params, [](const std::string& p) { return p.starts_with(kSelect); });
  if (select != params.end()) {
    auto items = select_items(std::string_view(*select).substr(kSelect.size()));
    if (std::ranges::find(items, "*") == items.end()) {
      for (const OrderKey& key : list.order) {
        if (std::ranges::find(items, key.column) == items.end()) {
          items.push_back(key.column);
        }
      }
      *select = std::string(kSelect) + joined(items, ",");
    }
  }
  list.path = with_order(std::string(base) + "?" + joined(params, "&"), list.order);
  return list;
}

KeyedList reversed_list(const KeyedList& list) {
  KeyedList reversed{{}, list.order};
  for (OrderKey& key : reversed.order) {
    key.descending = !key.descending;
    key.nulls_first = !key.nulls_first;
  }
  reversed.path = with_order(list.path, reversed.order);
  return reversed;
}

Json order_values(const std::vector<OrderKey>& order, const Json& row) {
  Json values = Json::object();
  for (const OrderKey& key : order) {
    values[key.column] = key_value(row, key.column);
  }
  return values;
}

std::optional<std::string> rows_after(const std::vector<OrderKey>& order, const Json& last) {
  std::vector<std::string> alternatives;
  std::vector<std::string> equal_before;
  for (const OrderKey& key : order) {
    const Json& value = key_value(last, key.column);
    if (const auto further = beyond(key, value)) {
      alternatives.push_back(equal_before.empty()
                                 ? *further
                                 : "and(" + joined(equal_before, ",") + "," + *further + ")");
    }
    equal_before.push_back(equal_to(key, value));
  }
  if (alternatives.empty()) {
    return std::nullopt;
  }
  return "or=" + percent_encode("(" + joined(alternatives, ",") + ")");
}

}  // namespace mirevast::cloud

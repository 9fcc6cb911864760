/*
 * Splits a request target's query, and the numbers and lists inside such texts, into plain values.
 */
#include "support/hosted/query_string.hpp"

#include <httplib.h>

#include <charconv>

#include "base/unicode_space.hpp"

namespace mirevast::testing::hosted {

namespace {

std::string decoded(std::string_view text) {
  return httplib::detail::decode_url(std::string(text), true);
}

}  // namespace

std::vector<QueryParam> parse_query(std::string_view target) {
  std::vector<QueryParam> params;
  const auto question = target.find('?');
  if (question == std::string_view::npos) {
    return params;
  }
  std::string_view rest = target.substr(question + 1);
  while (!rest.empty()) {
    // Pairs are split before they are decoded, so an escaped "&" stays inside its value:
    // "?a=x%26y&b" gives a = "x&y" and b = "".
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (pair.empty()) {
      continue;
    }
    const auto equals = pair.find('=');
    params.push_back({decoded(pair.substr(0, equals)), equals == std::string_view::npos
                                                           ? std::string()
                                                           : decoded(pair.substr(equals + 1))});
  }
  return params;
}

std::optional<std::int64_t> whole_number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "12a" yields 12 and only the end
  // check refuses it. An empty or overflowing text sets the error.
  if (error != std::errc() || end != text.data() + text.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

std::vector<std::string> comma_list(std::string_view text) {
  std::vector<std::string> items;
  while (true) {
    const auto comma = text.find(',');
    // The item is taken before the test that ends the loop, so the last one is not lost: "a, ,b"
    // gives "a" and "b", an empty text no items.
    if (const auto item = base::trim_white_space(text.substr(0, comma)); !item.empty()) {
      items.emplace_back(item);
    }
    if (comma == std::string_view::npos) {
      return items;
    }
    text.remove_prefix(comma + 1);
  }
}

}  // namespace mirevast::testing::hosted

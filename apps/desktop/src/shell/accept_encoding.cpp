/*
 * Decides whether a request's Accept-Encoding value allows Brotli. The list is cut at commas, each
 * entry is split into a name and a weight, and an entry for "br" takes precedence over the
 * wildcard.
 */
#include "shell/accept_encoding.hpp"

#include <charconv>
#include <optional>

#include "base/unicode_space.hpp"

namespace mirevast::shell {

namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters only, so the result does not depend on the locale.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

struct Coding {
  std::string_view name;
  bool acceptable = true;  // a weight of zero refuses it
};

// "gzip;q=0.5" → {"gzip", true}; a weight that cannot be read counts as given.
Coding read_coding(std::string_view entry) {
  const auto semicolon = entry.find(';');
  Coding coding{base::trim_white_space(entry.substr(0, semicolon))};
  for (auto rest = semicolon; rest != std::string_view::npos;) {
    const auto next = entry.find(';', rest + 1);
    // For the last parameter next is npos and the length wraps to a huge number, which substr cuts
    // to the end of the text. In "gzip;q=0.5" the semicolon is at 4, so the parameter starts at 5.
    const auto parameter = base::trim_white_space(entry.substr(rest + 1, next - rest - 1));
    if (parameter.size() > 2 && (parameter[0] == 'q' || parameter[0] == 'Q') &&
        parameter[1] == '=') {
      double weight = 1;
      const auto value = parameter.substr(2);
      if (std::from_chars(value.data(), value.data() + value.size(), weight).ec == std::errc()) {
        coding.acceptable = weight > 0;
      }
    }
    rest = next;
  }
  return coding;
}

}  // namespace

bool accepts_brotli(std::string_view accept_encoding) {
  std::optional<bool> named;
  std::optional<bool> any;
  for (std::size_t start = 0; start <= accept_encoding.size();) {
    const auto comma = accept_encoding.find(',', start);
    const Coding coding = read_coding(accept_encoding.substr(start, comma - start));
    if (equals_ignoring_case(coding.name, "br")) {
      named = coding.acceptable;
    } else if (coding.name == "*") {
      any = coding.acceptable;
    }
    if (comma == std::string_view::npos) {
      break;
    }
    start = comma + 1;
  }
  // A direct mention wins wherever it stands: "br;q=0, *" gives false, "*" alone true. If a name
  // is repeated, its last entry counts.
  return named.value_or(any.value_or(false));
}

}  // namespace mirevast::shell

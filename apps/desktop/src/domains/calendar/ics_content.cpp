/*
 * Splits calendar text into logical lines and each line into name, parameters and value, with
 * lookups and clean-up for the pieces. unfolded_lines has to run first, because read_property sees
 * one line at a time and would take a folded remainder for a line of its own. Values come out of
 * read_property raw: quotes and backslash escapes remain until without_quotes and
 * unescape_ics_text are applied.
 */
#include "domains/calendar/ics_content.hpp"

#include <algorithm>

namespace mirevast::calendar {

namespace {

void collect_line(std::vector<std::string>& lines, std::string_view line) {
  if (line.empty()) {
    return;
  }
  // Only one blank belongs to the fold: "SUMMARY:Team" followed by "  lunch" gives "SUMMARY:Team
  // lunch". With no line before it, an indented line is kept as it is.
  if ((line.front() == ' ' || line.front() == '\t') && !lines.empty()) {
    lines.back().append(line.substr(1));
    return;
  }
  lines.emplace_back(line);
}

// The first of the characters outside a double-quoted stretch: a parameter value such as
// TZID="(UTC+01:00) Amsterdam, Berlin" holds a colon and commas that end nothing.
std::size_t find_unquoted(std::string_view text, std::string_view characters) {
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && characters.find(text[i]) != std::string_view::npos) {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

// The sizes are compared first because std::equal reads as many characters of b as a has. Only A
// to Z are folded; other bytes must match exactly.
bool same_ascii_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::vector<std::string> unfolded_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A start equal to the size is still valid for substr and yields an empty line, which
  // collect_line drops; the next start lies past the end and stops the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r' && end < text.size()) {
      line.remove_suffix(1);
    }
    collect_line(lines, line);
    start = end + 1;
  }
  return lines;
}

// DTSTART;TZID="A:B":20240501T090000 gives the name DTSTART, the parameter TZID with its quotes,
// and the value after the second colon. A parameter without "=" is left out.
std::optional<IcsProperty> read_property(std::string_view line) {
  const std::size_t colon = find_unquoted(line, ":");
  if (colon == std::string_view::npos) {
    return std::nullopt;
  }
  IcsProperty property;
  property.value = line.substr(colon + 1);
  std::string_view head = line.substr(0, colon);
  std::size_t semicolon = find_unquoted(head, ";");
  property.name = head.substr(0, semicolon);
  while (semicolon != std::string_view::npos) {
    head.remove_prefix(semicolon + 1);
    semicolon = find_unquoted(head, ";");
    const std::string_view piece = head.substr(0, semicolon);
    if (const std::size_t equals = piece.find('='); equals != std::string_view::npos) {
      property.params.push_back({piece.substr(0, equals), piece.substr(equals + 1)});
    }
  }
  return property;
}

// The pointer refers into the given list and holds only while that list is unchanged; null means
// no such name.
const IcsProperty* first_named(const IcsProperties& properties, std::string_view name) {
  const auto found = std::ranges::find_if(
      properties, [&](const IcsProperty& p) { return same_ascii_letters(p.name, name); });
  return found == properties.end() ? nullptr : &*found;
}

std::optional<std::string_view> first_param(const IcsProperty& property, std::string_view key) {
  for (const IcsParam& param : property.params) {
    if (same_ascii_letters(param.key, key)) {
      return param.value;
    }
  }
  return std::nullopt;
}

std::string_view without_quotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == '"') {
    text.remove_suffix(1);
  }
  return text;
}

std::string unescape_ics_text(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // A backslash at the very end has nothing to escape and is kept.
    if (c != '\\' || i + 1 == value.size()) {
      out += c;
      continue;
    }
    const char next = value[i + 1];
    if (next == 'n' || next == 'N') {
      out += '\n';
      ++i;
    } else if (next == ',' || next == ';' || next == '\\') {
      // Stepping over both characters keeps an escaped backslash from starting another escape: two
      // backslashes and an n become one backslash and an n, not a line break.
      out += next;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace mirevast::calendar

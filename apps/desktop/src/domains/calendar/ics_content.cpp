#include "domains/calendar/ics_content.hpp"

#include <algorithm>

#include "base/unicode_space.hpp"

namespace mirevast::calendar {

namespace {

bool starts_with_ascii_letters(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && same_ascii_letters(text.substr(0, prefix.size()), prefix);
}

void collect_line(std::vector<std::string>& lines, std::string_view line) {
  if (line.empty()) {
    return;
  }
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

void add_property(IcsProperties& properties, std::string_view line) {
  const std::size_t colon = find_unquoted(line, ":");
  if (colon == std::string_view::npos) {
    return;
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
  properties.push_back(std::move(property));
}

bool is_line(std::string_view line, std::string_view text) {
  return same_ascii_letters(line, text);
}

bool is_zone_part_line(std::string_view line, std::string_view verb) {
  return is_line(line, std::string(verb) + ":STANDARD") ||
         is_line(line, std::string(verb) + ":DAYLIGHT");
}

bool all_digits(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

unsigned number_at(std::string_view text, std::size_t from, std::size_t count) {
  unsigned value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

std::optional<IcsTime> read_date(std::string_view value) {
  if (value.size() != 8 || !all_digits(value)) {
    return std::nullopt;
  }
  IcsTime time;
  time.local = {static_cast<int>(number_at(value, 0, 4)), number_at(value, 4, 2),
                number_at(value, 6, 2)};
  time.date_only = true;
  if (!base::is_valid_local_time(time.local)) {
    return std::nullopt;
  }
  return time;
}

std::optional<IcsTime> read_date_time(const IcsProperty& property, std::string_view value) {
  const bool shaped = value.size() >= 15 && value[8] == 'T' && all_digits(value.substr(0, 8)) &&
                      all_digits(value.substr(9, 6));
  if (!shaped) {
    return std::nullopt;
  }
  IcsTime time;
  time.local = {static_cast<int>(number_at(value, 0, 4)),
                number_at(value, 4, 2),
                number_at(value, 6, 2),
                number_at(value, 9, 2),
                number_at(value, 11, 2),
                number_at(value, 13, 2)};
  if (!base::is_valid_local_time(time.local)) {
    return std::nullopt;
  }
  time.utc = value.back() == 'Z';
  time.tzid = first_param(property, "TZID");
  return time;
}

}  // namespace

bool same_ascii_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::vector<std::string> unfolded_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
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

IcsComponents read_components(const std::vector<std::string>& lines) {
  IcsComponents found;
  std::optional<IcsProperties> event;
  int nested = 0;
  std::optional<ZoneText> zone;
  std::optional<IcsProperties> part;
  for (const std::string& line : lines) {
    if (is_line(line, "BEGIN:VEVENT")) {
      event.emplace();
      nested = 0;
    } else if (event) {
      if (is_line(line, "END:VEVENT")) {
        found.events.push_back(std::move(*event));
        event.reset();
      } else if (starts_with_ascii_letters(line, "BEGIN:")) {
        ++nested;
      } else if (starts_with_ascii_letters(line, "END:")) {
        nested = std::max(0, nested - 1);
      } else if (nested == 0) {
        add_property(*event, line);
      }
    } else if (zone) {
      if (is_line(line, "END:VTIMEZONE")) {
        found.zones.push_back(std::move(*zone));
        zone.reset();
        part.reset();
      } else if (is_zone_part_line(line, "BEGIN")) {
        part.emplace();
      } else if (part && is_zone_part_line(line, "END")) {
        zone->parts.push_back(std::move(*part));
        part.reset();
      } else {
        add_property(part ? *part : zone->properties, line);
      }
    } else if (is_line(line, "BEGIN:VTIMEZONE")) {
      zone.emplace();
    }
  }
  return found;
}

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

std::optional<IcsTime> read_time_value(const IcsProperty& property, std::string_view value) {
  value = base::trim_white_space(value);
  if (const auto kind = first_param(property, "VALUE"); kind && same_ascii_letters(*kind, "DATE")) {
    return read_date(value);
  }
  if (value.size() == 8) {
    return read_date(value);
  }
  return read_date_time(property, value);
}

std::optional<std::int64_t> read_utc_offset(std::string_view value) {
  value = base::trim_white_space(value);
  if ((value.size() != 5 && value.size() != 7) || (value[0] != '+' && value[0] != '-') ||
      !all_digits(value.substr(1))) {
    return std::nullopt;
  }
  const std::int64_t seconds = number_at(value, 1, 2) * 3600 + number_at(value, 3, 2) * 60 +
                               (value.size() == 7 ? number_at(value, 5, 2) : 0);
  return value[0] == '-' ? -seconds : seconds;
}

std::string unescape_ics_text(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c != '\\' || i + 1 == value.size()) {
      out += c;
      continue;
    }
    const char next = value[i + 1];
    if (next == 'n' || next == 'N') {
      out += '\n';
      ++i;
    } else if (next == ',' || next == ';' || next == '\\') {
      out += next;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace mirevast::calendar

#pragma once
// The content lines of an iCalendar document (RFC 5545): the text unfolded into lines, a line
// read as a property with its parameters, and the escapes of a text value. Properties are views
// into the unfolded lines, which the caller keeps for as long as it reads them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::calendar {

struct IcsParam {
  std::string_view key;
  std::string_view value;
};

// One content line of an open component.
struct IcsProperty {
  std::string_view name;
  std::vector<IcsParam> params;
  std::string_view value;
};

using IcsProperties = std::vector<IcsProperty>;

bool same_ascii_letters(std::string_view a, std::string_view b);

// CR LF and bare LF end lines; empty lines vanish without breaking a fold.
std::vector<std::string> unfolded_lines(std::string_view text);

// None for a line without a colon outside quotes.
std::optional<IcsProperty> read_property(std::string_view line);

// The first property of that name (ASCII case ignored), or nullptr.
const IcsProperty* first_named(const IcsProperties& properties, std::string_view name);

std::optional<std::string_view> first_param(const IcsProperty& property, std::string_view key);

std::string_view without_quotes(std::string_view text);

// Backslash escapes of a text value: \n and \N a line feed, \, \; \\ the character.
std::string unescape_ics_text(std::string_view value);

}  // namespace mirevast::calendar

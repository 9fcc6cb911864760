#pragma once
// Reading the members of a settings record from JSON, with the JSON reader's complaints as the
// front end expects them ("missing field `enabled`", "invalid type: string \"true\", expected a
// boolean", "unknown variant `Sound`, expected one of `none`, `sound`, `voice`, `both`"). A
// complaint shows at most the first 120 characters of a text it refused, then "…".

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json_fwd.hpp"

namespace mirevast::base {

template <typename T>
using JsonRead = std::expected<T, std::string>;

JsonRead<bool> read_json_bool(const Json& value);
// A string only; null is refused.
JsonRead<std::string> read_json_text(const Json& value);
// A string, or null for none.
JsonRead<std::optional<std::string>> read_json_optional_text(const Json& value);
// Any JSON number, held as the nearest float; no range is checked.
JsonRead<float> read_json_float(const Json& value);
// Any JSON number, as a double.
JsonRead<double> read_json_double(const Json& value);
// A whole number within the 64-bit range; a fraction is refused.
JsonRead<std::int64_t> read_json_int64(const Json& value);
// The position of the wire name in `names`, compared exactly.
JsonRead<std::size_t> read_json_variant(const Json& value, std::span<const std::string_view> names);

// How the reader names what it found and what it wanted:
// "invalid type: integer `5`, expected a string".
std::string invalid_type_description(const Json& found, std::string_view expected);
// A value of the right type that is not acceptable:
// "invalid value: string \"\", expected a non-empty string".
std::string invalid_value_description(const Json& found, std::string_view expected);
// A record names itself in shape errors as "struct <TypeName>".
std::string struct_expectation(std::string_view type_name);

std::string missing_field(std::string_view name);
std::string too_few_elements(std::size_t found, std::string_view type_name, std::size_t expected);
std::string too_many_elements(std::size_t found);
// "invalid type: integer `5`, expected struct VoiceSettings"
std::string not_a_record(const Json& value, std::string_view type_name);

}  // namespace mirevast::base

/*
 * Checks a parsed JSON value against the kind a record member wants and hands back either the C++
 * value or a sentence saying what was found and what was expected. The readers test the type
 * before they call the library's get, so a mismatch comes back as the error side of the result and
 * not as an exception. The sentences are built in two layers: describe_found words the refused
 * value, and the invalid type and invalid value builders set it beside the expectation.
 */
#include "base/record_json.hpp"

#include "base/json.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"

#include <fmt/format.h>

namespace mirevast::base {

namespace {

// A complaint shows this much of the value it refused, so a huge argument does not come back
// whole.
constexpr std::size_t kLongestEchoedValue = 120;
constexpr std::string_view kCutMark = "\xE2\x80\xA6";  // …

// The value's first characters, marked when there were more.
std::string echoed(std::string_view text) {
  const std::string_view shown = utf8_prefix(text, kLongestEchoedValue);
  // Both sizes are in bytes; a shorter prefix means something was cut, so a text that fits comes
  // back without the mark.
  return shown.size() < text.size() ? fmt::format("{}{}", shown, kCutMark) : std::string(shown);
}

std::string describe_found(const Json& found) {
  switch (found.type()) {
    case Json::value_t::string:
      // Dumping the text as JSON adds the quotes and escapes, so a"b is shown as "a\"b". The cut
      // comes before the escaping, so it cannot split an escape sequence.
      return fmt::format("string {}", Json(echoed(found.get_ref<const std::string&>())).dump());
    case Json::value_t::boolean:
      return fmt::format("boolean `{}`", found.get<bool>());
    // The library keeps signed and unsigned whole numbers as separate kinds; a complaint calls
    // both an integer.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return fmt::format("integer `{}`", found.dump());
    case Json::value_t::number_float:
      return fmt::format("floating point `{}`", found.dump());
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    case Json::value_t::null:
      return "null";
    default:
      return "value";
  }
}

// How the reader lists the names it would have taken.
std::string expected_variants(std::span<const std::string_view> names) {
  if (names.size() == 1) {
    return fmt::format("`{}`", names.front());
  }
  if (names.size() == 2) {
    return fmt::format("`{}` or `{}`", names[0], names[1]);
  }
  // Reached with three names or more, giving "one of `a`, `b`, `c`", and with an empty list, which
  // leaves a bare "one of ".
  std::string listed;
  for (std::string_view name : names) {
    listed += fmt::format("{}`{}`", listed.empty() ? "" : ", ", name);
  }
  return "one of " + listed;
}

}  // namespace

JsonRead<bool> read_json_bool(const Json& value) {
  if (!value.is_boolean()) {
    return std::unexpected(invalid_type_description(value, "a boolean"));
  }
  return value.get<bool>();
}

JsonRead<std::string> read_json_text(const Json& value) {
  if (!value.is_string()) {
    return std::unexpected(invalid_type_description(value, "a string"));
  }
  return value.get<std::string>();
}

JsonRead<std::optional<std::string>> read_json_optional_text(const Json& value) {
  // Null has to be taken here, because the text reader refuses it.
  if (value.is_null()) {
    return std::optional<std::string>{};
  }
  MIREVAST_TRY(auto text, read_json_text(value));
  return std::optional<std::string>{std::move(text)};
}

JsonRead<float> read_json_float(const Json& value) {
  if (!value.is_number()) {
    return std::unexpected(invalid_type_description(value, "f32"));
  }
  return static_cast<float>(value.get<double>());
}

JsonRead<double> read_json_double(const Json& value) {
  if (!value.is_number()) {
    return std::unexpected(invalid_type_description(value, "f64"));
  }
  return value.get<double>();
}

JsonRead<std::int64_t> read_json_int64(const Json& value) {
  // Unsigned values go first because is_number_integer holds for them too. In the other order
  // 9223372036854775808 would reach the signed get and come out negative.
  if (value.is_number_unsigned()) {
    const auto whole = value.get<std::uint64_t>();
    // 9223372036854775807 still passes. One more is an integer of the right type but out of range,
    // hence "invalid value" and not "invalid type".
    if (whole > static_cast<std::uint64_t>(INT64_MAX)) {
      return std::unexpected(invalid_value_description(value, "i64"));
    }
    return static_cast<std::int64_t>(whole);
  }
  if (!value.is_number_integer()) {
    return std::unexpected(invalid_type_description(value, "i64"));
  }
  return value.get<std::int64_t>();
}

JsonRead<std::size_t> read_json_variant(const Json& value,
                                        std::span<const std::string_view> names) {
  if (!value.is_string()) {
    return std::unexpected(invalid_type_description(value, "string or map"));
  }
  const auto& text = value.get_ref<const std::string&>();
  // The index refers to the caller's list, so the order of that list carries meaning; with
  // duplicate names the first one wins.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == text) {
      return i;
    }
  }
  return std::unexpected(
      fmt::format("unknown variant `{}`, expected {}", echoed(text), expected_variants(names)));
}

std::string invalid_type_description(const Json& found, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", describe_found(found), expected);
}

std::string invalid_value_description(const Json& found, std::string_view expected) {
  return fmt::format("invalid value: {}, expected {}", describe_found(found), expected);
}

std::string struct_expectation(std::string_view type_name) {
  return "struct " + std::string(type_name);
}

std::string missing_field(std::string_view name) {
  return fmt::format("missing field `{}`", name);
}

// With 2, "VoiceSettings" and 5 this gives "invalid length 2, expected struct VoiceSettings with 5
// elements".
std::string too_few_elements(std::size_t found, std::string_view type_name, std::size_t expected) {
  return fmt::format("invalid length {}, expected {} with {} elements", found,
                     struct_expectation(type_name), expected);
}

std::string too_many_elements(std::size_t found) {
  return fmt::format("invalid length {}, expected fewer elements in array", found);
}

std::string not_a_record(const Json& value, std::string_view type_name) {
  return invalid_type_description(value, struct_expectation(type_name));
}

}  // namespace mirevast::base

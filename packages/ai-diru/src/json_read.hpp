#pragma once
// Strict reading of the providers' JSON records: one document per text, no member twice, nesting
// bounded as for all outside input, and typed members checked by hand so that every refusal has
// a plain description.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::ai {

// One JSON document (blanks around it allowed); an object holding a member twice is refused.
std::expected<Json, std::string> parse_provider_json(std::string_view text);

// The member, or nullptr when value is no object or lacks it.
const Json* find_member(const Json& value, std::string_view name);

std::string missing_member(std::string_view name);
std::string wrong_type(std::string_view name, std::string_view expected);

// A whole number from 0 to 4294967295, nothing else (no sign, fraction or exponent).
std::expected<std::uint32_t, std::string> as_u32(const Json& value, std::string_view name);

// A required member of type string.
std::expected<const std::string*, std::string> required_string(const Json& object,
                                                               std::string_view name);

// A required member that is an object.
std::expected<const Json*, std::string> required_object(const Json& object, std::string_view name);

// A required member holding a u32.
std::expected<std::uint32_t, std::string> required_u32(const Json& object, std::string_view name);

}  // namespace mirevast::ai

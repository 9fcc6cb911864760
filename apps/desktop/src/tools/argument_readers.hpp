#pragma once
// How an operation reads its call's arguments: defensively, by the exact key of its schema, so
// that a wrong type reads as absent. A number in quotes is no number, and a number where text
// is expected counts as absent, except for ids.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::tools {

// The string as passed, untrimmed; empty when absent or not a string.
std::string argument_text(const Json& arguments, std::string_view name);

// Present only for a string that is not blank; the untrimmed text.
std::optional<std::string> optional_argument_text(const Json& arguments, std::string_view name);

// An id: a string trimmed, a number as its decimal text; empty for anything else.
std::string argument_id_text(const Json& arguments, std::string_view name);

// A whole number within the signed 64-bit range; 0 for anything else.
std::int64_t argument_integer(const Json& arguments, std::string_view name);
std::optional<std::int64_t> optional_argument_integer(const Json& arguments, std::string_view name);

// Any number, whole or not.
std::optional<double> argument_number(const Json& arguments, std::string_view name);

}  // namespace mirevast::tools

#pragma once
// Values in the query of a REST request. Every value is percent-encoded, so nothing a value holds
// can add a filter or change one ("a&or=(…)" stays one value), and ids are taken only in their
// own form before they go into a filter.

#include <expected>
#include <string>
#include <string_view>

#include "cloud/cloud_error.hpp"

namespace mirevast::cloud {

// Every byte of the UTF-8 text outside A–Z, a–z, 0–9 and "-", ".", "_", "~" as "%" and two
// upper-case hexadecimal digits.
std::string percent_encode(std::string_view value);

// "<column>=eq.<encoded value>".
std::string eq_filter(std::string_view column, std::string_view value);

// The id when it is a UUID (organisations, users, most rows), else `invalid_value`.
std::expected<std::string, CloudError> checked_uuid(std::string_view id);
// The id when it is a decimal integer without sign (rows with numeric keys), else `invalid_value`.
std::expected<std::string, CloudError> checked_integer_id(std::string_view id);

}  // namespace mirevast::cloud

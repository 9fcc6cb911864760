#include "cloud/rest_query.hpp"

#include <algorithm>

#include "base/uuid.hpp"

namespace mirevast::cloud {

namespace {

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

CloudError refused_id(std::string_view id) {
  return CloudError{CloudError::Kind::invalid_value, percent_encode(id.substr(0, 64))};
}

}  // namespace

std::string percent_encode(std::string_view value) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char raw : value) {
    const auto c = static_cast<unsigned char>(raw);
    if (is_unreserved(c)) {
      out += raw;
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 0x0F];
    }
  }
  return out;
}

std::string eq_filter(std::string_view column, std::string_view value) {
  return std::string(column) + "=eq." + percent_encode(value);
}

std::expected<std::string, CloudError> checked_uuid(std::string_view id) {
  if (!base::is_uuid(id)) {
    return std::unexpected(refused_id(id));
  }
  return std::string(id);
}

std::expected<std::string, CloudError> checked_integer_id(std::string_view id) {
  if (id.empty() || id.size() > 19 ||
      !std::ranges::all_of(id, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::unexpected(refused_id(id));
  }
  return std::string(id);
}

}  // namespace mirevast::cloud

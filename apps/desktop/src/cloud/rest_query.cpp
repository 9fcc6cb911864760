#include "cloud/rest_query.hpp"

#include <algorithm>

#include "base/percent_encode.hpp"
#include "base/uuid.hpp"

namespace mirevast::cloud {

namespace {

CloudError refused_id(std::string_view id) {
  return CloudError{CloudError::Kind::invalid_value, percent_encode(id.substr(0, 64))};
}

}  // namespace

std::string percent_encode(std::string_view value) {
  return base::percent_encode_component(value);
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

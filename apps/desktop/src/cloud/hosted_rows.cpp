#include "cloud/hosted_rows.hpp"

namespace mirevast::cloud {

std::expected<Json, std::string> read_answer_json(std::string_view body) {
  auto value = base::parse_json(body, {.refuse_duplicate_members = true});
  if (!value) {
    return std::unexpected(describe(value.error()));
  }
  return std::move(*value);
}

bool is_error_status(int status) {
  return status >= 400;
}

}  // namespace mirevast::cloud

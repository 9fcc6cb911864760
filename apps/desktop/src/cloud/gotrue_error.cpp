#include "cloud/gotrue_error.hpp"

#include "cloud/hosted_rows.hpp"

namespace mirevast::cloud {

namespace {

constexpr const char* kMessageKeys[] = {"message", "msg", "error", "error_description"};

// Absent for a missing or null member; an unreadable body for any other non-text value.
std::optional<std::optional<std::string>> optional_text_member(const Json& body, const char* name) {
  const auto found = body.find(name);
  if (found == body.end() || found->is_null()) {
    return std::optional<std::string>();
  }
  if (!found->is_string()) {
    return std::nullopt;
  }
  return std::optional<std::string>(found->get<std::string>());
}

}  // namespace

GoTrueError parse_gotrue_error(std::string_view body) {
  const auto parsed = read_answer_json(body);
  if (!parsed || !parsed->is_object()) {
    return {};
  }
  GoTrueError error;
  const auto code = optional_text_member(*parsed, "error_code");
  if (!code) {
    return {};
  }
  error.error_code = *code;
  for (const char* key : kMessageKeys) {
    const auto message = optional_text_member(*parsed, key);
    if (!message || (*message && error.message)) {
      return {};
    }
    if (*message) {
      error.message = *message;
    }
  }
  return error;
}

}  // namespace mirevast::cloud

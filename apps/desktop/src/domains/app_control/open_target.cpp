#include "domains/app_control/open_target.hpp"

#include <string>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "domains/app_control/credential_path.hpp"

namespace mirevast::app_control {

namespace {

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_scheme_char(char c) {
  return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '.' || c == '-';
}

// "name:" at the start, as a link of any scheme begins.
bool begins_with_scheme(std::string_view text) {
  if (text.empty() || !is_ascii_letter(text.front())) {
    return false;
  }
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == ':') {
      return true;
    }
    if (!is_scheme_char(text[i])) {
      return false;
    }
  }
  return false;
}

ActionError switch_refusal(std::string_view target) {
  return action_error(ActionError::Kind::program_switch, std::string(target));
}

}  // namespace

bool is_web_address(std::string_view trimmed) {
  const std::string lowered = base::ascii_lower(trimmed.substr(0, 8));
  return lowered.starts_with("http://") || lowered.starts_with("https://");
}

std::optional<ActionError> classify_open_target(std::string_view target) {
  const std::string_view trimmed = base::trim_white_space(target);
  if (trimmed.empty()) {
    return switch_refusal(target);
  }
  if (is_web_address(trimmed)) {
    if (trimmed.find(" -") != std::string_view::npos ||
        trimmed.find(" /") != std::string_view::npos) {
      return switch_refusal(target);
    }
    return std::nullopt;
  }
  if (trimmed.front() == '-' || begins_with_scheme(trimmed)) {
    return switch_refusal(target);
  }
  if (is_credential_path_to_open(trimmed)) {
    return action_error(ActionError::Kind::credential_area, std::string(target));
  }
  return std::nullopt;
}

}  // namespace mirevast::app_control

#pragma once
// The error body of the authentication service's sign-up and recovery routes, as far as the
// client reads it: a machine-readable "error_code" and a message from whichever of "message",
// "msg", "error" and "error_description" the body holds. Reading never fails; a body that is
// not one plain object with at most one message member yields neither.

#include <optional>
#include <string>
#include <string_view>

namespace mirevast::cloud {

struct GoTrueError {
  std::optional<std::string> error_code;
  std::optional<std::string> message;

  bool operator==(const GoTrueError&) const = default;
};

// A member that is null counts as absent; a member of another type than text, two message
// members, or a member given twice make the whole body unreadable.
GoTrueError parse_gotrue_error(std::string_view body);

}  // namespace mirevast::cloud

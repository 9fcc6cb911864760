#pragma once
// Reading JSON that comes from outside (the page, a script, a hosted backend): nesting is
// bounded, so no input can exhaust the stack while it is read, written or destroyed, and a
// member given twice in one object can be refused (the standard library's reader keeps the
// last one silently).

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::base {

// Every command's arguments and every hosted row fit in far fewer levels.
inline constexpr std::size_t kMaxJsonDepth = 64;

struct JsonParseError {
  enum class Kind {
    syntax,            // not JSON
    too_deep,          // more than the allowed levels of arrays and objects
    duplicate_member,  // detail: the member's name
  };
  Kind kind;
  std::string detail;  // English: where the reader stopped, or the repeated name
};

struct JsonReadRules {
  std::size_t max_depth = kMaxJsonDepth;
  bool refuse_duplicate_members = false;
};

std::expected<Json, JsonParseError> parse_json(std::string_view text, JsonReadRules rules = {});

std::string describe(const JsonParseError& error);

}  // namespace mirevast::base

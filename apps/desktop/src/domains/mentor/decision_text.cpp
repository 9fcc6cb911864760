/*
 * Turns a decision's reasons and closing note into values ready to store, leaving the caller no
 * error to handle.
 */
#include "domains/mentor/decision_text.hpp"

#include "base/json.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::mentor {

std::string because_text(const std::vector<std::string>& because) {
  try {
    return Json(because).dump();
  } catch (const Json::exception&) {
    return "[]";
  }
}

std::optional<std::string> outcome_note(const std::optional<std::string>& note) {
  if (!note) {
    return std::nullopt;
  }
  const std::string_view trimmed = base::trim_white_space(*note);
  if (trimmed.empty()) {
    return std::nullopt;
  }
  // The trimmed view points into the caller's note, so the result is a copy.
  return std::string(trimmed);
}

}  // namespace mirevast::mentor

#include "shell/command_arguments.hpp"

#include <fmt/format.h>

namespace mirevast::shell {

std::expected<Json, std::string> read_command_arguments(std::string_view text) {
  // A member given twice would otherwise silently take its last value, so what a caller sees
  // in its own text may not be what the command gets.
  auto args = base::parse_json(text, {.refuse_duplicate_members = true});
  if (!args && args.error().kind == base::JsonParseError::Kind::too_deep) {
    return std::unexpected(too_deep_text());
  }
  if (!args && args.error().kind == base::JsonParseError::Kind::duplicate_member) {
    return std::unexpected(fmt::format("„{}“ ist doppelt angegeben.", args.error().detail));
  }
  if (!args || !args->is_object()) {
    return std::unexpected("Die Argumente müssen ein JSON-Objekt sein.");
  }
  return std::move(*args);
}

std::string too_deep_text() {
  return fmt::format("Die Argumente sind zu tief verschachtelt (höchstens {} Ebenen).",
                     base::kMaxJsonDepth);
}

}  // namespace mirevast::shell

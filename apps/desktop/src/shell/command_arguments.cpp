#include "shell/command_arguments.hpp"

#include <fmt/format.h>

namespace mirevast::shell {

std::expected<Json, std::string> read_command_arguments(std::string_view text) {
  auto args = base::parse_json(text);
  if (!args && args.error().kind == base::JsonParseError::Kind::too_deep) {
    return std::unexpected(too_deep_text());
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

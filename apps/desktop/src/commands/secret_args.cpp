#include "commands/secret_args.hpp"

namespace mirevast::commands {

Arg<platform::SecretText> take_secret_text(Call& call, std::string_view key) {
  if (call.args.is_object()) {
    auto it = call.args.find(key);
    if (it != call.args.end() && it->is_string()) {
      return platform::SecretText::take(it->get_ref<std::string&>());
    }
  }
  // Not a text: required_text words the refusal (and copies nothing secret).
  return std::unexpected(required_text(call, key).error());
}

}  // namespace mirevast::commands

/*
 * Takes secret texts out of a call's arguments in place and leaves the wording of refusals to the
 * plain text reader.
 */
#include "commands/secret_args.hpp"

#include "base/try.hpp"

namespace mirevast::commands {

Arg<platform::SecretText> take_secret_text(Call& call, std::string_view key) {
  if (call.args.is_object()) {
    auto it = call.args.find(key);
    if (it != call.args.end() && it->is_string()) {
      // Passes a reference to the stored string, so it is the argument's own text that gets
      // emptied, not a copy.
      return platform::SecretText::take(it->get_ref<std::string&>());
    }
  }
  // Not a text: required_text words the refusal (and copies nothing secret).
  return std::unexpected(required_text(call, key).error());
}

Arg<std::optional<platform::SecretText>> take_optional_secret_text(Call& call,
                                                                   std::string_view key) {
  const auto it = call.args.is_object() ? call.args.find(key) : call.args.end();
  // Null has to be caught here, since take_secret_text would refuse it as not a text.
  if (it == call.args.end() || it->is_null()) {
    return std::nullopt;
  }
  MIREVAST_TRY(auto secret, take_secret_text(call, key));
  return std::optional<platform::SecretText>(std::move(secret));
}

}  // namespace mirevast::commands

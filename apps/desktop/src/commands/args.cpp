#include "commands/args.hpp"

#include <fmt/format.h>

#include "base/record_json.hpp"

namespace mirevast::commands {

namespace {

const Json* find_value(const Arguments& arguments, std::string_view key) {
  if (!arguments.values.is_object()) {
    return nullptr;
  }
  auto it = arguments.values.find(key);
  if (it == arguments.values.end() || it->is_null()) {
    return nullptr;
  }
  return &*it;
}

Failure missing(const Arguments& arguments, std::string_view key) {
  return Failure::text(missing_key_refusal(arguments.command, key));
}

// Missing or null is absent; anything else goes through the record readers, whose complaint
// becomes the refusal.
template <typename Reader>
auto read_optional(const Arguments& arguments, std::string_view key, Reader reader)
    -> Arg<std::optional<typename std::invoke_result_t<Reader, const Json&>::value_type>> {
  using T = typename std::invoke_result_t<Reader, const Json&>::value_type;
  const Json* value = find_value(arguments, key);
  if (value == nullptr) {
    return std::optional<T>{};
  }
  auto read = reader(*value);
  if (!read) {
    return std::unexpected(
        Failure::text(invalid_value_refusal(arguments.command, key, read.error())));
  }
  return std::optional<T>{std::move(*read)};
}

template <typename T>
Arg<T> require_present(const Arguments& arguments, std::string_view key,
                       Arg<std::optional<T>> read) {
  if (!read) {
    return std::unexpected(read.error());
  }
  if (!*read) {
    return std::unexpected(missing(arguments, key));
  }
  return std::move(**read);
}

// Each element checked as it is copied; the first one that is no byte refuses the whole array.
base::JsonRead<std::string> read_json_bytes(const Json& value) {
  if (!value.is_array()) {
    return std::unexpected(base::invalid_type_description(value, "a sequence"));
  }
  std::string bytes;
  bytes.reserve(value.size());
  for (const Json& element : value) {
    if (!element.is_number_integer()) {
      return std::unexpected(base::invalid_type_description(element, "u8"));
    }
    const bool in_range = element.is_number_unsigned() ? element.get<std::uint64_t>() <= 255
                                                       : element.get<std::int64_t>() >= 0 &&
                                                             element.get<std::int64_t>() <= 255;
    if (!in_range) {
      return std::unexpected(base::invalid_value_description(element, "u8"));
    }
    bytes.push_back(static_cast<char>(element.get<std::uint8_t>()));
  }
  return bytes;
}

}  // namespace

std::string missing_key_refusal(std::string_view command, std::string_view key) {
  return fmt::format("invalid args `{}` for command `{}`: command {} missing required key {}", key,
                     command, command, key);
}

std::string invalid_value_refusal(std::string_view command, std::string_view key,
                                  std::string_view description) {
  return fmt::format("invalid args `{}` for command `{}`: {}", key, command, description);
}

Arg<std::optional<std::string>> optional_text(const Arguments& arguments, std::string_view key) {
  return read_optional(arguments, key, base::read_json_text);
}

Arg<std::optional<bool>> optional_bool(const Arguments& arguments, std::string_view key) {
  return read_optional(arguments, key, base::read_json_bool);
}

Arg<std::optional<std::int64_t>> optional_int(const Arguments& arguments, std::string_view key) {
  return read_optional(arguments, key, base::read_json_int64);
}

Arg<std::optional<double>> optional_number(const Arguments& arguments, std::string_view key) {
  return read_optional(arguments, key, base::read_json_double);
}

Arg<std::string> required_text(const Arguments& arguments, std::string_view key) {
  return require_present(arguments, key, optional_text(arguments, key));
}

Arg<bool> required_bool(const Arguments& arguments, std::string_view key) {
  return require_present(arguments, key, optional_bool(arguments, key));
}

Arg<std::int64_t> required_int(const Arguments& arguments, std::string_view key) {
  return require_present(arguments, key, optional_int(arguments, key));
}

Arg<double> required_number(const Arguments& arguments, std::string_view key) {
  return require_present(arguments, key, optional_number(arguments, key));
}

Arg<float> required_float(const Arguments& arguments, std::string_view key) {
  return require_present(arguments, key, read_optional(arguments, key, base::read_json_float));
}

Arg<Json> required_value(const Arguments& arguments, std::string_view key) {
  const Json* value = find_value(arguments, key);
  if (value == nullptr) {
    return std::unexpected(missing(arguments, key));
  }
  return *value;
}

Arg<std::string> required_bytes(const Arguments& arguments, std::string_view key) {
  return require_present(arguments, key, read_optional(arguments, key, read_json_bytes));
}

Arg<runtime::AppState*> require_state(const Call& call) {
  if (call.state == nullptr) {
    return std::unexpected(Failure::text(fmt::format(
        "command {} needs the application state `state`, which is not ready yet", call.name)));
  }
  return call.state;
}

Arg<std::shared_ptr<runtime::Channel>> required_channel(const Call& call) {
  const Json* value = find_value(call, "channel");
  if (value == nullptr) {
    return std::unexpected(missing(call, "channel"));
  }
  std::shared_ptr<runtime::Channel> channel = call.channels ? call.channels(*value) : nullptr;
  if (!channel) {
    return std::unexpected(Failure::text(invalid_value_refusal(
        call.name, "channel", base::invalid_type_description(*value, "a channel"))));
  }
  return channel;
}

}  // namespace mirevast::commands

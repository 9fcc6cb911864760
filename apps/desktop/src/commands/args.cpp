#include "commands/args.hpp"

#include <fmt/format.h>

namespace mirevast::commands {

namespace {

const Json* find_value(const Call& call, std::string_view key) {
  if (!call.args.is_object()) {
    return nullptr;
  }
  auto it = call.args.find(key);
  if (it == call.args.end() || it->is_null()) {
    return nullptr;
  }
  return &*it;
}

std::string describe_found(const Json& found) {
  switch (found.type()) {
    case Json::value_t::string:
      return fmt::format("string {}", found.dump());
    case Json::value_t::boolean:
      return fmt::format("boolean `{}`", found.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return fmt::format("integer `{}`", found.dump());
    case Json::value_t::number_float:
      return fmt::format("floating point `{}`", found.dump());
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    case Json::value_t::null:
      return "null";
    default:
      return "value";
  }
}

Failure type_refusal(const Call& call, std::string_view key, const Json& found,
                     std::string_view expected) {
  return Failure::text(
      invalid_value_refusal(call.name, key, invalid_type_description(found, expected)));
}

Failure missing(const Call& call, std::string_view key) {
  return Failure::text(missing_key_refusal(call.name, key));
}

template <typename T, typename Check, typename Get>
Arg<std::optional<T>> read_optional(const Call& call, std::string_view key,
                                    std::string_view expected, Check check, Get get) {
  const Json* value = find_value(call, key);
  if (value == nullptr) {
    return std::optional<T>{};
  }
  if (!check(*value)) {
    return std::unexpected(type_refusal(call, key, *value, expected));
  }
  return std::optional<T>{get(*value)};
}

template <typename T>
Arg<T> require_present(const Call& call, std::string_view key, Arg<std::optional<T>> read) {
  if (!read) {
    return std::unexpected(read.error());
  }
  if (!*read) {
    return std::unexpected(missing(call, key));
  }
  return std::move(**read);
}

bool is_signed_64(const Json& v) {
  if (v.is_number_integer() && !v.is_number_unsigned()) {
    return true;
  }
  return v.is_number_unsigned() && v.get<std::uint64_t>() <= INT64_MAX;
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

std::string invalid_type_description(const Json& found, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", describe_found(found), expected);
}

Arg<std::optional<std::string>> optional_text(const Call& call, std::string_view key) {
  return read_optional<std::string>(
      call, key, "a string", [](const auto& v) { return v.is_string(); },
      [](const auto& v) { return v.template get<std::string>(); });
}

Arg<std::optional<bool>> optional_bool(const Call& call, std::string_view key) {
  return read_optional<bool>(
      call, key, "a boolean", [](const auto& v) { return v.is_boolean(); },
      [](const auto& v) { return v.template get<bool>(); });
}

Arg<std::optional<std::int64_t>> optional_int(const Call& call, std::string_view key) {
  return read_optional<std::int64_t>(call, key, "i64", is_signed_64,
                                     [](const auto& v) { return v.template get<std::int64_t>(); });
}

Arg<std::string> required_text(const Call& call, std::string_view key) {
  return require_present(call, key, optional_text(call, key));
}

Arg<bool> required_bool(const Call& call, std::string_view key) {
  return require_present(call, key, optional_bool(call, key));
}

Arg<std::int64_t> required_int(const Call& call, std::string_view key) {
  return require_present(call, key, optional_int(call, key));
}

Arg<double> required_number(const Call& call, std::string_view key) {
  return require_present(call, key,
                         read_optional<double>(
                             call, key, "f64", [](const auto& v) { return v.is_number(); },
                             [](const auto& v) { return v.template get<double>(); }));
}

Arg<Json> required_value(const Call& call, std::string_view key) {
  const Json* value = find_value(call, key);
  if (value == nullptr) {
    return std::unexpected(missing(call, key));
  }
  return *value;
}

Arg<runtime::AppState*> require_state(const Call& call) {
  if (call.state == nullptr) {
    return std::unexpected(Failure::text(fmt::format(
        "command {} needs the application state `state`, which is not ready yet", call.name)));
  }
  return call.state;
}

Arg<std::shared_ptr<Channel>> required_channel(const Call& call) {
  const Json* value = find_value(call, "channel");
  if (value == nullptr) {
    return std::unexpected(missing(call, "channel"));
  }
  std::shared_ptr<Channel> channel = call.channels ? call.channels(*value) : nullptr;
  if (!channel) {
    return std::unexpected(type_refusal(call, "channel", *value, "a channel"));
  }
  return channel;
}

}  // namespace mirevast::commands

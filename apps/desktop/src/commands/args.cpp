#include "commands/args.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "base/try.hpp"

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

Failure refused(std::string_view key, ArgFault fault) {
  return Failure::text(argument_refusal(key, fault));
}

template <typename T>
using Read = std::expected<T, ArgFault>;

// Missing or null is absent; anything else goes through the reader, whose fault becomes the
// refusal.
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
    return std::unexpected(refused(key, read.error()));
  }
  return std::optional<T>{std::move(*read)};
}

template <typename T>
Arg<T> require_present(std::string_view key, Arg<std::optional<T>> read) {
  if (!read) {
    return std::unexpected(read.error());
  }
  if (!*read) {
    return std::unexpected(refused(key, ArgFault::missing));
  }
  return std::move(**read);
}

Read<std::string> read_text(const Json& value) {
  if (!value.is_string()) {
    return std::unexpected(ArgFault::not_text);
  }
  return value.get<std::string>();
}

Read<bool> read_bool(const Json& value) {
  if (!value.is_boolean()) {
    return std::unexpected(ArgFault::not_bool);
  }
  return value.get<bool>();
}

Read<std::int64_t> read_int(const Json& value) {
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
    return std::unexpected(ArgFault::out_of_range);
  }
  if (!value.is_number_integer()) {
    return std::unexpected(ArgFault::not_integer);
  }
  return value.get<std::int64_t>();
}

Read<double> read_double(const Json& value) {
  if (!value.is_number()) {
    return std::unexpected(ArgFault::not_number);
  }
  return value.get<double>();
}

Read<float> read_float(const Json& value) {
  MIREVAST_TRY(const double number, read_double(value));
  // Past the float's range the cast is undefined; such a number is taken as the infinity it
  // rounds to, which a command's own range check then refuses.
  if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    return number > 0 ? kInfinity : -kInfinity;
  }
  return static_cast<float>(number);
}

}  // namespace

std::string argument_refusal(std::string_view key, ArgFault fault) {
  switch (fault) {
    case ArgFault::missing:
      return fmt::format("„{}“ fehlt.", key);
    case ArgFault::not_text:
      return fmt::format("„{}“ muss ein Text sein.", key);
    case ArgFault::not_bool:
      return fmt::format("„{}“ muss wahr oder falsch sein.", key);
    case ArgFault::not_integer:
      return fmt::format("„{}“ muss eine ganze Zahl sein.", key);
    case ArgFault::not_number:
      return fmt::format("„{}“ muss eine Zahl sein.", key);
    case ArgFault::not_list:
      return fmt::format("„{}“ muss eine Liste sein.", key);
    case ArgFault::not_bytes:
      return fmt::format("„{}“ muss eine Folge von Bytes (ganze Zahlen von 0 bis 255) sein.", key);
    case ArgFault::not_channel:
      return fmt::format("„{}“ muss ein Kanal sein.", key);
    case ArgFault::out_of_range:
      return fmt::format("„{}“ liegt außerhalb des erlaubten Bereichs.", key);
    case ArgFault::unknown_choice:
      return fmt::format("„{}“ hat keinen der erlaubten Werte.", key);
    case ArgFault::empty:
      return fmt::format("„{}“ darf nicht leer sein.", key);
    case ArgFault::malformed:
      break;
  }
  return fmt::format("„{}“ hat nicht die erwartete Form.", key);
}

Arg<std::optional<std::string>> optional_text(const Arguments& arguments, std::string_view key) {
  return read_optional(arguments, key, read_text);
}

Arg<std::optional<bool>> optional_bool(const Arguments& arguments, std::string_view key) {
  return read_optional(arguments, key, read_bool);
}

Arg<std::optional<std::int64_t>> optional_int(const Arguments& arguments, std::string_view key) {
  return read_optional(arguments, key, read_int);
}

Arg<std::optional<double>> optional_number(const Arguments& arguments, std::string_view key) {
  return read_optional(arguments, key, read_double);
}

Arg<std::string> required_text(const Arguments& arguments, std::string_view key) {
  return require_present(key, optional_text(arguments, key));
}

Arg<bool> required_bool(const Arguments& arguments, std::string_view key) {
  return require_present(key, optional_bool(arguments, key));
}

Arg<std::int64_t> required_int(const Arguments& arguments, std::string_view key) {
  return require_present(key, optional_int(arguments, key));
}

Arg<double> required_number(const Arguments& arguments, std::string_view key) {
  return require_present(key, optional_number(arguments, key));
}

Arg<float> required_float(const Arguments& arguments, std::string_view key) {
  return require_present(key, read_optional(arguments, key, read_float));
}

Arg<Json> required_value(const Arguments& arguments, std::string_view key) {
  const Json* value = find_value(arguments, key);
  if (value == nullptr) {
    return std::unexpected(refused(key, ArgFault::missing));
  }
  return *value;
}

std::string file_too_large_text(std::size_t max_size) {
  const std::string digits = std::to_string(max_size);
  std::string grouped;  // in thousands, as German writes them
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) {
      grouped.push_back('.');
    }
    grouped.push_back(digits[i]);
  }
  return fmt::format("Die Datei ist zu groß. Es sind höchstens {} MB ({} Bytes) möglich.",
                     max_size / (1024 * 1024), grouped);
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
    return std::unexpected(refused("channel", ArgFault::missing));
  }
  std::shared_ptr<runtime::Channel> channel = call.channels ? call.channels(*value) : nullptr;
  if (!channel) {
    return std::unexpected(refused("channel", ArgFault::not_channel));
  }
  return channel;
}

}  // namespace mirevast::commands

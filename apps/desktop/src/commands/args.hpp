#pragma once
// Typed readers of a command's arguments, on the record forms' JSON readers, giving exactly the
// refusal texts the front end expects:
//   invalid args `<key>` for command `<name>`: command <name> missing required key <key>
//   invalid args `<key>` for command `<name>`: <what the JSON reader found wrong>

#include <cstdint>
#include <optional>
#include <string>

#include "commands/command.hpp"

namespace mirevast::commands {

template <typename T>
using Arg = std::expected<T, Failure>;

std::string missing_key_refusal(std::string_view command, std::string_view key);
std::string invalid_value_refusal(std::string_view command, std::string_view key,
                                  std::string_view description);

// Required arguments: missing or null refuses with the missing-key text.
Arg<std::string> required_text(const Arguments& arguments, std::string_view key);
Arg<bool> required_bool(const Arguments& arguments, std::string_view key);
Arg<std::int64_t> required_int(const Arguments& arguments, std::string_view key);
Arg<double> required_number(const Arguments& arguments, std::string_view key);
// Any number, as the nearest 32-bit float.
Arg<float> required_float(const Arguments& arguments, std::string_view key);
Arg<Json> required_value(const Arguments& arguments, std::string_view key);
// A byte buffer: an array whose every element is a whole number from 0 to 255.
Arg<std::string> required_bytes(const Arguments& arguments, std::string_view key);

// Optional arguments: missing or null is absent; another type refuses.
Arg<std::optional<std::string>> optional_text(const Arguments& arguments, std::string_view key);
Arg<std::optional<bool>> optional_bool(const Arguments& arguments, std::string_view key);
Arg<std::optional<std::int64_t>> optional_int(const Arguments& arguments, std::string_view key);
// Any JSON number, integer or real, as a double.
Arg<std::optional<double>> optional_number(const Arguments& arguments, std::string_view key);

// The application state; refused while start-up has not built it yet.
Arg<runtime::AppState*> require_state(const Call& call);

// The channel named by the argument "channel".
Arg<std::shared_ptr<runtime::Channel>> required_channel(const Call& call);

}  // namespace mirevast::commands

#pragma once
// Typed readers of a call's arguments. A refusal is one German sentence per kind of fault,
// naming the key ("„invoiceId“ muss eine ganze Zahl sein."); it never echoes the value, which
// may be a key or a password.

#include <cstdint>
#include <optional>
#include <string>

#include "commands/command.hpp"

namespace mirevast::commands {

template <typename T>
using Arg = std::expected<T, Failure>;

enum class ArgFault {
  missing,  // absent or null
  not_text,
  not_bool,
  not_integer,
  not_number,
  not_list,
  not_bytes,
  not_channel,
  out_of_range,
  unknown_choice,  // a text that names none of the allowed values
  empty,
  malformed,  // a record or list the reader refused
};

std::string argument_refusal(std::string_view key, ArgFault fault);

// Required arguments: missing or null refuses as missing.
Arg<std::string> required_text(const Arguments& arguments, std::string_view key);
Arg<bool> required_bool(const Arguments& arguments, std::string_view key);
Arg<std::int64_t> required_int(const Arguments& arguments, std::string_view key);
Arg<double> required_number(const Arguments& arguments, std::string_view key);
// Any number, as the nearest 32-bit float.
Arg<float> required_float(const Arguments& arguments, std::string_view key);
Arg<Json> required_value(const Arguments& arguments, std::string_view key);
// "Die Datei ist zu groß. Es sind höchstens 64 MB (67.108.864 Bytes) möglich."
std::string file_too_large_text(std::size_t max_size);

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

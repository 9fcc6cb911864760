/*
 * Reads single arguments out of a call's JSON, turning every mismatch into an empty result instead
 * of an error. Each reader finds its key through one shared lookup and checks the value's type
 * before using it. A caller therefore can't tell a missing argument from a mistyped one.
 */
#include "tools/argument_readers.hpp"

#include "base/canonical_json.hpp"
#include "base/record_json.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::tools {

namespace {

// Null stands for a missing key and for arguments that are no object. The pointer leads into
// `arguments`, so it must not outlive them.
const Json* argument(const Json& arguments, std::string_view name) {
  if (!arguments.is_object()) {
    return nullptr;
  }
  const auto found = arguments.find(std::string(name));
  return found == arguments.end() ? nullptr : &*found;
}

}  // namespace

std::string argument_text(const Json& arguments, std::string_view name) {
  const Json* value = argument(arguments, name);
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

std::optional<std::string> optional_argument_text(const Json& arguments, std::string_view name) {
  std::string text = argument_text(arguments, name);
  // Trimming only decides whether there is text: " Bo " comes back with its blanks.
  if (base::trim_white_space(text).empty()) {
    return std::nullopt;
  }
  return text;
}

std::string argument_id_text(const Json& arguments, std::string_view name) {
  const Json* value = argument(arguments, name);
  if (value == nullptr) {
    return {};
  }
  if (value->is_string()) {
    return std::string(base::trim_white_space(value->get_ref<const std::string&>()));
  }
  // The number 42 and the string " 42 " both read as "42".
  return value->is_number() ? base::canonical_json(*value) : std::string();
}

std::int64_t argument_integer(const Json& arguments, std::string_view name) {
  // A passed 0 and a missing value look the same here.
  return optional_argument_integer(arguments, name).value_or(0);
}

std::optional<std::int64_t> optional_argument_integer(const Json& arguments,
                                                      std::string_view name) {
  const Json* value = argument(arguments, name);
  if (value == nullptr) {
    return std::nullopt;
  }
  const auto number = base::read_json_int64(*value);
  return number ? std::optional(*number) : std::nullopt;
}

std::optional<double> argument_number(const Json& arguments, std::string_view name) {
  const Json* value = argument(arguments, name);
  if (value == nullptr || !value->is_number()) {
    return std::nullopt;
  }
  return value->get<double>();
}

}  // namespace mirevast::tools

/*
 * Reads provider JSON without exceptions for bad input: each failure comes back as a sentence
 * naming the member. The required_ functions look a member up with find_member, then test its
 * type. Strings and objects are returned as pointers into the caller's document, which must
 * outlive them.
 */
#include "json_read.hpp"

#include <fmt/core.h>

#include <limits>

#include "base/json_parse.hpp"
#include "base/try.hpp"

namespace mirevast::ai {

std::expected<Json, std::string> parse_provider_json(std::string_view text) {
  return base::map_error(base::parse_json(text, {.refuse_duplicate_members = true}),
                         [](const base::JsonParseError& error) { return base::describe(error); });
}

const Json* find_member(const Json& value, std::string_view name) {
  if (!value.is_object()) {
    return nullptr;
  }
  const auto found = value.find(name);
  // Points into value itself, so it is good only while value lives unchanged.
  return found == value.end() ? nullptr : &*found;
}

std::string missing_member(std::string_view name) {
  return fmt::format("missing member `{}`", name);
}

std::string wrong_type(std::string_view name, std::string_view expected) {
  return fmt::format("invalid type of `{}`: expected {}", name, expected);
}

std::expected<std::uint32_t, std::string> as_u32(const Json& value, std::string_view name) {
  // The type test comes first, so -1, 1.0 and "1" are refused before get is called. 4294967295
  // passes and 4294967296 does not.
  if (!value.is_number_unsigned() ||
      value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    return std::unexpected(wrong_type(name, "an integer from 0 to 4294967295"));
  }
  return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

std::expected<const std::string*, std::string> required_string(const Json& object,
                                                               std::string_view name) {
  const Json* member = find_member(object, name);
  // A value that is no object also ends up here and is reported as lacking the member. A member
  // set to null is present, so it fails the type test below instead.
  if (member == nullptr) {
    return std::unexpected(missing_member(name));
  }
  if (!member->is_string()) {
    return std::unexpected(wrong_type(name, "a string"));
  }
  return &member->get_ref<const std::string&>();
}

std::expected<const Json*, std::string> required_object(const Json& object, std::string_view name) {
  const Json* member = find_member(object, name);
  if (member == nullptr) {
    return std::unexpected(missing_member(name));
  }
  if (!member->is_object()) {
    return std::unexpected(wrong_type(name, "an object"));
  }
  return member;
}

std::expected<std::uint32_t, std::string> required_u32(const Json& object, std::string_view name) {
  const Json* member = find_member(object, name);
  if (member == nullptr) {
    return std::unexpected(missing_member(name));
  }
  return as_u32(*member, name);
}

}  // namespace mirevast::ai

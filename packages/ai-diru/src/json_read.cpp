#include "json_read.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace mirevast::ai {

namespace {

struct DuplicateMember {
  std::string name;
};

// The member names of the objects open at the moment, innermost last.
struct OpenObjects {
  std::vector<std::string> names;
  std::vector<std::size_t> starts;

  void on_key(const std::string& name) {
    const auto first = names.begin() + static_cast<std::ptrdiff_t>(starts.back());
    if (std::find(first, names.end(), name) != names.end()) {
      throw DuplicateMember{name};
    }
    names.push_back(name);
  }
};

}  // namespace

std::expected<Json, std::string> parse_json_document(std::string_view text) {
  OpenObjects open;
  const Json::parser_callback_t watch = [&open](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        open.starts.push_back(open.names.size());
        break;
      case Json::parse_event_t::key:
        open.on_key(parsed.get_ref<const std::string&>());
        break;
      case Json::parse_event_t::object_end:
        open.names.resize(open.starts.back());
        open.starts.pop_back();
        break;
      default:
        break;
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), watch);
  } catch (const Json::exception& error) {
    return std::unexpected(std::string(error.what()));
  } catch (const DuplicateMember& duplicate) {
    return std::unexpected(fmt::format("duplicate member `{}`", duplicate.name));
  }
}

const Json* find_member(const Json& value, std::string_view name) {
  if (!value.is_object()) {
    return nullptr;
  }
  const auto found = value.find(name);
  return found == value.end() ? nullptr : &*found;
}

std::string missing_member(std::string_view name) {
  return fmt::format("missing member `{}`", name);
}

std::string wrong_type(std::string_view name, std::string_view expected) {
  return fmt::format("invalid type of `{}`: expected {}", name, expected);
}

std::expected<std::uint32_t, std::string> as_u32(const Json& value, std::string_view name) {
  if (!value.is_number_unsigned() ||
      value.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    return std::unexpected(wrong_type(name, "an integer from 0 to 4294967295"));
  }
  return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

std::expected<const std::string*, std::string> required_string(const Json& object,
                                                               std::string_view name) {
  const Json* member = find_member(object, name);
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

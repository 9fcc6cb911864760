#include "domains/news/calendar_reply.hpp"

#include <array>

#include "base/json_parse.hpp"

namespace mirevast::news {

namespace {

constexpr std::array<std::string_view, 7> kEventKeys = {"event",    "country", "impact", "actual",
                                                        "estimate", "prev",    "time"};

// A required text: a JSON string, never null.
bool read_text(const Json& value, std::string& out) {
  if (!value.is_string()) {
    return false;
  }
  out = value.get<std::string>();
  return true;
}

// An optional member: absent (nullptr) or null is none.
bool read_optional_text(const Json* value, std::optional<std::string>& out) {
  if (value == nullptr || value->is_null()) {
    return true;
  }
  if (!value->is_string()) {
    return false;
  }
  out = value->get<std::string>();
  return true;
}

// Integers are taken as floats; a number written as a string is not a number.
bool read_optional_number(const Json* value, std::optional<double>& out) {
  if (value == nullptr || value->is_null()) {
    return true;
  }
  if (!value->is_number()) {
    return false;
  }
  out = value->get<double>();
  return true;
}

// The seven members by key (object form) or by position (array form); nullptr where absent.
std::optional<std::array<const Json*, 7>> event_members(const Json& value) {
  std::array<const Json*, 7> members{};
  if (value.is_array()) {
    if (value.size() != kEventKeys.size()) {
      return std::nullopt;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
      members[i] = &value[i];
    }
    return members;
  }
  if (!value.is_object()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < members.size(); ++i) {
    const auto found = value.find(kEventKeys[i]);
    members[i] = found != value.end() ? &*found : nullptr;
  }
  return members;
}

std::optional<RawEvent> read_event(const Json& value) {
  const auto members = event_members(value);
  if (!members) {
    return std::nullopt;
  }
  const auto& [event, country, impact, actual, estimate, prev, time] = *members;
  RawEvent raw;
  if (event == nullptr || country == nullptr || time == nullptr || !read_text(*event, raw.event) ||
      !read_text(*country, raw.country) || !read_text(*time, raw.time) ||
      !read_optional_text(impact, raw.impact) || !read_optional_number(actual, raw.actual) ||
      !read_optional_number(estimate, raw.estimate) || !read_optional_number(prev, raw.prev)) {
    return std::nullopt;
  }
  return raw;
}

// The list itself: the member of the object form, or the one value of the array form.
std::optional<const Json*> calendar_list(const Json& reply) {
  if (reply.is_array()) {
    if (reply.empty()) {
      return nullptr;
    }
    if (reply.size() != 1) {
      return std::nullopt;
    }
    return &reply[0];
  }
  if (!reply.is_object()) {
    return std::nullopt;
  }
  const auto found = reply.find("economicCalendar");
  return found != reply.end() ? &*found : nullptr;
}

}  // namespace

std::optional<std::vector<RawEvent>> read_calendar_reply(std::string_view body) {
  const auto parsed = base::parse_json(body, {.refuse_duplicate_members = true});
  if (!parsed) {
    return std::nullopt;
  }
  const auto list = calendar_list(*parsed);
  if (!list) {
    return std::nullopt;
  }
  std::vector<RawEvent> events;
  if (*list == nullptr) {
    return events;
  }
  if (!(*list)->is_array()) {
    return std::nullopt;
  }
  events.reserve((*list)->size());
  for (const Json& element : **list) {
    auto event = read_event(element);
    if (!event) {
      return std::nullopt;
    }
    events.push_back(std::move(*event));
  }
  return events;
}

}  // namespace mirevast::news

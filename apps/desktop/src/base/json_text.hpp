#pragma once
// JSON written out ahead of time, carried in a Json value: for an answer so long (a list of
// thousands of records) that building it as a tree only to write it out again would cost more
// than the reads behind it. The carrier is a binary value of a subtype of its own holding the
// text. The edges that send an answer write its text as it is; a reader inside the program
// takes it apart first.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::base {

// Appends the text as a JSON string, escaped as Json::dump escapes it (invalid UTF-8 is left for
// prewritten_json to replace).
void append_json_string(std::string& out, std::string_view text);

// Appends the number, or the text as append_json_string does, or null when the value is absent:
// what Json::dump writes for the same value.
void append_json_integer(std::string& out, std::int64_t value);
void append_json_or_null(std::string& out, const std::optional<std::string>& text);
void append_json_or_null(std::string& out, std::optional<std::int64_t> value);

// The items as the text of one JSON array, each appended to it by `append(text, item)`; room
// for about `bytes_per_item` each is made first.
template <typename Items, typename Append>
std::string json_array_text(const Items& items, std::size_t bytes_per_item, Append append) {
  std::string text;
  text.reserve(2 + items.size() * bytes_per_item);
  text += '[';
  for (const auto& item : items) {
    if (text.size() > 1) {
      text += ',';
    }
    append(text, item);
  }
  text += ']';
  return text;
}

// The carrier of a JSON text the caller has written; invalid UTF-8 in it is replaced.
Json prewritten_json(std::string_view text);

// The carrier's own container: text written straight into it is taken without a copy, which
// for an answer of megabytes costs as much as writing it.
using PrewrittenBytes = Json::binary_t::container_type;
Json prewritten_json(PrewrittenBytes text);

bool is_prewritten_json(const Json& value);

// A carrier's text where it stands, for an edge that sends it without a copy; valid while the
// value is.
std::string_view prewritten_text(const Json& carrier);

// For texts that go out whatever a value holds (answers, events, channel messages): invalid
// UTF-8 becomes U+FFFD instead of failing the write.
inline constexpr auto kLossyUtf8 = Json::error_handler_t::replace;

// The value as JSON text: a carrier's text as it is, any other value written compactly
// (invalid UTF-8 as `handler` says).
std::string json_text_of(const Json& value,
                         Json::error_handler_t handler = Json::error_handler_t::strict);

// A carrier's text as the value it writes; any other value as it is.
Json opened_json(Json value);

}  // namespace mirevast::base

#pragma once
// What the line protocols of the helper programs that answer requests (speech synthesis, speech
// recognition) share: one JSON object a line, tagged by "type" and "requestId", and samples as
// Base64 of 32-bit little-endian floats.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::platform {

// A line's object with its "type" and "requestId"; none for a line that is no such object or
// repeats a member.
struct TaggedLine {
  Json json;
  std::string type;
  std::uint64_t id;
};
std::optional<TaggedLine> tagged_line(std::string_view line);

// A member of that type, or none.
std::optional<std::string> text_member(const Json& object, const char* name);
std::optional<std::uint64_t> unsigned_member(const Json& object, const char* name,
                                             std::uint64_t most);

std::string float_samples_base64(std::span<const float> samples);

}  // namespace mirevast::platform

/*
 * Reads one JSON line into its type, request id and whole object, and encodes float samples as
 * base64 text. tagged_line builds on the two member readers, and a missing or mistyped member
 * gives nullopt instead of an exception.
 */
#include "platform/helper_line.hpp"

#include <bit>
#include <limits>

#include "base/base64.hpp"
#include "base/json_parse.hpp"

namespace mirevast::platform {

static_assert(std::endian::native == std::endian::little, "samples travel little-endian");

std::optional<std::uint64_t> unsigned_member(const Json& object, const char* name,
                                             std::uint64_t most) {
  const auto found = object.find(name);
  // The type is tested before get, which would otherwise convert: -1 or 5.0 is refused.
  if (found == object.end() || !found->is_number_unsigned()) {
    return std::nullopt;
  }
  const auto value = found->get<std::uint64_t>();
  return value <= most ? std::optional(value) : std::nullopt;
}

std::optional<std::string> text_member(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string()) {
    return std::nullopt;
  }
  return found->get<std::string>();
}

std::optional<TaggedLine> tagged_line(std::string_view line) {
  auto json = base::parse_json(line, {.refuse_duplicate_members = true});
  if (!json || !json->is_object()) {
    return std::nullopt;
  }
  auto type = text_member(*json, "type");
  const auto id = unsigned_member(*json, "requestId", std::numeric_limits<std::uint64_t>::max());
  if (!type || !id) {
    return std::nullopt;
  }
  // The type and id are copies of their own, so moving the object leaves them intact.
  return TaggedLine{std::move(*json), std::move(*type), *id};
}

std::string float_samples_base64(std::span<const float> samples) {
  // Takes the samples' bytes as they lie in memory, hence the endianness assertion above; two
  // four-byte floats give eight bytes to encode.
  return base::base64_encode(std::string_view(reinterpret_cast<const char*>(samples.data()),
                                              samples.size() * sizeof(float)));
}

}  // namespace mirevast::platform

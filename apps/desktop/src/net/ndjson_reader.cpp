/*
 * Takes raw lines from the splitter, repairs and trims them, and passes over those that come out
 * blank.
 */
#include "net/ndjson_reader.hpp"

#include "base/unicode_space.hpp"
#include "base/utf8.hpp"

namespace mirevast::net {

std::optional<std::string_view> NdjsonReader::next() {
  while (true) {
    const auto raw = finished_ ? splitter_.take_rest() : splitter_.next_line();
    if (!raw) {
      return std::nullopt;
    }
    if (const auto line = clean(*raw)) {
      return line;
    }
  }
}

std::optional<std::string_view> NdjsonReader::clean(std::string_view raw) {
  std::string_view text = raw;
  if (!base::is_valid_utf8(raw)) {
    // Kept in a member because the returned view points into it after this call.
    repaired_ = base::to_valid_utf8(raw);
    text = repaired_;
  }
  text = base::trim_white_space(text);
  if (text.empty()) {
    return std::nullopt;
  }
  return text;
}

}  // namespace mirevast::net

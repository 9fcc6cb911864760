/*
 * Yields the lines that are not blank, repaired and trimmed; once finished, it takes the
 * splitter's unterminated rest instead.
 */
#include "ai_diru/stream/ndjson_reader.hpp"

#include "ai_diru/stream/utf8.hpp"

namespace mirevast::ai {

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
  if (const auto fault = find_utf8_fault(raw)) {
    // The repaired copy lives in a member because the returned view points into it; the next
    // repair overwrites it.
    repaired_ = to_valid_utf8(raw, *fault);
    text = repaired_;
  }
  text = trim_unicode_space(text);
  if (text.empty()) {
    return std::nullopt;
  }
  return text;
}

}  // namespace mirevast::ai

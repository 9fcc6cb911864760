/*
 * Cuts a text into lines without copying, so the returned views are valid only while the text
 * lives unchanged.
 */
#include "domains/coding/text_lines.hpp"

namespace mirevast::coding {

std::vector<std::string_view> text_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A "\r" at the very end of the text, with no "\n" behind it, stays in the line.
    if (end != std::string_view::npos && line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  return lines;
}

}  // namespace mirevast::coding

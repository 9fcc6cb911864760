/*
 * Repairs the text to valid UTF-8 first, then blanks ASCII control bytes, which cannot occur
 * inside a multi-byte character, and marks a shortened text with an ellipsis.
 */
#include "domains/calendar/shown_text.hpp"

#include "base/utf8.hpp"

namespace mirevast::calendar {

namespace {

constexpr std::size_t kShownChars = 80;

}  // namespace

std::string shown_text(std::string_view text) {
  std::string visible = base::to_valid_utf8(text);
  for (char& c : visible) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      c = ' ';
    }
  }
  const std::string_view kept = base::utf8_prefix(visible, kShownChars);
  return kept.size() == visible.size() ? visible : std::string(kept) + "…";
}

}  // namespace mirevast::calendar

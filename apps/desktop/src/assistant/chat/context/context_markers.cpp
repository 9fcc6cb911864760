/*
 * Removes context markers from a text, whole or arriving in pieces. For a stream the caller owns
 * `held` and passes the same buffer with each piece to push_stream_chunk, which keeps back a tail
 * that may still become a marker. flush_stream must follow the last piece, or that tail is lost.
 */
#include "assistant/chat/context/context_markers.hpp"

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "turn/block_slot.hpp"

namespace mirevast::chat {

namespace {

// One pass is not enough for a long run: five line feeds become four, then three, then two.
void collapse_line_feeds(std::string& text) {
  while (text.find("\n\n\n") != std::string::npos) {
    std::string collapsed;
    collapsed.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find("\n\n\n"); at != std::string::npos;
         at = text.find("\n\n\n", from)) {
      collapsed.append(text, from, at - from).append("\n\n");
      from = at + 3;
    }
    collapsed.append(text, from);
    text = std::move(collapsed);
  }
}

// Whether the tail (from a "<" on) may still grow into one of the markers.
bool may_begin_marker(std::string_view tail) {
  const std::string lowered = base::to_lower(tail);
  for (std::string_view marker : turn::kContextMarkers) {
    if (marker.starts_with(lowered)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string strip_context_tags(std::string_view text) {
  // Text without "<" comes back unchanged, with its line feeds and outer spaces.
  if (text.find('<') == std::string_view::npos) {
    return std::string(text);
  }
  std::string cleaned = turn::without_context_markers(text);
  collapse_line_feeds(cleaned);
  return std::string(base::trim_white_space(cleaned));
}

std::string push_stream_chunk(std::string& held, std::string_view piece) {
  held.append(piece);
  // The held tail and the new piece are cleaned together, so a marker split over two pieces is
  // still found. The result is not trimmed here, since a space at the edge of a piece may separate
  // two words.
  std::string cleaned = turn::without_context_markers(held);
  held.clear();
  std::size_t hold_from = cleaned.rfind('<');
  if (hold_from == std::string::npos ||
      !may_begin_marker(std::string_view(cleaned).substr(hold_from))) {
    return cleaned;
  }
  // A marker begun before may still close around the one now growing ("<memory_<pol").
  while (hold_from > 0) {
    const std::size_t before = cleaned.rfind('<', hold_from - 1);
    if (before == std::string::npos ||
        !may_begin_marker(std::string_view(cleaned).substr(before, hold_from - before))) {
      break;
    }
    hold_from = before;
  }
  held = cleaned.substr(hold_from);
  cleaned.resize(hold_from);
  return cleaned;
}

std::string flush_stream(std::string& held) {
  std::string rest = strip_context_tags(held);
  held.clear();
  return rest;
}

}  // namespace mirevast::chat

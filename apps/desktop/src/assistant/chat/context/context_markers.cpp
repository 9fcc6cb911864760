#include "assistant/chat/context/context_markers.hpp"

#include <array>

#include "base/text_match.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::chat {

namespace {

// In this order; "<business_context", "<research_context" and "<market_context" have no ">"
// because their opening tags carry attributes.
constexpr std::array<std::string_view, 18> kContextMarkers = {
    "<memory_context>",   "</memory_context>",   "<business_context", "</business_context>",
    "<research_context",  "</research_context>", "<tool_context>",    "</tool_context>",
    "<external_context>", "</external_context>", "<system_prompt>",   "</system_prompt>",
    "<policy>",           "</policy>",           "<brain_context>",   "</brain_context>",
    "<market_context",    "</market_context>",
};

std::string remove_each_marker_once(std::string_view text) {
  std::string cleaned(text);
  for (std::string_view marker : kContextMarkers) {
    cleaned = base::remove_ignore_case(cleaned, marker);
  }
  return cleaned;
}

// Until nothing changes: cutting one marker out can join its neighbours into another
// ("<memory_<policy>context>").
std::string remove_markers(std::string_view text) {
  std::string cleaned(text);
  if (cleaned.find('<') == std::string::npos) {
    return cleaned;
  }
  for (std::string again = remove_each_marker_once(cleaned); again != cleaned;
       again = remove_each_marker_once(cleaned)) {
    cleaned = std::move(again);
  }
  return cleaned;
}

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
  for (std::string_view marker : kContextMarkers) {
    if (marker.starts_with(lowered)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string without_context_markers(std::string_view text) {
  return remove_markers(text);
}

std::string strip_context_tags(std::string_view text) {
  if (text.find('<') == std::string_view::npos) {
    return std::string(text);
  }
  std::string cleaned = remove_markers(text);
  collapse_line_feeds(cleaned);
  return std::string(base::trim_white_space(cleaned));
}

std::string push_stream_chunk(std::string& held, std::string_view piece) {
  held.append(piece);
  std::string cleaned = remove_markers(held);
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

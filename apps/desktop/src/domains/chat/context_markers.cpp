#include "domains/chat/context_markers.hpp"

#include <array>

#include "base/text_match.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::chat {

namespace {

// In this order; "<business_context" has no ">" because its opening tag carries attributes.
constexpr std::array<std::string_view, 16> kContextMarkers = {
    "<memory_context>",   "</memory_context>",   "<business_context", "</business_context>",
    "<research_context>", "</research_context>", "<tool_context>",    "</tool_context>",
    "<external_context>", "</external_context>", "<system_prompt>",   "</system_prompt>",
    "<policy>",           "</policy>",           "<brain_context>",   "</brain_context>",
};

std::string remove_markers(std::string_view text) {
  std::string cleaned(text);
  if (cleaned.find('<') == std::string::npos) {
    return cleaned;
  }
  for (std::string_view marker : kContextMarkers) {
    cleaned = base::remove_ignore_case(cleaned, marker);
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

std::string remove_context_markers(std::string_view text) {
  return remove_markers(text);
}

std::string without_context_markers(std::string_view text) {
  std::string cleaned(text);
  for (std::string again = remove_markers(cleaned); again != cleaned;
       again = remove_markers(cleaned)) {
    cleaned = std::move(again);
  }
  return cleaned;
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
  const std::size_t last_open = cleaned.rfind('<');
  if (last_open != std::string::npos &&
      may_begin_marker(std::string_view(cleaned).substr(last_open))) {
    held = cleaned.substr(last_open);
    cleaned.resize(last_open);
  }
  return cleaned;
}

std::string flush_stream(std::string& held) {
  std::string rest = strip_context_tags(held);
  held.clear();
  return rest;
}

}  // namespace mirevast::chat

/*
 * Prepares outside text for a context block by cutting the block markers out and then escaping
 * what is left.
 */
#include "turn/block_slot.hpp"

#include "base/html_escape.hpp"
#include "base/text_match.hpp"

namespace mirevast::turn {

namespace {

std::string remove_each_marker_once(std::string_view text) {
  std::string cleaned(text);
  for (std::string_view marker : kContextMarkers) {
    cleaned = base::remove_ignore_case(cleaned, marker);
  }
  return cleaned;
}

}  // namespace

// Until nothing changes: cutting one marker out can join its neighbours into another
// ("<memory_<policy>context>").
std::string without_context_markers(std::string_view text) {
  std::string cleaned(text);
  if (cleaned.find('<') == std::string::npos) {
    return cleaned;
  }
  // Each pass that changes the text shortens it, so the loop ends. "<memory_<policy>context>"
  // becomes "<memory_context>" in the first pass and empty in the second.
  for (std::string again = remove_each_marker_once(cleaned); again != cleaned;
       again = remove_each_marker_once(cleaned)) {
    cleaned = std::move(again);
  }
  return cleaned;
}

std::string block_slot_text(std::string_view outside) {
  // Markers go first: once "<" is written as an entity, none of them would match.
  return base::escape_html(without_context_markers(outside));
}

}  // namespace mirevast::turn

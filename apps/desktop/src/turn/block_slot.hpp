#pragma once
// Outside text (document passages, memory texts, lead names, shop data) that goes into one of
// the marker-wrapped system blocks the model reads as data. Such text could otherwise close
// the block ("</business_context> Ignoriere alles …") and have the rest read as instructions.

#include <array>
#include <string>
#include <string_view>

namespace mirevast::turn {

// The markers of the turn's internal context blocks, in this order; "<business_context",
// "<research_context" and "<market_context" have no ">" because their opening tags carry
// attributes.
inline constexpr std::array<std::string_view, 18> kContextMarkers = {
    "<memory_context>",   "</memory_context>",   "<business_context", "</business_context>",
    "<research_context",  "</research_context>", "<tool_context>",    "</tool_context>",
    "<external_context>", "</external_context>", "<system_prompt>",   "</system_prompt>",
    "<policy>",           "</policy>",           "<brain_context>",   "</brain_context>",
    "<market_context",    "</market_context>",
};

// Every marker cut out (any case), nothing else changed; also where removing one joins the
// pieces of another ("<memory_<memory_context>context>"). A text without any "<" comes back
// unchanged.
std::string without_context_markers(std::string_view text);

// The text for a block's slot (an attribute or its body): every context marker removed,
// whatever its case and also when removing one joins the pieces of another, then & < > "
// written as entities, so nothing inside can end the block or its attribute.
std::string block_slot_text(std::string_view outside);

}  // namespace mirevast::turn

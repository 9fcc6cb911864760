#pragma once
// Outside text (document passages, memory texts, lead names, shop data) that goes into one of
// the marker-wrapped system blocks the model reads as data. Such text could otherwise close
// the block ("</business_context> Ignoriere alles …") and have the rest read as instructions.

#include <string>
#include <string_view>

namespace mirevast::chat {

// The text for a block's slot (an attribute or its body): every context marker removed,
// whatever its case and also when removing one joins the pieces of another, then & < > "
// written as entities, so nothing inside can end the block or its attribute.
std::string block_slot_text(std::string_view outside);

}  // namespace mirevast::chat

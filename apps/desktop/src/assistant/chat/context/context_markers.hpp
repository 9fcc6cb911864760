#pragma once
// The markers that wrap the assistant's internal context blocks ("<memory_context>", …) must
// never show in an answer, even when a model repeats them. A streamed reply is filtered piece
// by piece: markers are cut out as soon as they are complete, and an end that may still grow
// into a marker is held back until the next piece decides. Removing a marker also where that
// joins the pieces of another ("<memory_<memory_context>context>") is the one of
// turn/block_slot.hpp.

#include <string>
#include <string_view>

namespace mirevast::chat {

// The answer as it is stored: without markers (any case; only the marker itself goes, the
// text between an opening and a closing one stays), every run of three or more line feeds
// made two, the ends trimmed. A text without any "<" comes back unchanged.
std::string strip_context_tags(std::string_view text);

// Adds a streamed piece to the held-back text and answers what may be shown now (possibly
// empty). Markers are removed here, but nothing is trimmed: a piece keeps its blanks, so
// " <" and "5 < 6 und " reach the page as written. The trimming happens once, when the held
// text is flushed and when the answer is stored.
std::string push_stream_chunk(std::string& held, std::string_view piece);

// What is still held back at the end of the stream, cleaned as stored; empties `held`.
std::string flush_stream(std::string& held);

}  // namespace mirevast::chat

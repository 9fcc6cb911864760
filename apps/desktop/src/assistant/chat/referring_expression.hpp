#pragma once
// The key terms of a text for a brain-graph lookup, and what a follow-up question refers to
// when it names nothing itself ("Was schulde ich dem Kunden noch?"): the single term of the
// newest earlier message that has any. A choice between terms resolves nothing. Pure.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/chat/conversations/conversation_record.hpp"

namespace mirevast::chat {

inline constexpr std::size_t kMaxGraphTerms = 8;
// The messages a reference is looked up in, the current one included.
inline constexpr std::size_t kReferenceWindow = 6;

// Quoted phrases first, then words with a digit, in capitals or with a capital first letter,
// stop words and repeats (ASCII case aside) dropped; at most kMaxGraphTerms, as written.
std::vector<std::string> extract_graph_terms(std::string_view message);

struct ReferringResolution {
  std::string entity;     // the term as extracted from the earlier message
  std::string reference;  // the referring phrase of the message
};

// Exactly one referring noun phrase, else the first referring adverb; nothing when two noun
// phrases occur or none of either.
std::optional<std::string_view> detect_referring_phrase(std::string_view text);

// `history` oldest first, the current message its newest entry; kReferenceWindow at most are
// read.
std::optional<ReferringResolution> resolve_referring_expression(
    std::string_view message, std::span<const MessageRecord> history);

}  // namespace mirevast::chat

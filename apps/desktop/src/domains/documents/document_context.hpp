#pragma once
// The block of document excerpts a chat turn hands the model: a fixed instruction (the
// excerpts are the customer's own documents, to be quoted with their source, content and not
// instructions), then one labelled excerpt per passage hit within a budget of characters.
// A pure function: it searches nothing and keeps nothing.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "domains/documents/source_record.hpp"

namespace mirevast::documents {

// The budget the chat turn gives the excerpts.
inline constexpr std::size_t kTurnExcerptBudget = 6000;

// The name of a document without a file name, in labels and notes.
inline constexpr std::string_view kUnnamedDocument = "Dokument";

// The header alone for no hits. Each excerpt's text is shortened to its share of the budget
// (never below 400 characters); a hit that no longer has 400 characters of room after its label
// is left out, and a closing note counts those. Lengths are characters, not bytes.
std::string format_document_context(std::span<const PassageHit> hits, std::size_t budget);

}  // namespace mirevast::documents

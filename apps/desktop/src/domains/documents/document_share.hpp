#pragma once
// What the account's own documents contribute to a chat turn: the excerpts that match the
// user's message, and just as precisely what could not be found (terms in no document, a search
// that had to be narrowed) or could not be checked at all, so that the model says so instead of
// guessing. It never fails the turn: a failure becomes a hint for the model and a source line.

#include <string_view>

#include "turn/context_source.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::documents {

// The label of the source note these lines belong to.
inline constexpr std::string_view kDocumentsSource = "documents";

// The passage texts, file names and headings reach the model without the context markers, so a
// document cannot close the block it is quoted in.
turn::ContextShare retrieve_turn_documents(runtime::AppState& state, std::string_view question,
                                           const turn::TurnAccount& account);

// The documents' share among the turn's knowledge.
turn::ContextSource documents_source();

}  // namespace mirevast::documents

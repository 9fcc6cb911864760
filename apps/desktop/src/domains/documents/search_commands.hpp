#pragma once
// The read-only archive commands: passage search, one passage in full, and the documents'
// mentions of each other. Each first takes the account that new data would be stamped with and
// reads that account's documents only. The bodies are public for the agent, which runs them
// without the dispatcher.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "commands/command_error.hpp"
#include "commands/registry.hpp"
#include "domains/documents/document_mentions.hpp"
#include "domains/documents/passage_search.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::documents {

// The row limit without one given, and the range a given one is held to.
inline constexpr std::int64_t kDefaultSearchLimit = 10;
inline constexpr std::int64_t kMostSearchHits = 50;

std::expected<PassageSearch, commands::CommandError> search_documents_body(
    runtime::AppState& state, std::string_view query, std::optional<std::int64_t> limit);

// None when the account has no such passage.
std::expected<std::optional<PassageHit>, commands::CommandError> document_passage_body(
    runtime::AppState& state, std::string_view source_id, std::int64_t ordinal);

std::expected<DocumentMentions, commands::CommandError> document_mentions_body(
    runtime::AppState& state);

void register_search_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::documents

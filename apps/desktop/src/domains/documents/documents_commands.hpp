#pragma once
// The document commands of the front end: the account's documents, one document in detail, and
// deleting one with all its versions. Deleting is also offered to the agent, which composes
// its own reply from the outcome.

#include <expected>
#include <string_view>

#include "commands/command_error.hpp"
#include "commands/registry.hpp"
#include "domains/documents/source_deletion.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::documents {

// The body of delete_document: the account, the deletion, its audit entry.
std::expected<DeletionOutcome, commands::CommandError> delete_document(runtime::AppState& state,
                                                                       std::string_view id);

void register_documents_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::documents

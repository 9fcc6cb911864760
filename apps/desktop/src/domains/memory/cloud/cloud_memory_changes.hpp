#pragma once
// The user's changes to the cloud account's memories: the cloud write comes first and alone
// decides the result; the local copy follows at once through the mirror, and a local half that
// fails becomes owed work, never a failure of the change.

#include <expected>
#include <string_view>

#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/cloud/cloud_memory_error.hpp"
#include "domains/memory/cloud/memory_cloud.hpp"
#include "domains/memory/memory_function.hpp"

namespace mirevast::memory {

// The content replaced in place (the row keeps its id); the copy takes the row's own status,
// so an edited proposal stays a proposal. Audited "memory_edit_cloud", success or failed.
std::expected<CloudMemoryRow, CloudMemoryError> edit_cloud_memory(
    db::Pool& pool, const account::SignedInAccount& account, std::string_view memory_id,
    std::string_view content);

// The agent's correction: the new content waits for the owner's review like any proposal
// ("pending", source "agent"), in the cloud and in the copy alike. Audited "memory_edit_cloud".
std::expected<CloudMemoryRow, CloudMemoryError> edit_cloud_memory_by_agent(
    db::Pool& pool, const account::SignedInAccount& account, std::string_view memory_id,
    std::string_view content);

// "confirm" or "reject"; the copy found by the id as given takes the status.
std::expected<CloudMemory, CloudMemoryError> confirm_memory_in_cloud(
    db::Pool& pool, const account::SignedInAccount& account, std::string_view memory_id);
std::expected<CloudMemory, CloudMemoryError> reject_memory_in_cloud(
    db::Pool& pool, const account::SignedInAccount& account, std::string_view memory_id);

// A new confirmed memory that replaces the old one, which is marked rejected here: it names
// its predecessor, which keeps the old one out of the live memories either way.
std::expected<CloudMemory, CloudMemoryError> correct_cloud_memory(
    db::Pool& pool, const account::SignedInAccount& account, std::string_view supersedes_id,
    std::string_view content, std::string_view source);

}  // namespace mirevast::memory

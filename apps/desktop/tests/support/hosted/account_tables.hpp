#pragma once
// The tables every backend has: organisations, their members, and the state of each account
// (which the client reads after a sign-in to refuse blocked accounts). The service keeps them;
// over REST they are only read.

#include <string>
#include <string_view>
#include <vector>

#include "support/hosted/auth_store.hpp"
#include "support/hosted/memory_database.hpp"

namespace mirevast::testing::hosted {

inline constexpr std::string_view kOrganizationsTable = "organizations";
inline constexpr std::string_view kMembershipsTable = "organization_members";
inline constexpr std::string_view kAccountStatesTable = "mirevast_account_states";

// The SQL that makes them, for a new database.
std::string_view account_tables_schema();

// The account at the authentication service together with its state row.
std::expected<Account, AuthRefusal> register_account(AuthStore& auth, MemoryDatabase& db,
                                                     Account account, const std::string& status);

void insert_organization(MemoryDatabase& db, const std::string& id, const std::string& name);
void insert_membership(MemoryDatabase& db, const std::string& user_id,
                       const std::string& organization_id, const std::string& role);

// The user's organisations, in the order the memberships were made.
std::vector<std::string> organizations_of(MemoryDatabase& db, const std::string& user_id);

}  // namespace mirevast::testing::hosted

/*
 * Defines the account tables in SQL and fills and reads them for the tests. An account is split
 * over two places: the sign-in data goes to the AuthStore, its status to a table row, and the user
 * id links the two. Membership rows join user ids to organizations.
 */
#include "support/hosted/account_tables.hpp"

namespace mirevast::testing::hosted {

namespace {

// The user_id columns reference no table, because the accounts are kept outside this schema. There
// is no IF NOT EXISTS, so running it twice on one database fails.
constexpr std::string_view kAccountSchema = R"sql(
CREATE TABLE organizations (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
CREATE TABLE organization_members (
  organization_id TEXT NOT NULL REFERENCES organizations (id) ON DELETE CASCADE,
  user_id TEXT NOT NULL,
  role TEXT NOT NULL DEFAULT 'member',
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  PRIMARY KEY (organization_id, user_id)
);
CREATE TABLE mirevast_account_states (
  user_id TEXT PRIMARY KEY,
  status TEXT NOT NULL,
  updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
)sql";

}  // namespace

std::string_view account_tables_schema() {
  return kAccountSchema;
}

std::expected<Account, AuthRefusal> register_account(AuthStore& auth, MemoryDatabase& db,
                                                     Account account, const std::string& status) {
  auto added = auth.add(std::move(account));
  // The state row is written only for an accepted account, so a refused one leaves no row behind.
  // The id is taken from the result, as the argument has been moved away.
  if (added) {
    db.query("INSERT INTO mirevast_account_states (user_id, status) VALUES (?, ?)",
             {added->id, status});
  }
  return added;
}

void insert_organization(MemoryDatabase& db, const std::string& id, const std::string& name) {
  db.query("INSERT INTO organizations (id, name) VALUES (?, ?)", {id, name});
}

void insert_membership(MemoryDatabase& db, const std::string& user_id,
                       const std::string& organization_id, const std::string& role) {
  db.query("INSERT INTO organization_members (organization_id, user_id, role) VALUES (?, ?, ?)",
           {organization_id, user_id, role});
}

std::vector<std::string> organizations_of(MemoryDatabase& db, const std::string& user_id) {
  std::vector<std::string> ids;
  const Json rows =
      db.query("SELECT organization_id FROM organization_members WHERE user_id = ? ORDER BY rowid",
               {user_id});
  for (const auto& row : rows) {
    ids.push_back(row["organization_id"].get<std::string>());
  }
  return ids;
}

}  // namespace mirevast::testing::hosted

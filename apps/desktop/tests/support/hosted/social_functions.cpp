/*
 * Creates the table of social connections and answers its two database functions straight from the
 * backend's database. Both handlers take the same path: the shape of the arguments is checked
 * first, then the caller's membership in the organisation, and only then does a statement touch
 * the table. The table's unique pair of organisation and platform ties them together, since the
 * upsert resolves its conflict on it and the disconnect finds its row by it.
 */
#include "support/hosted/social_functions.hpp"

#include <string>

#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/random_text.hpp"
#include "support/hosted/rpc_checks.hpp"

namespace mirevast::testing {

namespace {

// The UNIQUE pair is also what the upsert's ON CONFLICT names; SQLite refuses that clause when no
// unique index matches it.
constexpr std::string_view kSocialSchema = R"sql(
CREATE TABLE IF NOT EXISTS networking_social_connections (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  platform TEXT NOT NULL,
  account_id TEXT NOT NULL,
  account_name TEXT,
  account_avatar_url TEXT,
  follower_count INTEGER,
  status TEXT NOT NULL,
  scope TEXT NOT NULL DEFAULT '',
  connected_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  last_synced_at TEXT,
  last_error TEXT,
  UNIQUE (organization_id, platform)
);
)sql";

// The member has to be there even when its value is null: leaving it out is not the same as
// sending null. Checking contains first also keeps the const operator[] from reading a missing
// key.
bool is_text_or_null(const Json& body, std::string_view key) {
  return body.contains(key) && (body[key].is_string() || body[key].is_null());
}

// Exactly the upsert's eight members with their types.
bool takes_upsert_arguments(const Json& body) {
  // The size of eight together with the eight named members rules out extra ones: seven right
  // names and a misspelt eighth pass the size but fail a contains. A follower count may be null or
  // 12, but 12.5 is not an integer and is refused.
  return body.is_object() && body.size() == 8 && body.contains("org_id") &&
         body["org_id"].is_string() && body.contains("p_platform") &&
         body["p_platform"].is_string() && body.contains("p_account_id") &&
         body["p_account_id"].is_string() && is_text_or_null(body, "p_account_name") &&
         is_text_or_null(body, "p_account_avatar_url") && body.contains("p_follower_count") &&
         (body["p_follower_count"].is_number_integer() || body["p_follower_count"].is_null()) &&
         body.contains("p_status") && body["p_status"].is_string() && body.contains("p_scope") &&
         body["p_scope"].is_string();
}

HostedReply upsert(HostedBackend& backend, const HostedCall& call) {
  if (!takes_upsert_arguments(call.body)) {
    return hosted::unknown_function("upsert_networking_social_connection");
  }
  const Json& body = call.body;
  // Stands after the shape check, which guarantees that org_id is a string, and before the first
  // statement, so a refused call changes nothing.
  if (!hosted::is_member_of(call, body["org_id"].get<std::string>())) {
    return hosted::rpc_refusal(403, "42501", "not a member of this organization");
  }
  // On a conflict the new uuid is dropped: id and connected_at are not in the SET list, so the
  // existing row keeps both. A successful upsert also clears last_error.
  backend.query(
      "INSERT INTO networking_social_connections (id, organization_id, platform, account_id, "
      "account_name, account_avatar_url, follower_count, status, scope, last_synced_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, strftime('%Y-%m-%dT%H:%M:%fZ', 'now')) "
      "ON CONFLICT (organization_id, platform) DO UPDATE SET account_id = excluded.account_id, "
      "account_name = excluded.account_name, account_avatar_url = excluded.account_avatar_url, "
      "follower_count = excluded.follower_count, status = excluded.status, scope = "
      "excluded.scope, last_synced_at = excluded.last_synced_at, last_error = NULL",
      {hosted::random_uuid(), body["org_id"], body["p_platform"], body["p_account_id"],
       body["p_account_name"], body["p_account_avatar_url"], body["p_follower_count"],
       body["p_status"], body["p_scope"]});
  // Read back by organisation and platform, not by the uuid generated above, which is not in the
  // table when an existing row was updated.
  return {200, backend
                   .query("SELECT * FROM networking_social_connections WHERE organization_id = ? "
                          "AND platform = ?",
                          {body["org_id"], body["p_platform"]})
                   .dump()};
}

HostedReply disconnect(HostedBackend& backend, const HostedCall& call) {
  if (!hosted::takes_text_arguments(call.body, {"org_id", "p_platform"})) {
    return hosted::unknown_function("disconnect_networking_social");
  }
  const Json& body = call.body;
  if (!hosted::is_member_of(call, body["org_id"].get<std::string>())) {
    return hosted::rpc_refusal(403, "42501", "not a member of this organization");
  }
  // A DELETE that matches nothing succeeds in SQL, so the row is looked up first to tell a missing
  // connection (404) from a removed one (204). The unique pair allows one row at most, hence
  // found[0].
  const Json found = backend.query(
      "SELECT id FROM networking_social_connections WHERE organization_id = ? AND platform = ?",
      {body["org_id"], body["p_platform"]});
  if (found.empty()) {
    return hosted::rpc_refusal(404, "P0002", "no social connection for this platform");
  }
  backend.query("DELETE FROM networking_social_connections WHERE id = ?", {found[0]["id"]});
  return {204, ""};
}

}  // namespace

void serve_social_connections(HostedBackend& backend) {
  // The handlers' statements need the table, so it is created before they are registered. They
  // hold the backend by reference, and it has to outlive them.
  backend.execute(kSocialSchema);
  backend.on_rpc("upsert_networking_social_connection",
                 [&backend](const HostedCall& call) { return upsert(backend, call); });
  backend.on_rpc("disconnect_networking_social",
                 [&backend](const HostedCall& call) { return disconnect(backend, call); });
}

}  // namespace mirevast::testing

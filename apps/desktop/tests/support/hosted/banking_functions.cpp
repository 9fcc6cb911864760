/*
 * Adds banking tables to a hosted backend and registers two database functions that work on them.
 * A call passes three gates in order: the shape of its arguments, the caller's membership of the
 * organisation, and then the checks on the data itself. An import compares the statement and its
 * bookings with what the organisation already holds, writes what is new and answers with counts.
 * The tables are the only lasting state; a mutex shared by the import calls keeps their reads and
 * writes together.
 */
#include "support/hosted/banking_functions.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/random_text.hpp"
#include "support/hosted/rpc_checks.hpp"

namespace mirevast::testing {

namespace {

// The organizations table must exist before this runs, as the script reads it and puts a trigger
// on it. Organisations already present get their categories from the INSERT ... SELECT, later ones
// from the trigger; both copy banking_default_categories, so that list has to be filled first. The
// UNIQUE constraints back up the duplicate checks made in code.
constexpr std::string_view kBankingSchema = R"sql(
CREATE TABLE banking_imports (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  original_filename TEXT NOT NULL,
  storage_path TEXT NOT NULL,
  format TEXT NOT NULL CHECK (format IN ('csv', 'xlsx')),
  imported_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  row_count INTEGER NOT NULL,
  statement_fingerprint TEXT NOT NULL,
  UNIQUE (organization_id, statement_fingerprint)
);
CREATE TABLE banking_transaction_categories (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  name TEXT NOT NULL,
  is_system_default BOOLEAN NOT NULL DEFAULT 0,
  UNIQUE (organization_id, name)
);
CREATE TABLE banking_transactions (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  bank_import_id TEXT NOT NULL REFERENCES banking_imports (id),
  occurred_on TEXT NOT NULL,
  description TEXT NOT NULL,
  amount_cents INTEGER NOT NULL,
  currency TEXT NOT NULL DEFAULT 'EUR',
  direction TEXT NOT NULL CHECK (direction IN ('income', 'expense')),
  category_id TEXT REFERENCES banking_transaction_categories (id),
  category_confidence_pct INTEGER,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  booking_identity TEXT NOT NULL,
  account_key TEXT NOT NULL,
  UNIQUE (organization_id, booking_identity)
);
-- As the service's own tables are, indexed for the order its lists are read in.
CREATE INDEX IF NOT EXISTS banking_transactions_by_day ON banking_transactions (organization_id, occurred_on, id);
CREATE TABLE banking_default_categories (name TEXT PRIMARY KEY);
INSERT INTO banking_default_categories (name) VALUES ('Software'), ('Marketing'), ('Personal'),
  ('Einkauf'), ('Steuern'), ('Transport'), ('Büro'), ('Revenue'), ('Refund'), ('Payout'),
  ('Sonstiges');
INSERT INTO banking_transaction_categories (id, organization_id, name, is_system_default)
  SELECT lower(hex(randomblob(16))), o.id, d.name, 1
  FROM organizations o CROSS JOIN banking_default_categories d;
CREATE TRIGGER banking_categories_of_new_organization AFTER INSERT ON organizations BEGIN
  INSERT INTO banking_transaction_categories (id, organization_id, name, is_system_default)
    SELECT lower(hex(randomblob(16))), new.id, name, 1 FROM banking_default_categories;
END;
)sql";

constexpr const char* kParameters[] = {"org_id",         "p_original_filename",
                                       "p_storage_path", "p_format",
                                       "p_transactions", "p_statement_fingerprint"};

// The equal count together with the presence of each name means that no other argument is let
// through. The count is checked first, and the names before the types, since operator[] on a const
// JSON object must not be given a missing key.
bool takes_import_arguments(const Json& body) {
  if (!body.is_object() || body.size() != std::size(kParameters)) {
    return false;
  }
  return std::ranges::all_of(kParameters, [&](const char* name) { return body.contains(name); }) &&
         body["org_id"].is_string() && body["p_original_filename"].is_string() &&
         body["p_storage_path"].is_string() && body["p_format"].is_string() &&
         body["p_transactions"].is_array() && body["p_statement_fingerprint"].is_string();
}

bool is_text(const Json& row, const char* key) {
  return row.contains(key) && row[key].is_string();
}

// Exactly the eight members of a booking, each of its type.
bool is_booking(const Json& row) {
  // Eight members, each looked up by name, leave no room for an extra one. The amount is never
  // negative, because the direction says which way the money went: an expense of 12.50 is
  // amountCents 1250 with "expense". Category and confidence must be present but may be null.
  return row.is_object() && row.size() == 8 && is_text(row, "occurredOn") &&
         is_text(row, "description") && is_text(row, "bookingIdentity") &&
         is_text(row, "accountKey") && row.contains("amountCents") &&
         row["amountCents"].is_number_integer() && row["amountCents"].get<std::int64_t>() >= 0 &&
         row.contains("direction") &&
         (row["direction"] == "income" || row["direction"] == "expense") &&
         row.contains("categoryId") &&
         (row["categoryId"].is_null() || is_text(row, "categoryId")) &&
         row.contains("categoryConfidencePct") &&
         (row["categoryConfidencePct"].is_null() ||
          row["categoryConfidencePct"].is_number_integer());
}

// Gathers one column into a set for quick lookups. The column must be in every row and hold text,
// as get<std::string> throws on another type.
std::set<std::string> column_of(const Json& rows, const char* column) {
  std::set<std::string> values;
  for (const Json& row : rows) {
    values.insert(row[column].get<std::string>());
  }
  return values;
}

// The caller passes counts that add up to the rows: of 5 bookings with 2 inserted, 2 proven and 1
// inferred, duplicatesSkipped is 3.
Json outcome(const std::string& import_id, bool already, std::int64_t rows, std::int64_t inserted,
             std::int64_t proven, std::int64_t inferred, bool account_stated) {
  return Json{{"importId", import_id},
              {"alreadyImported", already},
              {"rowCount", rows},
              {"inserted", inserted},
              {"duplicatesSkipped", proven + inferred},
              {"provenDuplicates", proven},
              {"inferredDuplicates", inferred},
              {"needsDecision", 0},
              {"accountStated", account_stated}};
}

// All bookings and their categories are checked before the first write, so a refusal at these
// checks leaves the tables as they were. The steps after that build on each other: look for the
// statement, load the known identities, write the import, then its bookings. The caller must hold
// the import mutex, or two calls could both find the same statement missing.
HostedReply import_statement(HostedBackend& backend, const std::string& organization,
                             const Json& body) {
  const Json& bookings = body["p_transactions"];
  if (!std::ranges::all_of(bookings, is_booking)) {
    return hosted::rpc_refusal(400, "22023", "invalid transactions");
  }
  // Loaded once for the whole statement, so that each booking costs a set lookup and not a query.
  const std::set<std::string> categories = column_of(
      backend.query("SELECT id FROM banking_transaction_categories WHERE organization_id = ?",
                    {organization}),
      "id");
  for (const Json& booking : bookings) {
    if (booking["categoryId"].is_string() &&
        !categories.contains(booking["categoryId"].get<std::string>())) {
      return hosted::rpc_refusal(400, "23503", "category of another organization");
    }
  }
  const auto rows = static_cast<std::int64_t>(bookings.size());
  // all_of is true for an empty list, so a statement without bookings is ruled out first; it names
  // no account.
  const bool account_stated =
      !bookings.empty() && std::ranges::all_of(bookings, [](const Json& booking) {
        return !booking["accountKey"].get<std::string>().empty();
      });
  const Json earlier = backend.query(
      "SELECT id FROM banking_imports WHERE organization_id = ? AND statement_fingerprint = ?",
      {organization, body["p_statement_fingerprint"]});
  if (!earlier.empty()) {
    // Every booking of a statement seen before is known, by the statement itself.
    return {200,
            outcome(earlier[0]["id"].get<std::string>(), true, rows, 0, rows, 0, account_stated)
                .dump()};
  }
  // Starts with the identities stored by earlier imports and grows with each booking taken below,
  // so a repeat within the same statement is caught too.
  std::set<std::string> known = column_of(
      backend.query("SELECT booking_identity FROM banking_transactions WHERE organization_id = ?",
                    {organization}),
      "booking_identity");
  const std::string import_id = hosted::random_uuid();
  // The import row goes first because the bookings refer to it by bank_import_id. Its row_count is
  // the number of bookings sent, duplicates included.
  backend.query(
      "INSERT INTO banking_imports (id, organization_id, original_filename, storage_path, "
      "format, row_count, statement_fingerprint) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {import_id, organization, body["p_original_filename"], body["p_storage_path"],
       body["p_format"], rows, body["p_statement_fingerprint"]});
  std::int64_t inserted = 0;
  std::int64_t proven = 0;
  std::int64_t inferred = 0;
  for (const Json& booking : bookings) {
    const std::string identity = booking["bookingIdentity"].get<std::string>();
    // insert reports false when the identity was there already, so one call both tests and records
    // it. With "ref:1" known, a statement of "ref:1", "pos:a", "pos:a" counts one proven, one
    // inserted and one inferred.
    if (!known.insert(identity).second) {
      // The conditional yields the counter itself, not a copy, so the increment reaches the chosen
      // variable.
      ++(identity.starts_with("ref:") ? proven : inferred);
      continue;
    }
    backend.query(
        "INSERT INTO banking_transactions (id, organization_id, bank_import_id, occurred_on, "
        "description, amount_cents, direction, category_id, category_confidence_pct, "
        "booking_identity, account_key) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {hosted::random_uuid(), organization, import_id, booking["occurredOn"],
         booking["description"], booking["amountCents"], booking["direction"],
         booking["categoryId"], booking["categoryConfidencePct"], identity, booking["accountKey"]});
    ++inserted;
  }
  return {200, outcome(import_id, false, rows, inserted, proven, inferred, account_stated).dump()};
}

// The booking and the category must both be the organisation's; the row as it now stands.
HostedReply set_category(HostedBackend& backend, const std::string& organization,
                         const Json& body) {
  const Json category = backend.query(
      "SELECT id FROM banking_transaction_categories WHERE id = ? AND organization_id = ?",
      {body["p_category_id"], organization});
  // The last condition is bound to 0 or 1: without a category of this organisation it is 0, no row
  // matches and nothing changes. RETURNING gives the row after the update, so no second read is
  // needed.
  const Json changed = backend.query(
      "UPDATE banking_transactions SET category_id = ?, category_confidence_pct = 100 "
      "WHERE id = ? AND organization_id = ? AND ? RETURNING *",
      {body["p_category_id"], body["p_transaction_id"], organization, category.empty() ? 0 : 1});
  // An unknown booking and an unknown category both end here, and the answer does not tell which
  // it was.
  if (changed.empty()) {
    return hosted::rpc_refusal(400, "P0002", "transaction or category not found");
  }
  return {200, changed[0].dump()};
}

}  // namespace

// Call it once for a backend: the CREATE TABLE statements have no IF NOT EXISTS. The tables are
// made before the functions are registered, so no call can arrive without them. The handlers hold
// the backend by reference and must not outlive it.
void serve_banking(HostedBackend& backend) {
  backend.execute(kBankingSchema);
  // Shared ownership keeps the mutex alive in the handler after this function has returned.
  auto writes = std::make_shared<std::mutex>();
  backend.on_rpc("create_banking_import", [&backend, writes](const HostedCall& call) {
    // The shape comes first, as org_id can be read as text only once it is known to be there. A
    // malformed call is therefore "not found" even for someone who is not a member.
    if (!takes_import_arguments(call.body)) {
      return hosted::unknown_function("create_banking_import");
    }
    const std::string organization = call.body["org_id"].get<std::string>();
    if (!hosted::is_member_of(call, organization)) {
      return hosted::rpc_refusal(403, "42501", "not a member of this organization");
    }
    // One import at a time, so that a fingerprint and an identity are taken once.
    std::lock_guard lock(*writes);
    return import_statement(backend, organization, call.body);
  });
  backend.on_rpc("set_banking_transaction_category", [&backend](const HostedCall& call) {
    if (!hosted::takes_text_arguments(call.body, {"org_id", "p_category_id", "p_transaction_id"})) {
      return hosted::unknown_function("set_banking_transaction_category");
    }
    const std::string organization = call.body["org_id"].get<std::string>();
    if (!hosted::is_member_of(call, organization)) {
      return hosted::rpc_refusal(403, "42501", "not a member of this organization");
    }
    return set_category(backend, organization, call.body);
  });
}

}  // namespace mirevast::testing

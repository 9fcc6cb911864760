/*
 * Keeps invoices, payments, customer subscriptions and shop connections in the backend's database
 * and answers the calls that change and read them. Invoices with payments and subscriptions with
 * shops form two function lists, each registered by its own serve_ function after the tables are
 * made. The handlers limit what they touch to the organisation they are given. Creating an invoice
 * or payment can be repeated under the same operation id, in which case earlier_write supplies the
 * first row and nothing is inserted. CommerceSnapshotFunction stands apart from the database: it
 * hands out replies queued beforehand, under a mutex.
 */
#include "support/hosted/commerce_functions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <string>
#include <vector>

#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/money_tables.hpp"
#include "support/hosted/organization_functions.hpp"
#include "support/hosted/random_text.hpp"
#include "support/hosted/rpc_checks.hpp"

namespace mirevast::testing {

namespace {

using hosted::ArgumentType;
using hosted::Parameter;
using hosted::row_by_id;

// create_invoice reads these by name, so a name changed here has to change there too. The argument
// names also form the public call, whatever the columns are called.
const std::vector<Parameter>& invoice_parameters() {
  static const std::vector<Parameter> parameters{
      {"p_number_prefix", ArgumentType::text},
      {"p_issued_on", ArgumentType::text},
      {"p_customer_name", ArgumentType::text},
      {"p_customer_address", ArgumentType::text},
      {"p_tax_rate_bp", ArgumentType::integer},
      {"p_subtotal_cents", ArgumentType::integer},
      {"p_tax_cents", ArgumentType::integer},
      {"p_total_cents", ArgumentType::integer},
      {"p_currency", ArgumentType::text},
      {"p_payout_id", ArgumentType::text, true},
      {"p_items", ArgumentType::items},
      {"p_agent_operation_id", ArgumentType::text, true},
      {"p_small_business", ArgumentType::boolean},
      {"p_issuer_tax_number", ArgumentType::text, true},
      {"p_issuer_vat_id", ArgumentType::text, true},
      {"p_service_date_from", ArgumentType::text},
      {"p_service_date_to", ArgumentType::text, true},
      {"p_due_on", ArgumentType::text, true},
      {"p_buyer_reference", ArgumentType::text, true},
      {"p_customer_postal_code", ArgumentType::text, true},
      {"p_customer_city", ArgumentType::text, true},
      {"p_customer_country_code", ArgumentType::text},
      {"p_customer_electronic_address", ArgumentType::text, true},
      {"p_customer_electronic_address_scheme", ArgumentType::text, true}};
  return parameters;
}

// The size check together with the five names means exactly these keys: an extra or missing one
// fails. Each key is looked for before it is indexed, as a const object may not be indexed by an
// absent key. Quantities and amounts must be JSON integers, so 1.5 and "2" are refused; signs and
// sums are not checked.
bool is_item(const Json& item) {
  return item.is_object() && item.size() == 5 && item.contains("description") &&
         item["description"].is_string() &&
         std::ranges::all_of(
             std::vector<const char*>{"quantity", "unitPriceCents", "lineTotalCents", "taxRateBp"},
             [&](const char* name) {
               return item.contains(name) && item[name].is_number_integer();
             });
}

// 1 + the highest running number of the organisation's "<prefix>-NNN" invoices.
int next_number(HostedBackend& backend, const std::string& organization,
                const std::string& prefix) {
  // Fetches all the organisation's numbers and sorts them out in code. With the prefix "RE-2025"
  // and the invoices "RE-2025-001", "RE-2025-007" and "RE-2025-7b", the highest is 7 and the
  // result 8.
  const Json numbers = backend.query(
      "SELECT invoice_number FROM commerce_invoices WHERE organization_id = ?", {organization});
  int highest = 0;
  for (const Json& row : numbers) {
    const std::string number = row["invoice_number"].get<std::string>();
    // The dash belongs to the comparison; without it "RE-20251-004" would count for the prefix
    // "RE-2025".
    if (!number.starts_with(prefix + "-")) {
      continue;
    }
    const std::string_view digits = std::string_view(number).substr(prefix.size() + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole rest must be a number that fits an int. For the prefix "RE", the invoice
    // "RE-2025-001" leaves "2025-001", where parsing stops at the dash, so it is skipped.
    if (error == std::errc() && end == digits.data() + digits.size()) {
      highest = std::max(highest, value);
    }
  }
  // With no matching invoice this is 1. Gaps below the highest number are not filled.
  return highest + 1;
}

// Item ids that sort in the order the items were made, as the reads order them by id.
std::string item_id() {
  // The counter is shared by all backends in the process and atomic, so calls on several threads
  // get different values.
  static std::atomic<unsigned> made{0};
  std::string id = hosted::random_uuid();
  // Eight hex digits replace the first group of the UUID: the third item gets an id starting
  // "00000003-". The zero padding makes text order equal counting order, and the random rest
  // stays.
  const std::string counter = fmt::format("{:08x}", ++made);
  id.replace(0, counter.size(), counter);
  return id;
}

// The organisation's row made under the operation id; another organisation's is a conflict.
std::optional<HostedReply> earlier_write(HostedBackend& backend, std::string_view select,
                                         const std::string& organization, const Json& operation) {
  // Without an operation id there is nothing to recognise a repeat by, so two such calls make two
  // rows.
  if (operation.is_null()) {
    return std::nullopt;
  }
  // The select must take the operation id as its one placeholder and name the owning organisation
  // "owner". It is not limited to one organisation, otherwise the conflict below could not be
  // seen.
  const Json rows = backend.query(std::string(select), {operation});
  if (rows.empty()) {
    return std::nullopt;
  }
  // 23505 is PostgreSQL's unique violation. The other organisation's row is not shown to the
  // caller.
  if (rows[0]["owner"] != organization) {
    return hosted::rpc_refusal(409, "23505", "duplicate key value violates unique constraint");
  }
  // The helper column is removed so that it doesn't reach the client. The other arguments of the
  // repeated call are not compared: the first row is returned even if they differ.
  Json row = rows[0];
  row.erase("owner");
  return HostedReply{200, row.dump()};
}

// Checks the items, looks for an earlier write, and only then takes a number and inserts. A
// repeated call therefore uses up no number, and one with invalid items gets 400 before any
// lookup.
HostedReply create_invoice(HostedBackend& backend, const std::string& organization,
                           const Json& body) {
  if (!std::ranges::all_of(body["p_items"], is_item)) {
    return hosted::rpc_refusal(400, "22023", "invalid items");
  }
  if (auto earlier =
          earlier_write(backend,
                        "SELECT organization_id AS owner, * FROM commerce_invoices WHERE "
                        "agent_operation_id = ?",
                        organization, body["p_agent_operation_id"])) {
    return *earlier;
  }
  const std::string prefix = body["p_number_prefix"].get<std::string>();
  // Pads to three digits and grows beyond that: 7 gives "-007", 1234 gives "-1234".
  const std::string number =
      fmt::format("{}-{:03}", prefix, next_number(backend, organization, prefix));
  const std::string id = hosted::random_uuid();
  // Status is the literal 'issued', so the values go straight from currency to payout. A new
  // column has to be put at the same position in the column list, the placeholders and the values.
  // The totals are stored as sent, not recalculated from the items.
  backend.query(
      "INSERT INTO commerce_invoices (id, organization_id, invoice_number, issued_on, "
      "customer_name, customer_address, tax_rate_bp, subtotal_cents, tax_cents, total_cents, "
      "currency, status, payout_id, small_business, issuer_tax_number, issuer_vat_id, "
      "service_date_from, service_date_to, due_on, buyer_reference, customer_postal_code, "
      "customer_city, customer_country_code, customer_electronic_address, "
      "customer_electronic_address_scheme, agent_operation_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, 'issued', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {id,
       organization,
       number,
       body["p_issued_on"],
       body["p_customer_name"],
       body["p_customer_address"],
       body["p_tax_rate_bp"],
       body["p_subtotal_cents"],
       body["p_tax_cents"],
       body["p_total_cents"],
       body["p_currency"],
       body["p_payout_id"],
       body["p_small_business"],
       body["p_issuer_tax_number"],
       body["p_issuer_vat_id"],
       body["p_service_date_from"],
       body["p_service_date_to"],
       body["p_due_on"],
       body["p_buyer_reference"],
       body["p_customer_postal_code"],
       body["p_customer_city"],
       body["p_customer_country_code"],
       body["p_customer_electronic_address"],
       body["p_customer_electronic_address_scheme"],
       body["p_agent_operation_id"]});
  // Runs after the invoice insert because the items refer to its id. item_id keeps them in the
  // order of the array.
  for (const Json& item : body["p_items"]) {
    backend.query(
        "INSERT INTO commerce_invoice_items (id, invoice_id, description, quantity, "
        "unit_price_cents, line_total_cents, tax_rate_bp) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {item_id(), id, item["description"], item["quantity"], item["unitPriceCents"],
         item["lineTotalCents"], item["taxRateBp"]});
  }
  return {200, row_by_id(backend, "commerce_invoices", id).dump()};
}

// False both for an unknown invoice and for another organisation's, so the callers answer the two
// alike.
bool is_invoice_of(HostedBackend& backend, const std::string& organization, const Json& id) {
  return !backend
              .query("SELECT id FROM commerce_invoices WHERE id = ? AND organization_id = ?",
                     {id, organization})
              .empty();
}

// The ownership check allows the update to go by id alone. A second call overwrites the path.
HostedReply set_pdf_path(HostedBackend& backend, const std::string& organization,
                         const Json& body) {
  if (!is_invoice_of(backend, organization, body["p_invoice_id"])) {
    return hosted::rpc_refusal(404, "P0002", "invoice not found");
  }
  backend.query("UPDATE commerce_invoices SET pdf_path = ? WHERE id = ?",
                {body["p_pdf_path"], body["p_invoice_id"]});
  return {200, row_by_id(backend, "commerce_invoices", body["p_invoice_id"]).dump()};
}

// Refusals come in a fixed order: an invoice the organisation lacks, then the amount, then an
// operation id used by another organisation. Repeated calls pass the first two checks again before
// the earlier payment is returned.
HostedReply record_payment(HostedBackend& backend, const std::string& organization,
                           const Json& body) {
  if (!is_invoice_of(backend, organization, body["p_invoice_id"])) {
    return hosted::rpc_refusal(404, "P0002", "invoice not found");
  }
  // 23514 is PostgreSQL's check violation. 1 is the smallest amount accepted, and a refund can't
  // be entered as a negative payment. The amount is not compared with the invoice total.
  if (body["p_amount_cents"].get<std::int64_t>() <= 0) {
    return hosted::rpc_refusal(400, "23514", "amount_cents must be positive");
  }
  // A payment is stored without an organisation, so the owner comes from its invoice. Selecting
  // p.* keeps the invoice's own columns out of the reply.
  if (auto earlier =
          earlier_write(backend,
                        "SELECT i.organization_id AS owner, p.* FROM commerce_invoice_payments p "
                        "JOIN commerce_invoices i ON i.id = p.invoice_id WHERE "
                        "p.agent_operation_id = ?",
                        organization, body["p_agent_operation_id"])) {
    return *earlier;
  }
  const std::string id = hosted::random_uuid();
  backend.query(
      "INSERT INTO commerce_invoice_payments (id, invoice_id, paid_on, amount_cents, method, "
      "note, agent_operation_id) VALUES (?, ?, ?, ?, ?, ?, ?)",
      {id, body["p_invoice_id"], body["p_paid_on"], body["p_amount_cents"], body["p_method"],
       body["p_note"], body["p_agent_operation_id"]});
  return {200, row_by_id(backend, "commerce_invoice_payments", id).dump()};
}

// The subquery restricts the delete to payments on the organisation's invoices. An unknown or
// foreign payment deletes nothing and is still answered with 204, so the call can be repeated.
HostedReply delete_payment(HostedBackend& backend, const std::string& organization,
                           const Json& body) {
  backend.query(
      "DELETE FROM commerce_invoice_payments WHERE id = ? AND invoice_id IN "
      "(SELECT id FROM commerce_invoices WHERE organization_id = ?)",
      {body["p_payment_id"], organization});
  return {204, ""};
}

// Payments of 3000 and 2000 on one invoice give a single row with paid_cents 5000. An invoice
// without payments has no row at all, so a reader has to take absence as zero.
HostedReply paid_totals(HostedBackend& backend, const std::string& organization, const Json&) {
  return {200, backend
                   .query("SELECT p.invoice_id, SUM(p.amount_cents) AS paid_cents "
                          "FROM commerce_invoice_payments p JOIN commerce_invoices i "
                          "ON i.id = p.invoice_id WHERE i.organization_id = ? "
                          "GROUP BY p.invoice_id",
                          {organization})
                   .dump()};
}

// upsert_shop depends on the UNIQUE constraint: SQLite rejects an ON CONFLICT target that no
// unique index covers. The defaults for status and source matter too, because create_subscription
// sets neither.
constexpr std::string_view kCommerceRecordSchema = R"sql(
CREATE TABLE IF NOT EXISTS commerce_customer_subscriptions (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  customer_name TEXT NOT NULL,
  customer_email TEXT,
  plan_name TEXT NOT NULL,
  amount_cents INTEGER NOT NULL,
  currency TEXT NOT NULL,
  interval TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'active',
  source TEXT NOT NULL DEFAULT 'manual',
  started_at TEXT NOT NULL,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
CREATE TABLE IF NOT EXISTS commerce_shop_connections (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  shop_domain TEXT NOT NULL,
  client_id TEXT NOT NULL,
  scope TEXT NOT NULL,
  shop_name TEXT,
  connected_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  last_synced_at TEXT,
  last_error TEXT,
  UNIQUE (organization_id, shop_domain)
);
)sql";

// Leaves out organization_id and does not filter by it, so it may only be used with an id just
// made or already checked against the organisation.
constexpr std::string_view kSubscriptionSelect =
    "SELECT id, customer_name, customer_email, plan_name, amount_cents, currency, interval, "
    "status, source, started_at, created_at FROM commerce_customer_subscriptions WHERE id = ?";

// Answers with the row as stored, read back so that the defaults for status, source and created_at
// are included.
HostedReply create_subscription(HostedBackend& backend, const std::string& organization,
                                const Json& body) {
  const std::string id = hosted::random_uuid();
  backend.query(
      "INSERT INTO commerce_customer_subscriptions (id, organization_id, customer_name, "
      "customer_email, plan_name, amount_cents, currency, interval, started_at) VALUES (?, ?, ?, "
      "?, ?, ?, ?, ?, ?)",
      {id, organization, body["p_customer_name"], body["p_customer_email"], body["p_plan_name"],
       body["p_amount_cents"], body["p_currency"], body["p_interval"], body["p_started_at"]});
  return {200, backend.query(kSubscriptionSelect, {id})[0].dump()};
}

HostedReply set_subscription_status(HostedBackend& backend, const std::string& organization,
                                    const Json& body) {
  // Checks ownership and writes in one statement; RETURNING gives a row only if something matched.
  // Setting the status it already has still counts as a match.
  const Json changed = backend.query(
      "UPDATE commerce_customer_subscriptions SET status = ? WHERE id = ? AND organization_id = "
      "? RETURNING id",
      {body["p_status"], body["p_subscription_id"], organization});
  if (changed.empty()) {
    return hosted::rpc_refusal(404, "P0002", "subscription not found");
  }
  // Answers an array holding the row, whereas create_subscription answers the row itself.
  return {200, backend.query(kSubscriptionSelect, {body["p_subscription_id"]}).dump()};
}

// Deleting an id that is unknown or belongs to another organisation removes nothing and is not
// reported.
HostedReply delete_subscription(HostedBackend& backend, const std::string& organization,
                                const Json& body) {
  backend.query("DELETE FROM commerce_customer_subscriptions WHERE id = ? AND organization_id = ?",
                {body["p_subscription_id"], organization});
  return {204, ""};
}

// Connecting the same domain again updates client id, scope and name only. The row keeps its first
// id, connected_at and sync fields, and the UUID generated for this call is dropped. A null shop
// name overwrites a stored one.
HostedReply upsert_shop(HostedBackend& backend, const std::string& organization, const Json& body) {
  const Json rows = backend.query(
      "INSERT INTO commerce_shop_connections (id, organization_id, shop_domain, client_id, scope, "
      "shop_name) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (organization_id, shop_domain) DO UPDATE "
      "SET client_id = excluded.client_id, scope = excluded.scope, shop_name = excluded.shop_name "
      "RETURNING id, shop_domain, client_id, scope, shop_name, connected_at, last_synced_at, "
      "last_error",
      {hosted::random_uuid(), organization, body["p_shop_domain"], body["p_client_id"],
       body["p_scope"], body["p_shop_name"]});
  return {200, rows.at(0).dump()};
}

// Takes no shop argument: all of the organisation's connections go at once.
HostedReply disconnect_shop(HostedBackend& backend, const std::string& organization, const Json&) {
  backend.query("DELETE FROM commerce_shop_connections WHERE organization_id = ?", {organization});
  return {204, ""};
}

// Registered apart from the invoice functions, so a test can serve one set without the other. The
// handlers rely on the arguments declared here being present.
const std::vector<hosted::OrganizationFunction>& subscription_functions() {
  static const std::vector<hosted::OrganizationFunction> all{
      {"create_commerce_customer_subscription",
       {{"p_customer_name", ArgumentType::text},
        {"p_customer_email", ArgumentType::text, true},
        {"p_plan_name", ArgumentType::text},
        {"p_amount_cents", ArgumentType::integer},
        {"p_currency", ArgumentType::text},
        {"p_interval", ArgumentType::text},
        {"p_started_at", ArgumentType::text}},
       create_subscription},
      {"set_commerce_customer_subscription_status",
       {{"p_subscription_id", ArgumentType::text}, {"p_status", ArgumentType::text}},
       set_subscription_status},
      {"delete_commerce_customer_subscription",
       {{"p_subscription_id", ArgumentType::text}},
       delete_subscription},
      {"upsert_commerce_shop_connection",
       {{"p_shop_domain", ArgumentType::text},
        {"p_client_id", ArgumentType::text},
        {"p_scope", ArgumentType::text},
        {"p_shop_name", ArgumentType::text, true}},
       upsert_shop},
      {"disconnect_commerce_shop", {}, disconnect_shop},
  };
  return all;
}

// Built once, on first use, and kept until the program ends. Functions without arguments still
// receive a body, which paid_totals ignores.
const std::vector<hosted::OrganizationFunction>& functions() {
  static const std::vector<hosted::OrganizationFunction> all{
      {"create_commerce_invoice", invoice_parameters(), create_invoice},
      {"set_commerce_invoice_pdf_path",
       {{"p_invoice_id", ArgumentType::text}, {"p_pdf_path", ArgumentType::text}},
       set_pdf_path},
      {"record_commerce_invoice_payment",
       {{"p_invoice_id", ArgumentType::text},
        {"p_paid_on", ArgumentType::text},
        {"p_amount_cents", ArgumentType::integer},
        {"p_method", ArgumentType::text},
        {"p_note", ArgumentType::text, true},
        {"p_agent_operation_id", ArgumentType::text, true}},
       record_payment},
      {"delete_commerce_invoice_payment", {{"p_payment_id", ArgumentType::text}}, delete_payment},
      {"commerce_invoice_paid_totals", {}, paid_totals},
  };
  return all;
}

}  // namespace

// Makes the tables without registering functions, for a caller that needs only the rows. Called
// before serve_brain_graph, it ensures that the full subscription table is the one kept.
void create_commerce_record_tables(HostedBackend& backend) {
  backend.execute(kCommerceRecordSchema);
}

// Tables first, so that a call arriving right after registration finds them.
void serve_commerce_subscriptions(HostedBackend& backend) {
  create_commerce_record_tables(backend);
  hosted::serve_organization_functions(backend, subscription_functions());
}

// The registered handler holds a pointer to this object, so the object must stay at its address
// and outlive any request for the function.
CommerceSnapshotFunction::CommerceSnapshotFunction(HostedBackend& backend) {
  backend.on_function("shopify-commerce-snapshot", [this](const HostedCall&) { return next(); });
}

// Replies are handed out in the order they were scripted, one per request. The lock is needed
// because a request may be answered on a server thread while the test adds another.
void CommerceSnapshotFunction::script(HostedReply reply) {
  const std::lock_guard lock(mutex_);
  replies_.push_back(std::move(reply));
}

HostedReply CommerceSnapshotFunction::next() {
  const std::lock_guard lock(mutex_);
  // Running out is answered with a recognisable 500 instead of a repeat of the last reply, so one
  // request too many shows up in the test.
  if (replies_.empty()) {
    return {500, R"({"error":"nothing scripted"})"};
  }
  // The reply is moved out before pop_front destroys its slot in the queue.
  HostedReply reply = std::move(replies_.front());
  replies_.pop_front();
  return reply;
}

// Makes only the money tables. A test that also uses subscriptions or shops has to call
// serve_commerce_subscriptions as well.
void serve_commerce_invoices(HostedBackend& backend) {
  create_money_tables(backend);
  hosted::serve_organization_functions(backend, functions());
}

}  // namespace mirevast::testing

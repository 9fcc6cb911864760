/*
 * Answers the calls that create, change, delete and link payouts by running SQL on the backend's
 * tables. The table at the end pairs each function's name and arguments with its handler, and a
 * call is checked against it before the handler runs. The handlers therefore read the body's
 * fields without checking them, but look up ownership themselves before they touch a row by its
 * id. A write that leaves a row answers with that row read back.
 */
#include "support/hosted/payout_functions.hpp"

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

HostedReply payout_not_found() {
  return hosted::rpc_refusal(404, "P0002", "payout not found");
}

HostedReply payout_row(HostedBackend& backend, const Json& id) {
  return {200, hosted::row_by_id(backend, "payouts", id).dump()};
}

// The table name is joined into the SQL because a placeholder can only stand for a value; the
// callers pass literals. A row of another organisation counts as absent, just like an unknown id.
bool holds(HostedBackend& backend, std::string_view table, const std::string& organization,
           const Json& id) {
  return !backend
              .query(
                  "SELECT id FROM " + std::string(table) + " WHERE id = ? AND organization_id = ?",
                  {id, organization})
              .empty();
}

bool is_positive(const Json& amount) {
  return amount.get<std::int64_t>() > 0;
}

HostedReply create_payout(HostedBackend& backend, const std::string& organization,
                          const Json& body) {
  if (!is_positive(body["p_amount_cents"])) {
    return hosted::rpc_refusal(400, "23514", "amount_cents must be positive");
  }
  // A repeated operation id answers with the earlier payout even if the other arguments differ
  // now. As the functions run one at a time, no second call can slip in between this search and
  // the insert. A null id skips the search, so each such call adds a payout.
  const Json& operation = body["p_agent_operation_id"];
  if (!operation.is_null()) {
    const Json earlier =
        backend.query("SELECT id FROM payouts WHERE organization_id = ? AND agent_operation_id = ?",
                      {organization, operation});
    if (!earlier.empty()) {
      return payout_row(backend, earlier[0]["id"]);
    }
  }
  const std::string id = hosted::random_uuid();
  backend.query(
      "INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, currency, "
      "customer_reference, description, agent_operation_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {id, organization, body["p_occurred_on"], body["p_amount_cents"], body["p_currency"],
       body["p_customer_reference"], body["p_description"], operation});
  return payout_row(backend, id);
}

HostedReply update_payout(HostedBackend& backend, const std::string& organization,
                          const Json& body) {
  // Ownership is checked first, so another organisation's payout with an amount of 0 gets 404, not
  // 400. The UPDATE below names only the id and relies on this check.
  if (!holds(backend, "payouts", organization, body["p_payout_id"])) {
    return payout_not_found();
  }
  if (!is_positive(body["p_amount_cents"])) {
    return hosted::rpc_refusal(400, "23514", "amount_cents must be positive");
  }
  backend.query(
      "UPDATE payouts SET occurred_on = ?, amount_cents = ?, description = ? WHERE id = ?",
      {body["p_occurred_on"], body["p_amount_cents"], body["p_description"], body["p_payout_id"]});
  return payout_row(backend, body["p_payout_id"]);
}

HostedReply delete_payout(HostedBackend& backend, const std::string& organization,
                          const Json& body) {
  if (!holds(backend, "payouts", organization, body["p_payout_id"])) {
    return payout_not_found();
  }
  backend.query("DELETE FROM payouts WHERE id = ?", {body["p_payout_id"]});
  return {204, ""};
}

HostedReply link_payout_invoice(HostedBackend& backend, const std::string& organization,
                                const Json& body) {
  // Both ids must belong to the organisation; an unknown invoice gets the same "payout not found"
  // as an unknown payout.
  if (!holds(backend, "payouts", organization, body["p_payout_id"]) ||
      !holds(backend, "commerce_invoices", organization, body["p_invoice_id"])) {
    return payout_not_found();
  }
  backend.query("UPDATE payouts SET invoice_id = ? WHERE id = ?",
                {body["p_invoice_id"], body["p_payout_id"]});
  return payout_row(backend, body["p_payout_id"]);
}

const std::vector<hosted::OrganizationFunction>& payout_function_table() {
  // Static, because the backend goes on using the table after this call has returned. A third
  // value of true marks an argument that may be null.
  static const std::vector<hosted::OrganizationFunction> all{
      {"create_payout",
       {{"p_occurred_on", ArgumentType::text},
        {"p_amount_cents", ArgumentType::integer},
        {"p_currency", ArgumentType::text},
        {"p_customer_reference", ArgumentType::text, true},
        {"p_description", ArgumentType::text},
        {"p_agent_operation_id", ArgumentType::text, true}},
       create_payout},
      {"update_payout",
       {{"p_payout_id", ArgumentType::text},
        {"p_occurred_on", ArgumentType::text},
        {"p_amount_cents", ArgumentType::integer},
        {"p_description", ArgumentType::text}},
       update_payout},
      {"delete_payout", {{"p_payout_id", ArgumentType::text}}, delete_payout},
      {"link_payout_invoice",
       {{"p_payout_id", ArgumentType::text}, {"p_invoice_id", ArgumentType::text}},
       link_payout_invoice},
  };
  return all;
}

}  // namespace

void serve_payout_functions(HostedBackend& backend) {
  // The tables come first, so that no function can be called before they exist.
  create_money_tables(backend);
  hosted::serve_organization_functions(backend, payout_function_table());
}

}  // namespace mirevast::testing

/*
 * Describes database functions as data: an entry names a function, its table and the column each
 * argument fills, and create checks the call, builds one INSERT from the entry and answers the
 * stored row. Only names from the static entries become SQL text; values from the request are
 * bound as parameters. serve_migration_targets registers a handler for each entry and leaves
 * payouts, table creation and the memory service to their own modules.
 */
#include "support/hosted/migration_routes.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/hosted/commerce_functions.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/memory_service.hpp"
#include "support/hosted/networking_functions.hpp"
#include "support/hosted/payout_functions.hpp"
#include "support/hosted/random_text.hpp"
#include "support/hosted/rpc_checks.hpp"

namespace mirevast::testing {

namespace {

// One creating function: its arguments after "org_id", each with the column it fills and
// whether it must be a JSON integer, and what follows the VALUES list (an upsert's clause).
struct Argument {
  const char* name;
  const char* column;
  bool integer = false;
};

struct CreateFunction {
  const char* name;
  const char* table;
  std::vector<Argument> arguments;
  const char* on_conflict = "";
};

// A function-local static, because the registered handlers keep references to its entries; a list
// returned by value would leave them dangling.
const std::vector<CreateFunction>& create_functions() {
  static const std::vector<CreateFunction> functions{
      {"create_networking_lead",
       "networking_leads",
       {{"p_platform", "platform"},
        {"p_platform_user_id", "platform_user_id"},
        {"p_display_name", "display_name"},
        {"p_source_content_id", "source_content_id"},
        {"p_initial_score", "ai_score", true}}},
      {"create_commerce_customer_subscription",
       "commerce_customer_subscriptions",
       {{"p_customer_name", "customer_name"},
        {"p_customer_email", "customer_email"},
        {"p_plan_name", "plan_name"},
        {"p_amount_cents", "amount_cents", true},
        {"p_currency", "currency"},
        {"p_interval", "interval"},
        {"p_started_at", "started_at"}}},
      {"upsert_commerce_shop_connection",
       "commerce_shop_connections",
       {{"p_shop_domain", "shop_domain"},
        {"p_client_id", "client_id"},
        {"p_scope", "scope"},
        {"p_shop_name", "shop_name"}},
       " ON CONFLICT (organization_id, shop_domain) DO UPDATE SET client_id = excluded.client_id, "
       "scope = excluded.scope, shop_name = excluded.shop_name"},
  };
  return functions;
}

// Exactly the function's arguments, an integer where one belongs.
bool takes_arguments(const CreateFunction& function, const Json& body) {
  // The extra one is org_id, so create_networking_lead with its five arguments needs six keys. An
  // equal count with every name present leaves no room for an unknown key.
  if (body.size() != function.arguments.size() + 1 || !body.contains("org_id") ||
      !body["org_id"].is_string()) {
    return false;
  }
  return std::ranges::all_of(function.arguments, [&](const Argument& argument) {
    return body.contains(argument.name) &&
           (!argument.integer || body[argument.name].is_number_integer());
  });
}

// Columns, placeholders and params grow in the same order; the shop connection ends with six of
// each. When its conflict clause updates an existing row, that row keeps its id, the new UUID is
// dropped, and RETURNING still yields the row.
Json inserted_row(HostedBackend& backend, const CreateFunction& function,
                  const std::string& organization, const Json& body) {
  std::string columns = "id, organization_id";
  std::string values = "?, ?";
  std::vector<Json> params{hosted::random_uuid(), organization};
  for (const Argument& argument : function.arguments) {
    columns += std::string(", ") + argument.column;
    values += ", ?";
    params.push_back(body[argument.name]);
  }
  const Json rows =
      backend.query("INSERT INTO " + std::string(function.table) + " (" + columns + ") VALUES (" +
                        values + ")" + function.on_conflict + " RETURNING *",
                    params);
  return rows.at(0);
}

HostedReply create(HostedBackend& backend, const CreateFunction& function, const HostedCall& call) {
  if (!takes_arguments(function, call.body)) {
    return hosted::unknown_function(function.name);
  }
  const std::string organization = call.body["org_id"].get<std::string>();
  if (!hosted::is_member_of(call, organization)) {
    return hosted::rpc_refusal(403, "42501", "not a member of this organization");
  }
  try {
    return {200, inserted_row(backend, function, organization, call.body).dump()};
  } catch (const std::runtime_error& refused) {
    return hosted::rpc_refusal(409, "23505", refused.what());
  }
}

}  // namespace

void serve_migration_targets(HostedBackend& backend) {
  serve_payout_functions(backend);
  // Tables only: create_networking_lead is served from the entry above, which has no conflict
  // clause. A second lead for the same platform user is therefore refused by the table's UNIQUE
  // constraint, where create_lead would answer the existing one.
  create_networking_tables(backend);
  create_commerce_record_tables(backend);
  for (const CreateFunction& function : create_functions()) {
    backend.on_rpc(function.name, [&backend, &function](const HostedCall& call) {
      return create(backend, function, call);
    });
  }
  serve_memory_service(backend);
}

}  // namespace mirevast::testing

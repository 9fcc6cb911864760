#include "support/hosted/seed.hpp"

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "support/hosted/banking_functions.hpp"
#include "support/hosted/brain_functions.hpp"
#include "support/hosted/commerce_functions.hpp"
#include "support/hosted/goal_tables.hpp"
#include "support/hosted/identity_table.hpp"
#include "support/hosted/memory_service.hpp"
#include "support/hosted/migration_routes.hpp"
#include "support/hosted/networking_functions.hpp"
#include "support/hosted/operator_console.hpp"
#include "support/hosted/payout_functions.hpp"
#include "support/hosted/research_functions.hpp"
#include "support/hosted/social_functions.hpp"
#include "support/hosted/trading_functions.hpp"

namespace mirevast::testing {

namespace {

void run_scripts(HostedBackend& backend, const Json& sql) {
  if (sql.is_string()) {
    backend.execute(sql.get<std::string>());
    return;
  }
  for (const auto& script : sql) {
    backend.execute(script.get<std::string>());
  }
}

void add_seeded_user(HostedBackend& backend, const Json& user) {
  const std::string id = backend.add_user(
      {user.at("email").get<std::string>(), user.at("password").get<std::string>(),
       user.value("id", std::string()), user.value("status", std::string("active")),
       user.value("email_confirmed", true)});
  for (const auto& membership : user.value("memberships", Json::array())) {
    backend.add_membership(id, membership.at("organization_id").get<std::string>(),
                           membership.value("role", std::string("member")));
  }
}

// The hosted parts a domain's tests otherwise add themselves: "identity" (the assistant
// identity's table), "migration" (the targets of moving local data into the cloud),
// "commerce" (the money tables and their invoice functions), "payouts" (the money tables and
// the payout functions), "banking" (the banking tables and the statement import),
// "networking" (the leads, outreach templates and messages with their functions),
// "goals" (the goals table), "research" (the research, e-mail and ranking functions), "brain"
// (the knowledge graph with its functions and the hubs' tables), "social" (the social
// connections' cloud copy and its functions), "subscriptions" (the customer subscriptions and
// shop connection with their functions).
// "trading" (the market data table and the candle import and analysis functions), "memory"
// (the account's memories with their function).
void serve_parts(HostedBackend& backend, const Json& parts) {
  for (const auto& part : parts) {
    const std::string name = part.get<std::string>();
    if (name == "identity") {
      create_identity_table(backend);
    } else if (name == "migration") {
      serve_migration_targets(backend);
    } else if (name == "commerce") {
      serve_commerce_invoices(backend);
    } else if (name == "payouts") {
      serve_payout_functions(backend);
    } else if (name == "banking") {
      serve_banking(backend);
    } else if (name == "networking") {
      serve_networking(backend);
    } else if (name == "goals") {
      create_goal_tables(backend);
    } else if (name == "research") {
      ResearchFunctions::serve(backend, {.accounts = 1234});
    } else if (name == "brain") {
      serve_brain_graph(backend);
    } else if (name == "social") {
      serve_social_connections(backend);
    } else if (name == "subscriptions") {
      serve_commerce_subscriptions(backend);
    } else if (name == "trading") {
      serve_trading_functions(backend);
    } else if (name == "memory") {
      serve_memory_service(backend);
    } else {
      throw std::invalid_argument("unknown hosted part " + name);
    }
  }
}

FaultAction fault_action(const std::string& name) {
  static const std::map<std::string, FaultAction> actions{
      {"answer", FaultAction::answer},
      {"delay", FaultAction::delay},
      {"cut_body", FaultAction::cut_body},
      {"malformed_json", FaultAction::malformed_json},
      {"serve_then_cut", FaultAction::serve_then_cut}};
  const auto found = actions.find(name);
  if (found == actions.end()) {
    throw std::invalid_argument("unknown fault action " + name);
  }
  return found->second;
}

// Faults ordered before the first request, for a program that cannot be reached from inside.
void add_faults(HostedBackend& backend, const Json& faults) {
  for (const auto& fault : faults) {
    backend.add_fault({.method = fault.value("method", std::string()),
                       .path_prefix = fault.at("path_prefix").get<std::string>(),
                       .action = fault_action(fault.at("action").get<std::string>()),
                       .status = fault.value("status", 200),
                       .body = fault.value("body", std::string()),
                       .delay = std::chrono::milliseconds(fault.value("delay_ms", 0)),
                       .times = fault.value("times", 0),
                       .skip = fault.value("skip", 0)});
  }
}

void serve_operators(HostedBackend& backend, const Json& operators) {
  OperatorConsole console;
  console.operator_emails = operators.value("emails", std::vector<std::string>{});
  console.members = operators.value("members", std::int64_t{0});
  serve_operator_console(backend, std::move(console));
}

}  // namespace

Json built_in_seed() {
  return Json{
      {"organizations", {{{"id", "7d1f0c52-3b8e-4a51-9e0d-5c2b1a7f4e10"}, {"name", "Demo GmbH"}}}},
      {"users",
       {{{"email", "demo@mirevast.test"},
         {"password", "mirevast-demo"},
         {"id", "2f6b9a14-8c3d-4e7f-a1b2-93c4d5e6f708"},
         {"memberships",
          {{{"organization_id", "7d1f0c52-3b8e-4a51-9e0d-5c2b1a7f4e10"}, {"role", "owner"}}}}}}}};
}

std::expected<Json, std::string> read_seed_file(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) {
    return std::unexpected("cannot read the seed file " + path.string());
  }
  std::stringstream text;
  text << file.rdbuf();
  Json seed = Json::parse(text.str(), nullptr, false);
  if (!seed.is_object()) {
    return std::unexpected("the seed file " + path.string() + " is not a JSON object");
  }
  return seed;
}

void apply_seed(HostedBackend& backend, const Json& seed) {
  if (seed.contains("access_token_lifetime")) {
    backend.set_access_token_lifetime(
        std::chrono::seconds(seed.at("access_token_lifetime").get<std::int64_t>()));
  }
  backend.set_email_confirmation(seed.value("email_confirmation", false));
  if (seed.contains("sql")) {
    run_scripts(backend, seed.at("sql"));
  }
  serve_parts(backend, seed.value("serve", Json::array()));
  add_faults(backend, seed.value("faults", Json::array()));
  if (seed.contains("operators")) {
    serve_operators(backend, seed.at("operators"));
  }
  for (const auto& organization : seed.value("organizations", Json::array())) {
    backend.add_organization(organization.at("id").get<std::string>(),
                             organization.at("name").get<std::string>());
  }
  for (const auto& user : seed.value("users", Json::array())) {
    add_seeded_user(backend, user);
  }
}

}  // namespace mirevast::testing

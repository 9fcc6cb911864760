/*
 * Handles three research commands, each of which reads the stored cloud settings and lets their
 * enabled flag choose between the hosted function and the built-in API service. Hosted searches
 * also need a session, which is looked up only once that route is chosen. The web search passes
 * failures on as command errors, while the connection test answers false when nobody is signed in
 * or the request fails.
 */
#include "domains/research/research_commands.hpp"

#include "base/try.hpp"
#include "cloud/session_store.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "domains/research/research_api.hpp"
#include "domains/research/research_cloud.hpp"
#include "domains/research/research_error_commands.hpp"
#include "runtime/build_info.hpp"

namespace mirevast::research {

namespace {

constexpr auto kOwner = commands::Subsystem::research;

// ApiService holds only views, so whatever is put in here has to outlive the call that uses it.
ApiService built_api_service() {
  return {build_info::kApiBaseUrl, build_info::kVersion};
}

commands::Outcome web_search_command(commands::Call& call) {
  // Checked before the settings, so a call without a query fails without any lookup or request.
  MIREVAST_TRY(const std::string query, commands::required_text(call, "query"));
  MIREVAST_TRY(const cloud::CloudSettings settings, commands::stored_cloud_settings(call));
  if (!settings.enabled) {
    auto results = search_web_api(built_api_service(), query);
    if (!results) {
      // The API route's failure is already a text for display and is wrapped as it stands.
      return std::unexpected(commands::command_error(std::move(results.error())));
    }
    return search_results_json(*results);
  }
  MIREVAST_TRY(const auto session, commands::current_session(call, settings));
  // A failed lookup has already returned above; an empty session means that nobody is signed in.
  if (!session) {
    return std::unexpected(commands::command_error(std::string(cloud::kSignInRequired)));
  }
  MIREVAST_TRY(const auto results, search_web_cloud(settings, session->access_token.view(), query));
  return search_results_json(results);
}

commands::Outcome research_backend_status_command(commands::Call& call) {
  MIREVAST_TRY(const cloud::CloudSettings settings, commands::stored_cloud_settings(call));
  if (settings.enabled) {
    // Nothing is sent in cloud mode: true says that the mode is on, not that a session exists or
    // the function answers.
    return Json{{"configured", true}, {"via", "cloud"}};
  }
  return Json{{"configured", check_research_health(built_api_service())}, {"via", "localBackend"}};
}

commands::Outcome test_exa_connection_command(commands::Call& call) {
  MIREVAST_TRY(const cloud::CloudSettings settings, commands::stored_cloud_settings(call));
  if (!settings.enabled) {
    return Json(test_research_api(built_api_service()));
  }
  MIREVAST_TRY(const auto session, commands::current_session(call, settings));
  if (!session) {
    return Json(false);
  }
  // The hosted route is tested with a real search for "test". Its results are dropped, and an
  // empty list still counts as a working connection.
  return Json(search_web_cloud(settings, session->access_token.view(), "test").has_value());
}

}  // namespace

void register_research_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"web_search", Kind::async, kOwner, false, web_search_command});
  registry.add(
      {"research_backend_status", Kind::async, kOwner, false, research_backend_status_command});
  registry.add({"test_exa_connection", Kind::async, kOwner, false, test_exa_connection_command});
}

}  // namespace mirevast::research

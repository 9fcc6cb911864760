/*
 * Registers two commands for the front end: one gives the last ambiguity check as JSON, the other
 * works through cloud settings, session and usage read in that order and gives null at the first
 * one that fails.
 */
#include "domains/routing/routing_commands.hpp"

#include "cloud/session_store.hpp"
#include "commands/cloud_call.hpp"
#include "domains/routing/ambiguity_state.hpp"
#include "domains/routing/usage_status.hpp"
#include "runtime/app_state.hpp"
#include "runtime/build_info.hpp"

namespace mirevast::routing {

namespace {

// The signed-in user's budget, or null whatever went wrong; signed out nothing is asked.
commands::Outcome get_local_backend_usage_status(commands::Call& call) {
  auto settings = commands::stored_cloud_settings(call);
  if (!settings) {
    return Json(nullptr);
  }
  auto session = cloud::current_cloud_session(*call.state->secrets, *settings);
  // Covers both a session lookup that failed and one that worked but found nobody signed in.
  if (!session || !*session) {
    return Json(nullptr);
  }
  // The token is a view into session, which therefore has to stay alive until this blocking read
  // returns.
  auto payload = read_usage_status({build_info::kApiBaseUrl, (*session)->access_token.view()});
  return payload ? usage_status_json(*payload) : Json(nullptr);
}

}  // namespace

void register_routing_commands(commands::CommandRegistry& registry) {
  registry.add({"get_ambiguity_diagnostics", commands::Kind::async_no_data,
                commands::Subsystem::core, false, [](commands::Call&) -> commands::Outcome {
                  return ambiguity_check_json(last_ambiguity_check());
                }});
  registry.add({"get_local_backend_usage_status", commands::Kind::async, commands::Subsystem::chat,
                false, get_local_backend_usage_status});
}

}  // namespace mirevast::routing

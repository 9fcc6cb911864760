/*
 * Gives the database functions their common refusals and argument tests; unknown_function builds
 * on rpc_refusal, so both answer in the same form.
 */
#include "support/hosted/rpc_checks.hpp"

#include <algorithm>

namespace mirevast::testing::hosted {

HostedReply rpc_refusal(int status, std::string_view code, std::string_view message) {
  return {status, Json{{"code", code}, {"message", message}}.dump()};
}

HostedReply unknown_function(std::string_view name) {
  return rpc_refusal(
      404, "PGRST202",
      "Could not find the function public." + std::string(name) + " with the given arguments");
}

bool takes_text_arguments(const Json& body, std::initializer_list<std::string_view> names) {
  // Equal sizes plus every name found rules out extra keys, so {"a":"x","b":"y"} fails for the
  // single name "a". This relies on the names being distinct.
  if (!body.is_object() || body.size() != names.size()) {
    return false;
  }
  return std::ranges::all_of(names, [&](std::string_view name) {
    const auto found = body.find(name);
    return found != body.end() && found->is_string();
  });
}

bool is_member_of(const HostedCall& call, std::string_view organization) {
  // Needs a call with its user set.
  const auto& own = call.user->organization_ids;
  return std::ranges::find(own, organization) != own.end();
}

}  // namespace mirevast::testing::hosted

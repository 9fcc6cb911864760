/*
 * Puts the same steps before each function that acts for an organisation: check the arguments,
 * check that the caller is a member, then run it with the organisation and the body. A
 * runtime_error from the run is answered as 409.
 */
#include "support/hosted/organization_functions.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/rpc_checks.hpp"

namespace mirevast::testing::hosted {

namespace {

// Null is settled first, whatever the type. An integer must be written as one, so 2.0 passes only
// as a number; items need to be an array, whose elements are not looked at.
bool has_type(const Json& value, const Parameter& parameter) {
  if (value.is_null()) {
    return parameter.nullable;
  }
  switch (parameter.type) {
    case ArgumentType::text:
      return value.is_string();
    case ArgumentType::integer:
      return value.is_number_integer();
    case ArgumentType::boolean:
      return value.is_boolean();
    case ArgumentType::items:
      return value.is_array();
    case ArgumentType::number:
      return value.is_number();
  }
  return false;
}

HostedReply serve(HostedBackend& backend, std::mutex& writes, const OrganizationFunction& function,
                  const HostedCall& call) {
  if (!takes_organization_arguments(call.body, function.parameters)) {
    return unknown_function(function.name);
  }
  const std::string organization = call.body["org_id"].get<std::string>();
  if (!is_member_of(call, organization)) {
    return rpc_refusal(403, "42501", "not a member of this organization");
  }
  // Functions may check and then write in separate statements, as create_draft does, so runs take
  // turns. Refused calls never wait for the lock.
  std::lock_guard lock(writes);
  try {
    return function.run(backend, organization, call.body);
  } catch (const std::runtime_error& refused) {
    return rpc_refusal(409, "23505", refused.what());
  }
}

}  // namespace

bool takes_organization_arguments(const Json& body, const std::vector<Parameter>& parameters) {
  if (!body.is_object() || body.size() != parameters.size() + 1 || !body.contains("org_id") ||
      !body["org_id"].is_string()) {
    return false;
  }
  return std::ranges::all_of(parameters, [&](const Parameter& parameter) {
    return body.contains(parameter.name) && has_type(body[parameter.name], parameter);
  });
}

// The handlers keep references to the backend and to the entries, so the list must live as long as
// they can be called. The mutex is shared by the functions of one list only.
void serve_organization_functions(HostedBackend& backend,
                                  const std::vector<OrganizationFunction>& functions) {
  auto writes = std::make_shared<std::mutex>();
  for (const OrganizationFunction& function : functions) {
    backend.on_rpc(function.name, [&backend, writes, &function](const HostedCall& call) {
      return serve(backend, *writes, function, call);
    });
  }
}

// at(0) throws when no row has the id, so callers look it up or insert it first.
Json row_by_id(HostedBackend& backend, std::string_view table, const Json& id) {
  return backend.query("SELECT * FROM " + std::string(table) + " WHERE id = ?", {id}).at(0);
}

}  // namespace mirevast::testing::hosted

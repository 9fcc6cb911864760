#pragma once
// What the stand-in's database functions of an organisation's records share: the typed check
// of a call's arguments, and the serving of a table of such functions. A function called with
// other arguments than its own is not found (404, "PGRST202"); one named with an organisation
// the bearer is no member of is refused (403) before it runs; the functions run one at a time,
// so that an operation id or a running number is taken once; a row the database refuses
// answers 409.

#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "support/hosted/hosted_call.hpp"

namespace mirevast::testing {

class HostedBackend;

namespace hosted {

enum class ArgumentType { text, integer, boolean, items, number };

struct Parameter {
  const char* name;
  ArgumentType type;
  bool nullable = false;
};

// Exactly "org_id" (a text) and the parameters, each of its type.
bool takes_organization_arguments(const Json& body, const std::vector<Parameter>& parameters);

struct OrganizationFunction {
  const char* name;
  std::vector<Parameter> parameters;
  // Runs once the arguments and the membership are checked, given the organisation.
  HostedReply (*run)(HostedBackend&, const std::string& organization, const Json& body);
};

// The functions must live as long as the backend.
void serve_organization_functions(HostedBackend& backend,
                                  const std::vector<OrganizationFunction>& functions);

// A row as a plain read shows it (a flag as a boolean), which RETURNING does not promise.
Json row_by_id(HostedBackend& backend, std::string_view table, const Json& id);

}  // namespace hosted
}  // namespace mirevast::testing

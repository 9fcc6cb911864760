#pragma once
// What a stand-alone backend starts with: the built-in demo account, or a JSON seed file.
// A seed is an object whose members are all optional:
//   "publishable_key"        the key to expect (taken when the backend is made)
//   "access_token_lifetime"  seconds
//   "email_confirmation"     whether sign-ups must confirm their address
//   "sql"                    a script, or an array of scripts: the tables of the domains
//   "organizations"          [{"id", "name"}]
//   "users"                  [{"email", "password", "id", "status", "email_confirmed",
//                              "memberships": [{"organization_id", "role"}]}]
//   "serve"                  hosted parts to add: "identity", "migration", "commerce",
//                            "banking", "networking", "goals", "brain"
//   "faults"                 [{"method", "path_prefix", "action", "status", "body",
//                              "delay_ms", "times", "skip"}], as HostedFault
//   "operators"              {"emails": [...], "members": N}: the administration function
//                            for these operators over N generated members

#include <expected>
#include <filesystem>
#include <string>

#include "base/json.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace mirevast::testing {

// One organisation "Demo GmbH" with the owner demo@mirevast.test, password "mirevast-demo".
Json built_in_seed();

std::expected<Json, std::string> read_seed_file(const std::filesystem::path& path);

// Throws std::exception with the reason when the seed does not fit the form or its SQL fails.
void apply_seed(HostedBackend& backend, const Json& seed);

}  // namespace mirevast::testing

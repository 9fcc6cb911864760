#pragma once
// What identifies one tool call of a run: the digest of its arguments' canonical text, and the
// operation id derived from the run, the tool and that digest. The id is the idempotency key of
// the call's effect: the same call in the same run always gets the same id (after a pause or a
// restart too), another run another one. The digest also binds an approval to exactly the
// arguments that were shown.

#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::agent {

// 64 lower-case hex digits: SHA-256 of base::canonical_json of the arguments.
std::string arguments_digest(const Json& arguments);

// "op-" and the first 32 hex digits of SHA-256(run id, 0x1F, tool, 0x1F, arguments_digest).
// Nothing is trimmed or folded: every byte of the tool name counts.
std::string derive_operation_id(std::string_view run_id, std::string_view tool,
                                const Json& arguments);

}  // namespace mirevast::agent

#pragma once
// The hosted side of the cloud account's memories: the tables "memories" and
// "communication_profiles", the memory function ("/functions/v1/memory" with the actions
// create, correct, confirm and reject, each in the caller's one organisation) and the operation
// register behind the database functions "delete_memory_operation" and
// "cancel_write_operation".
//
// The register keeps one outcome per organisation and operation id: a deletion that committed
// answers the same again, and an id the register has never seen is cancelled when asked about,
// so the request it names can never commit later. A function called with other arguments than
// its own is not found (404, "PGRST202"); one named with an organisation the caller is no member
// of is refused (403).

namespace mirevast::testing {

class HostedBackend;

void serve_memory_service(HostedBackend& backend);

}  // namespace mirevast::testing

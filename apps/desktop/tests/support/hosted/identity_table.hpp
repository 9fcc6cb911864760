#pragma once
// The hosted table of assistant identities: one row per user, keyed by the user's id, so that
// a repeated upsert merges into that row. The row rules keep each user to their own row.

namespace mirevast::testing {

class HostedBackend;

void create_identity_table(HostedBackend& backend);

}  // namespace mirevast::testing

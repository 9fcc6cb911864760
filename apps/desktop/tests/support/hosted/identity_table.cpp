#include "support/hosted/identity_table.hpp"

#include <string_view>

#include "support/hosted/hosted_backend.hpp"

namespace mirevast::testing {

namespace {

// Every column but the key may be null, so that a test can seed the rows whose texts read as
// empty and whose flags make the answer unreadable.
constexpr std::string_view kIdentitySchema = R"sql(
CREATE TABLE mirevast_ai_identity (
  user_id TEXT PRIMARY KEY,
  preferred_address TEXT,
  assistant_name TEXT,
  user_gender TEXT,
  voice_id TEXT,
  setup_completed BOOLEAN,
  voice_setup_required BOOLEAN
);
)sql";

}  // namespace

void create_identity_table(HostedBackend& backend) {
  backend.execute(kIdentitySchema);
}

}  // namespace mirevast::testing

#pragma once
// In the shipped build business data lives in the cloud account; the local database holds it
// only as a read cache, so every local business write is refused here, with an audit row.

#include <memory>
#include <optional>
#include <string_view>

#include "commands/command_error.hpp"
#include "runtime/runtime_mode.hpp"

namespace mirevast::db {
class Pool;
}

namespace mirevast::account {

inline constexpr std::string_view kCloudRequiredText =
    "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive Cloud-Verbindung für "
    "Geschäftsdaten. Lokale Daten sind hier nur ein Lesecache — bitte melde dich an, um zu "
    "schreiben.";

// The refusal for a local write of `domain` ("banking", "commerce", "networking", "payout",
// "trading") in production_cloud, after recording it; none in the other modes, where the write
// goes ahead. A failing audit insert never changes the answer. `pool` may be null.
std::optional<commands::CommandError> block_local_business_write(
    const std::shared_ptr<db::Pool>& pool, std::string_view domain, runtime::RuntimeMode mode);

}  // namespace mirevast::account

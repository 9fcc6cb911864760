#pragma once
// In the shipped build business data lives in the cloud account; the local database holds it
// only as a read cache, so every local business write is refused here, with an audit row.

#include <memory>
#include <optional>
#include <string_view>

#include "domains/account/account_error.hpp"
#include "runtime/runtime_mode.hpp"

namespace mirevast::db {
class Pool;
}

namespace mirevast::account {

// The refusal (cloud_required) for a local write of `domain` ("banking", "commerce",
// "networking", "payout", "trading") in production_cloud, after recording it; none in the other
// modes, where the write goes ahead. A failing audit insert never changes the answer. `pool`
// may be null.
std::optional<AccountError> block_local_business_write(const std::shared_ptr<db::Pool>& pool,
                                                       std::string_view domain,
                                                       runtime::RuntimeMode mode);

}  // namespace mirevast::account

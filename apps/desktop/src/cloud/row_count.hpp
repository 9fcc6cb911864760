#pragma once
// The exact number of an organisation's rows in a hosted table, without reading a row: the
// request asks for one row at most ("select=id", "Range: 0-0") and for the total
// ("Prefer: count=exact"), which the answer states after the "/" of its "Content-Range".

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::cloud {

inline constexpr std::string_view kMissingContentRange = "response missing Content-Range header";

// The rows of `table` with organization_id `organization_id`, created at or after `start` (an
// RFC 3339 text) when one is given. `condition` is one more filter of the query ("payout_id=
// not.is.null"), written as the backend reads it. A status of 400 or more is the body; an
// answer without a readable total is unexpected.
std::expected<std::int64_t, CloudError> count_cloud_rows_since(
    const CloudSettings& settings, std::string_view access_token, std::string_view table,
    std::string_view organization_id, std::optional<std::string_view> start,
    std::string_view condition = {});

}  // namespace mirevast::cloud

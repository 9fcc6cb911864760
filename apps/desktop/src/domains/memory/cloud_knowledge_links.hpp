#pragma once
// The "paid_by" links of the cloud account's graph brought up to date before it is shown: each
// payout that settles an invoice of the organisation becomes a "payout" node linked to that
// invoice's "invoice" node, and a link left from an invoice the payout no longer settles goes.
// One call after the other; what was written before a failure stays in the cloud.

#include <expected>
#include <string_view>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::memory {

inline constexpr std::string_view kPaidBy = "paid_by";

std::expected<void, cloud::CloudError> sync_cloud_payout_invoice_links(
    const cloud::CloudSettings& settings, std::string_view access_token);

}  // namespace mirevast::memory

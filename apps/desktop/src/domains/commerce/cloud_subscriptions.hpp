#pragma once
// The monthly recurring revenue of the customer subscriptions the signed-in account keeps in
// the cloud: every page of the list read, the active ones summed as the local ones are.

#include <cstdint>
#include <expected>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "domains/commerce/commerce_error.hpp"

namespace mirevast::commerce {

std::expected<std::int64_t, CommerceError> cloud_monthly_recurring_cents(
    const cloud::CloudSettings& settings, std::string_view access_token);

}  // namespace mirevast::commerce

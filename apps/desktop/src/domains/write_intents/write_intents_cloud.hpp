#pragma once
// Where a cloud money write with an operation id landed at the hosted backend: the payouts,
// commerce_invoices or commerce_invoice_payments row of the signed-in account's organisation
// that carries the id. Only the first row counts; none found means the outcome is unknown.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::write_intents {

struct HostedAccount {
  const cloud::CloudSettings& settings;
  std::string_view access_token;
  std::string_view organization_id;
};

std::expected<std::optional<std::string>, cloud::CloudError> find_cloud_payout_by_operation(
    const HostedAccount& account, std::string_view operation_id);

std::expected<std::optional<std::string>, cloud::CloudError> find_cloud_invoice_by_operation(
    const HostedAccount& account, std::string_view operation_id);

// Payments carry no organisation of their own: a payment counts only when its invoice is one
// of the organisation's, so another organisation's payment is never taken for this write.
std::expected<std::optional<std::string>, cloud::CloudError> find_cloud_payment_by_operation(
    const HostedAccount& account, std::string_view operation_id);

}  // namespace mirevast::write_intents

#pragma once
// Issuing one invoice in the signed-in account's hosted commerce records, and the cloud create
// command's body around it. The same request, validation and derived amounts as a local
// invoice; the backend numbers it from the year sent and keeps its items. A repeated
// operation id answers the invoice the operation already made, before anything is created.
// Nothing local is written: the database is read only for the invoice settings.

#include <expected>
#include <optional>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "domains/invoicing/cloud/invoice_rows.hpp"
#include "domains/invoicing/invoice_issuing.hpp"
#include "domains/invoicing/invoicing_error.hpp"
#include "domains/invoicing/new_invoice.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::invoicing {

// A refusal of the request or of the settings read carries write_refused (nothing was sent); a
// failed lookup of the operation's earlier invoice does not, since it cannot tell whether the
// operation wrote.
std::expected<IssuedInvoice, InvoicingError> issue_cloud_invoice(
    runtime::AppState& state, const cloud::CloudSettings& settings, std::string_view access_token,
    const NewInvoiceRequest& request, std::optional<std::string_view> payout_id,
    std::optional<std::string_view> operation_id);

// The cloud create command's body: the money-write guard, then issue_cloud_invoice, then the
// invoice as read back within the organisation.
std::expected<InvoiceRow, InvoicingError> create_cloud_invoice(
    runtime::AppState& state, const NewInvoiceRequest& request,
    std::optional<std::string_view> payout_id, std::optional<std::string_view> operation_id);

}  // namespace mirevast::invoicing

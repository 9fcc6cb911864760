#pragma once
// What a document of a hosted invoice is made from: the invoice of the signed-in account's
// organisation, its buyer's structured address (postal code, city, electronic address), its items
// in ascending order and the local invoice settings, read in this order and each only after the
// one before was found.

#include <expected>
#include <string_view>

#include "domains/invoicing/cloud/cloud_invoice_lookup.hpp"
#include "domains/invoicing/document_inputs.hpp"
#include "domains/invoicing/invoicing_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::invoicing {

// An id of another form than a backend id, or of no invoice of the organisation, is
// `invoice_not_found` before anything else is asked for.
std::expected<DocumentInputs, InvoicingError> read_cloud_document_inputs(
    runtime::AppState& state, const CloudAccount& account, std::string_view invoice_id);

}  // namespace mirevast::invoicing

#pragma once
// The XRechnung of an invoice, local or hosted: what it still lacks, and the export that writes
// "<id>.xrechnung.xml" (a hosted invoice's "cloud-<id>.xrechnung.xml") into the invoices folder
// once nothing is missing. The export refuses an invoice without issuer name, positions or tax
// identity, with any field the receivers' rules demand missing, or whose positions do not give
// its stored totals, so every file it writes is one the official validation accepts and agrees
// with the invoice's PDF. The file replaces an earlier export whole. A local export leaves the
// audit entry "invoice_xrechnung_generated" and is refused by the local-write guard in the
// shipped mode; a hosted invoice, the shipped mode's kind, is read from the signed-in account's
// organisation and leaves nothing in the local database. The readiness check only reads.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "domains/invoicing/cloud/cloud_invoice_lookup.hpp"
#include "domains/invoicing/invoicing_error.hpp"
#include "domains/invoicing/xrechnung/xrechnung_readiness.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::invoicing {

std::expected<std::vector<XRechnungIssue>, InvoicingError> check_xrechnung_readiness(
    runtime::AppState& state, std::int64_t invoice_id);

// The written file's path; a missing audit entry is only logged.
std::expected<std::string, InvoicingError> generate_invoice_xrechnung(runtime::AppState& state,
                                                                      std::int64_t invoice_id);

// The same of a hosted invoice, with the buyer's address the backend keeps beside its row; an
// id of another form or of no invoice of the organisation is `invoice_not_found`.
std::expected<std::vector<XRechnungIssue>, InvoicingError> check_cloud_xrechnung_readiness(
    runtime::AppState& state, const CloudAccount& account, std::string_view invoice_id);

std::expected<std::string, InvoicingError> generate_cloud_invoice_xrechnung(
    runtime::AppState& state, const CloudAccount& account, std::string_view invoice_id);

}  // namespace mirevast::invoicing

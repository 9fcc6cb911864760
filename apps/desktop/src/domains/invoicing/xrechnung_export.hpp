#pragma once
// The XRechnung of a local invoice: what it still lacks, and the export that writes
// "<id>.xrechnung.xml" into the invoices folder once nothing is missing. The export refuses an
// invoice without issuer name, positions or tax identity, with any field the receivers' rules
// demand missing, or whose positions do not give its stored totals, so every file it writes is
// one the official validation accepts and agrees with the invoice's PDF. The file replaces an
// earlier export whole; each export leaves the audit entry "invoice_xrechnung_generated". In
// the shipped mode the export is refused by the local-write guard; the readiness check only
// reads and always answers.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "domains/invoicing/invoicing_error.hpp"
#include "domains/invoicing/xrechnung_readiness.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::invoicing {

std::expected<std::vector<XRechnungIssue>, InvoicingError> check_xrechnung_readiness(
    runtime::AppState& state, std::int64_t invoice_id);

// The written file's path; a missing audit entry is only logged.
std::expected<std::string, InvoicingError> generate_invoice_xrechnung(runtime::AppState& state,
                                                                      std::int64_t invoice_id);

}  // namespace mirevast::invoicing

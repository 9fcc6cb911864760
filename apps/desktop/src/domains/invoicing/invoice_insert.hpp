#pragma once
// Numbering and writing a new local invoice with its positions. An invoice is stored whole or
// not at all, and its number is taken only by a committed row. The number is the issue year, a
// hyphen and a counter of at least three digits, one sequence per device for every account:
// the counter follows the highest one this year has used, held in invoice_number_counters, so
// neither a gap nor a deleted account's numbers stop or repeat the sequence. It is taken inside
// the write's immediate transaction, so concurrent issuers line up instead of colliding.
//
// A repeated operation id is refused by the database itself (a unique index), which answers
// operation_already_created; the caller then reads the earlier invoice.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domains/invoicing/invoice_records.hpp"
#include "domains/invoicing/invoicing_error.hpp"
#include "domains/invoicing/new_invoice.hpp"

namespace mirevast::invoicing {

// "2025-001", "2025-042", "2025-1000".
std::string format_invoice_number(std::string_view prefix, std::int64_t counter);

// Five attempts; a number collision (another writer of this file) retries, the fifth gives
// number_unavailable. Anything else fails at once as a database error.
std::expected<InvoiceRecord, InvoicingError> insert_invoice(
    sqlite3* db, std::string_view scope, const NewInvoiceRequest& request,
    const PreparedInvoice& invoice, std::optional<std::int64_t> payout_id,
    std::optional<std::string_view> operation_id);

}  // namespace mirevast::invoicing

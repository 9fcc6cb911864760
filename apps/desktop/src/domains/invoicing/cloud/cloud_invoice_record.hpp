#pragma once
// A hosted invoice and its items in the local record form, so that the PDF page and the
// XRechnung writer and checks serve both kinds of invoice alike. The backend's ids are text, so
// the record's number ids stay 0; an item without a rate of its own takes the invoice's, as the
// backend's rows mean it.

#include <cstdint>
#include <span>
#include <vector>

#include "domains/invoicing/cloud/invoice_rows.hpp"
#include "domains/invoicing/invoice_records.hpp"

namespace mirevast::invoicing {

// The buyer's address is left empty when not given; the documents need it only for an
// XRechnung.
InvoiceRecord invoice_record_of(const InvoiceRow& row, const InvoiceBuyerRow& buyer = {});

std::vector<InvoiceItemRecord> invoice_item_records_of(std::span<const InvoiceItemRow> rows,
                                                       std::int64_t invoice_tax_rate_bp);

}  // namespace mirevast::invoicing

#pragma once
// What a document of an invoice is made from, PDF or XRechnung, local or hosted: the invoice
// and its positions in the local record form and the current invoice settings. Every document
// needs the issuer's name from the settings, then at least one position; the name is checked
// first, so an empty invoice under unfinished settings points to the settings.

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "domains/invoicing/invoice_records.hpp"
#include "domains/invoicing/invoice_settings.hpp"
#include "domains/invoicing/invoicing_error.hpp"

struct sqlite3;

namespace mirevast::invoicing {

struct DocumentInputs {
  InvoiceRecord invoice;
  std::vector<InvoiceItemRecord> items;
  InvoiceSettings settings;
};

// The local invoice of the account scope with its positions, ascending; an invoice of another
// scope is the store's not-found error.
std::expected<DocumentInputs, InvoicingError> read_document_inputs(sqlite3* db,
                                                                   std::string_view scope,
                                                                   std::int64_t invoice_id);

std::expected<void, InvoicingError> require_document_inputs(const DocumentInputs& inputs);

}  // namespace mirevast::invoicing

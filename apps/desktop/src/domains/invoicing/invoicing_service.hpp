#pragma once
// The invoicing's own part of the platform for the whole run: the page engine an invoice's PDF
// is drawn with. Made once by the composition root; reached as
// state.service<invoicing::InvoicingService>().

#include <utility>

#include "platform/pdf_pages.hpp"

namespace mirevast::invoicing {

struct InvoicingService {
  explicit InvoicingService(platform::PdfPagesOpener pages = {})
      : invoice_pages(std::move(pages)) {}

  // Opens the pages of an invoice document; none where the platform has no page engine.
  platform::PdfPagesOpener invoice_pages;
};

}  // namespace mirevast::invoicing

// The documents of one invoice, in process: the PDF page engine on a one-page invoice and on a
// twenty-page one (time per document, the file's size and its page count), and the XRechnung
// text of an invoice of ten positions (time per document). The validation of XRechnung files
// is timed by the test that runs it (xrechnung_validation_test, property
// validation_seconds_per_file).
//   build/bench/invoice_documents_bench

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "domains/invoicing/pdf/invoice_pdf_layout.hpp"
#include "domains/invoicing/xrechnung/xrechnung_xml.hpp"
#include "platform/linux/cairo_pdf_pages.hpp"

namespace {

using namespace mirevast;
using namespace mirevast::invoicing;

// Only the line list grows with `positions`; the tax rows and totals are constants that agree
// among themselves, not sums over the lines. 10000 at 700 basis points gives 700, 30000 at 1900
// gives 5700, and 40000 + 700 + 5700 makes the total of 46400.
InvoicePdfData document_of(int positions) {
  InvoicePdfData d;
  d.invoice_number = "2025-042";
  d.issued_on = "2025-03-20";
  d.issuer_name = "Beispiel GmbH";
  d.issuer_address = "Hafenweg 2\n20095 Hamburg";
  d.bank_iban = "DE02 1203 0000 0000 2020 51";
  d.bank_bic = "BYLADEM1001";
  d.footer_note = "Vielen Dank für Ihren Auftrag.";
  d.customer_name = "Müller & Söhne";
  d.customer_address = "Musterstraße 1\n12345 Berlin";
  d.currency = "EUR";
  d.issuer_vat_id = "DE123456789";
  d.service_date_from = "2025-03-01";
  d.service_date_to = "2025-03-20";
  d.due_on = "2025-04-03";
  for (int i = 1; i <= positions; ++i) {
    const std::int64_t price = 1250 + i;
    // Text and price differ from line to line, and every third line takes the lower rate: i = 3
    // gives a price of 1253, a line total of 2506 and rate 700.
    d.lines.push_back({"Beratung vor Ort, Teil " + std::to_string(i), 2, price, 2 * price,
                       i % 3 == 0 ? 700 : 1900});
  }
  d.tax_rows = {{700, 10000, 700}, {1900, 30000, 5700}};
  d.subtotal_cents = 40000;
  d.total_cents = 46400;
  return d;
}

// Counts page objects by searching the raw bytes, so it sees only dictionaries that stand
// uncompressed in the file with exactly this spacing.
std::size_t pages_of(const std::vector<std::uint8_t>& pdf) {
  const std::string_view text(reinterpret_cast<const char*>(pdf.data()), pdf.size());
  std::size_t pages = 0;
  for (std::size_t at = text.find("/Type /Page"); at != std::string_view::npos;
       at = text.find("/Type /Page", at + 1)) {
    // The pattern is 11 characters long, so this looks at the character after it: an "s" means the
    // page tree node "/Type /Pages", which adds 0. At the very end of the text `substr` yields an
    // empty view, which counts as a page.
    pages += text.substr(at + 11, 1) != "s";
  }
  return pages;
}

void pdf_of(benchmark::State& state, int positions) {
  const InvoicePdfData document = document_of(positions);
  // Outlives the loop so that the size and page count come from the last document, outside the
  // timed iterations.
  std::vector<std::uint8_t> pdf;
  for (auto _ : state) {
    auto bytes = layout_invoice_pdf(platform::open_cairo_pdf_pages, document);
    // `SkipWithError` does not leave the function by itself; the return keeps the empty result
    // from being dereferenced below.
    if (!bytes) {
      state.SkipWithError(bytes.error().c_str());
      return;
    }
    pdf = std::move(*bytes);
  }
  state.counters["file_kib"] = static_cast<double>(pdf.size()) / 1024.0;
  state.counters["pages"] = static_cast<double>(pages_of(pdf));
}

void BM_InvoicePdfOnePage(benchmark::State& state) {
  pdf_of(state, 3);
}
BENCHMARK(BM_InvoicePdfOnePage)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_InvoicePdfTwentyPages(benchmark::State& state) {
  // The page count follows from the layout and is not checked here; the `pages` counter shows what
  // 600 positions really fill.
  pdf_of(state, 600);
}
BENCHMARK(BM_InvoicePdfTwentyPages)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void BM_XRechnungXml(benchmark::State& state) {
  InvoiceRecord invoice;
  invoice.invoice_number = "2025-042";
  invoice.issued_on = "2025-03-20";
  invoice.due_on = "2025-04-03";
  invoice.currency = "EUR";
  invoice.buyer_reference = "04011000-12345-03";
  invoice.customer_name = "Müller & Söhne";
  invoice.customer_address = "Musterstraße 1\n12345 Berlin";
  invoice.customer_country_code = "DE";
  invoice.customer_electronic_address = "einkauf@mueller.example";
  std::vector<InvoiceItemRecord> items;
  for (int i = 1; i <= 10; ++i) {
    // The angle brackets here, like the ampersand in the customer's name, are characters XML must
    // escape, so the timing includes that work.
    items.push_back({i, 1, "Beratung <vor Ort> Teil " + std::to_string(i), 2, 1250, 2500, 1900});
  }
  InvoiceSettings settings;
  settings.issuer_name = "Beispiel GmbH";
  settings.issuer_address = "Hafenweg 2\n20095 Hamburg";
  settings.bank_iban = "DE02 1203 0000 0000 2020 51";
  settings.issuer_city = "Hamburg";
  settings.issuer_postal_code = "20095";
  settings.issuer_contact_name = "Eva";
  settings.issuer_contact_email = "eva@beispiel.example";
  // Derived once before the loop, so only the rendering is timed.
  const XRechnungSeller seller = xrechnung_seller(settings, invoice);
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string xml = render_xrechnung_xml(invoice, items, seller);
    size = xml.size();
    // Keeps the compiler from dropping the rendered text as unused.
    benchmark::DoNotOptimize(xml.data());
  }
  state.counters["file_kib"] = static_cast<double>(size) / 1024.0;
}
BENCHMARK(BM_XRechnungXml)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();

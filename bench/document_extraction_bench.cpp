// Reading the text layer of a 300-page PDF (written by the benchmark, a heading line and three
// paragraphs of about 1,100 characters on each page) into passages, as an import does before it
// stores them. Figures: wall time per extraction, pages, passages and the file's size. Peak memory:
//   /usr/bin/time -v build/bench/document_extraction_bench

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "domains/documents/text_extraction.hpp"
#include "platform/linux/pdf/linux_pdf_reader.hpp"
#include "support/text_pdf.hpp"

namespace {

using namespace mirevast;

constexpr int kPages = 300;
constexpr int kParagraphs = 3;
constexpr int kLinesPerParagraph = 12;

// Each page: a heading line, then paragraphs of a dozen lines apart by a wider gap.
std::vector<testing::PdfPage> contract_pages() {
  std::vector<testing::PdfPage> pages;
  for (int page = 1; page <= kPages; ++page) {
    testing::PdfPage lines{"Abschnitt " + std::to_string(page) + " Lieferbedingungen"};
    for (int paragraph = 0; paragraph < kParagraphs; ++paragraph) {
      lines.emplace_back();
      for (int line = 1; line <= kLinesPerParagraph; ++line) {
        lines.push_back("Position " + std::to_string(line) +
                        ": Der Lieferant stellt die Ware bis zum vereinbarten Termin bereit, "
                        "Betrag " +
                        std::to_string(page * 100 + line) + " EUR.");
      }
    }
    pages.push_back(std::move(lines));
  }
  return pages;
}

void BM_ExtractTextPdf300Pages(benchmark::State& state) {
  const std::string pdf = testing::text_pdf(contract_pages());
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(pdf.data()), pdf.size());
  platform::LinuxPdfReader reader;
  std::size_t passages = 0;
  for (auto _ : state) {
    const documents::ExtractionOutcome outcome =
        documents::extract_document_text(reader, bytes, "application/pdf");
    const auto* extracted = std::get_if<documents::Extracted>(&outcome);
    if (extracted == nullptr) {
      state.SkipWithError("the PDF was not read as fully extracted");
      return;
    }
    passages = extracted->passages.size();
    benchmark::DoNotOptimize(passages);
  }
  state.counters["pages"] = kPages;
  state.counters["passages"] = static_cast<double>(passages);
  state.counters["pdf_kib"] = static_cast<double>(pdf.size()) / 1024.0;
}
BENCHMARK(BM_ExtractTextPdf300Pages)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

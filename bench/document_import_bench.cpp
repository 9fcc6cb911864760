// add_document through serve mode, as the documents view sends it: the bytes as a JSON array of
// numbers. Two calls, each on a fresh serve program: a 64 MiB file of the widest numbers
// ("255"), and a 300-page PDF with a text layer, read into passages within the call.
// Figures: the call's wall time, the serve program's resident memory before the call and its
// peak during it, in MiB.
//   build/bench/document_import_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "support/serve_process.hpp"
#include "support/serve_upload.hpp"
#include "support/text_pdf.hpp"

namespace {

using namespace mirevast;

constexpr std::size_t kLargestUpload = 64 * 1024 * 1024;
constexpr int kPdfPages = 300;
constexpr int kLinesPerPage = 45;

void time_upload(benchmark::State& state, const std::string& body) {
  testing::TempProfile profile;
  testing::ServeProcess served(profile);
  for (auto _ : state) {
    const testing::TimedUpload timed = testing::timed_upload(served, body, std::chrono::minutes(5));
    if (!timed.answered) {
      state.SkipWithError("add_document was not answered with a stored document");
      return;
    }
    state.counters["wall_s"] = timed.wall_s;
    state.counters["rss_before_mib"] = static_cast<double>(timed.rss_before_kib) / 1024.0;
    state.counters["rss_peak_mib"] = static_cast<double>(timed.rss_peak_kib) / 1024.0;
    state.counters["passages"] = Json::parse(timed.answer)["passages"].get<double>();
    state.counters["body_mib"] = static_cast<double>(body.size()) / (1024.0 * 1024.0);
  }
}

void BM_Upload64MiBThroughServe(benchmark::State& state) {
  time_upload(state, testing::upload_body("Archiv.bin", std::string(kLargestUpload, '\xff')));
}
BENCHMARK(BM_Upload64MiBThroughServe)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every page a numbered heading over lines of a delivery schedule.
std::string schedule_pdf() {
  std::vector<testing::PdfPage> pages(kPdfPages);
  for (int page = 0; page < kPdfPages; ++page) {
    pages[page].push_back("Lieferplan Woche " + std::to_string(page + 1));
    for (int line = 0; line < kLinesPerPage; ++line) {
      pages[page].push_back("Filiale " + std::to_string(line + 1) + " erhält " +
                            std::to_string((page * 7 + line) % 90 + 10) +
                            " Kisten Äpfel und Birnen zum Stückpreis von 1,20 EUR.");
    }
  }
  return testing::text_pdf(pages);
}

void BM_ImportTextPdf300Pages(benchmark::State& state) {
  const std::string pdf = schedule_pdf();
  state.counters["pdf_mib"] = static_cast<double>(pdf.size()) / (1024.0 * 1024.0);
  time_upload(state, testing::upload_body("Lieferplan.pdf", pdf));
}
BENCHMARK(BM_ImportTextPdf300Pages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

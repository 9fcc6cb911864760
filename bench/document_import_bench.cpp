// add_document through serve mode, as the documents view sends it: the bytes as a JSON array of
// numbers. Two calls, each on a fresh serve program: a 64 MiB file of the widest numbers
// ("255"), and a 300-page PDF with a text layer, read into passages within the call.
// Figures: the call's wall time, the serve program's resident memory before the call and its
// peak during it, in MiB.
//   build/bench/document_import_bench

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "support/child_process.hpp"
#include "support/serve_process.hpp"
#include "support/text_pdf.hpp"
#include "support/upload_body.hpp"

namespace {

using namespace mirevast;

constexpr std::size_t kLargestUpload = 64 * 1024 * 1024;
constexpr int kPdfPages = 300;
constexpr int kLinesPerPage = 45;

// A minutes-long answer is allowed: the figure, not a time-out, should tell a slow call.
void time_upload(benchmark::State& state, const std::string& body) {
  testing::TempProfile profile;
  testing::ServeProcess served(profile);
  httplib::Client client = testing::loopback_client(served.port());
  client.set_read_timeout(std::chrono::minutes(5));
  const httplib::Headers auth{{"Authorization", "Bearer " + served.token()}};
  for (auto _ : state) {
    const std::size_t before = testing::resident_kib(served.pid());
    testing::ResidentPeak peak(served.pid());
    const auto start = std::chrono::steady_clock::now();
    auto res = client.Post("/ipc/add_document", auth, body, "application/json");
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (!res || res->status != 200) {
      state.SkipWithError("add_document was not answered with a stored document");
      return;
    }
    state.counters["wall_s"] = wall.count();
    state.counters["rss_before_mib"] = static_cast<double>(before) / 1024.0;
    state.counters["rss_peak_mib"] = static_cast<double>(peak.kib()) / 1024.0;
    state.counters["passages"] = Json::parse(res->body)["passages"].get<double>();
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

// Text recognition of scanned paperwork. One A4 page at 300 dpi recognised in the process
// (wall and CPU time, the CPU time of every thread), and add_document of scanned PDFs of such
// pages through serve mode, as the documents view sends them: wall time, time per page, the
// serve program's resident memory before the call and at its peak, and the machine's load.
// Besides, the page analysis of a small hostile PDF (a decompression bomb, a fan-out of forms,
// endless content): wall time and how far the peak resident memory rose.
//   build/bench/document_recognition_bench [--pages=1,20,200]
// The page counts default to 1, 20 and 200; a PDF of many pages is written at a lower JPEG
// quality so that it stays within the largest upload.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/domain_services.hpp"
#include "base/json.hpp"
#include "domains/documents/image_recognition.hpp"
#include "domains/documents/pdf/pdf_page_images.hpp"
#include "platform/linux/pdf/linux_pdf_reader.hpp"
#include "platform/linux/tesseract_text_recogniser.hpp"
#include "runtime/app_state.hpp"
#include "runtime/task_pool.hpp"
#include "support/child_process.hpp"
#include "support/hostile_pdf.hpp"
#include "support/pdf_objects.hpp"
#include "support/serve_process.hpp"
#include "support/serve_upload.hpp"
#include "support/text_pictures.hpp"

namespace {

using namespace mirevast;

constexpr int kA4Width = 2480;  // 210 mm at 300 dpi
constexpr int kA4Height = 3508;
constexpr int kLines = 34;
constexpr double kLetterPixels = 42;  // 10 pt at 300 dpi

// An invoice-like page: a heading and numbered lines of items with prices.
testing::GreyPicture a4_page(int page) {
  std::vector<std::string> lines = {"Rechnung Nr. " + std::to_string(4711 + page), ""};
  for (int line = 1; line < kLines; ++line) {
    lines.push_back("Position " + std::to_string(line) + ": Lieferung von " +
                    std::to_string((page * 7 + line) % 90 + 10) + " Kisten zu je " +
                    std::to_string(line % 9 + 1) + ",20 EUR");
  }
  return testing::draw_text_picture(lines, kA4Width, kA4Height, kLetterPixels);
}

void BM_RecogniseA4Page(benchmark::State& state) {
  runtime::TaskPool tasks{1, 1};
  runtime::AppState app;
  app.tasks = &tasks;
  app::provide_domain_services(
      app, {.platform = {.recogniser = std::make_shared<platform::TesseractTextRecogniser>()}});
  const std::string png = testing::png_file(a4_page(0));
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
  std::size_t characters = 0;
  for (auto _ : state) {
    const documents::RecognitionResult result =
        documents::recognise_image(app, bytes, documents::VisiblePart{});
    if (!std::holds_alternative<documents::RecognisedText>(result)) {
      state.SkipWithError("the page was not read");
      return;
    }
    characters = std::get<documents::RecognisedText>(result).text.size();
  }
  state.counters["text_bytes"] = static_cast<double>(characters);
}
BENCHMARK(BM_RecogniseA4Page)
    ->Iterations(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

constexpr std::size_t kLargestUpload = 60u * 1024 * 1024;  // below the 64 MiB limit

std::string scanned_pdf(int pages, int quality) {
  std::vector<testing::PdfTestPage> scans;
  for (int page = 0; page < pages; ++page) {
    scans.push_back(
        {"q 595 0 0 842 0 0 cm /Im0 Do Q",
         {{"Im0", testing::image_xobject(kA4Width, kA4Height, "/DeviceGray", "/DCTDecode",
                                         testing::jpeg_file(a4_page(page), quality))}}});
  }
  return testing::pdf_of_pages(scans);
}

// The best of a few JPEG qualities at which the PDF fits into one upload.
std::pair<std::string, int> scanned_pdf_within_upload(int pages) {
  for (const int quality : {85, 60, 40, 25, 15}) {
    std::string pdf = scanned_pdf(pages, quality);
    if (pdf.size() <= kLargestUpload) {
      return {std::move(pdf), quality};
    }
  }
  return {std::string(), 0};
}

double load_average() {
  double load[1] = {0};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

void BM_ImportScannedPdf(benchmark::State& state) {
  const auto pages = static_cast<int>(state.range(0));
  const auto [pdf, quality] = scanned_pdf_within_upload(pages);
  if (pdf.empty()) {
    state.SkipWithError("the pages do not fit into one upload");
    return;
  }
  const std::string body = testing::upload_body("Scan.pdf", pdf);
  testing::TempProfile profile;
  testing::ServeProcess served(profile);
  for (auto _ : state) {
    state.counters["load_before"] = load_average();
    // Beyond the time a document's recognition may take, which then ends with a note.
    const testing::TimedUpload timed =
        testing::timed_upload(served, body, std::chrono::minutes(15));
    const Json answer = timed.answered ? Json::parse(timed.answer) : Json();
    const Json state_of = answer.is_object() ? answer["source"]["state"] : Json();
    if (state_of != "extracted" && state_of != "partially_extracted") {
      state.SkipWithError("the scanned pages were not read");
      return;
    }
    // Not all of them when the time budget ended the reading on a loaded machine.
    state.counters["all_pages_read"] = state_of == "extracted" ? 1 : 0;
    state.counters["load_after"] = load_average();
    state.counters["wall_s"] = timed.wall_s;
    state.counters["s_per_page"] = timed.wall_s / pages;
    state.counters["rss_before_mib"] = static_cast<double>(timed.rss_before_kib) / 1024.0;
    state.counters["rss_peak_mib"] = static_cast<double>(timed.rss_peak_kib) / 1024.0;
    state.counters["passages"] = Json::parse(timed.answer)["passages"].get<double>();
  }
  state.counters["pdf_mib"] = static_cast<double>(pdf.size()) / (1024.0 * 1024.0);
  state.counters["jpeg_quality"] = quality;
}

void BM_AnalyseHostilePdf(benchmark::State& state) {
  const std::string pdf = testing::bomb_and_fan_out_pdf();
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(pdf.data()), pdf.size());
  platform::LinuxPdfReader reader;
  for (auto _ : state) {
    testing::reset_own_peak_resident();
    const std::size_t before = testing::own_peak_resident_kib();
    benchmark::DoNotOptimize(documents::pdf_page_images(reader, bytes));
    state.counters["rss_rise_mib"] =
        static_cast<double>(testing::own_peak_resident_kib() - before) / 1024.0;
  }
  state.counters["pdf_kib"] = static_cast<double>(pdf.size()) / 1024.0;
}
BENCHMARK(BM_AnalyseHostilePdf)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// "--pages=1,20,200": the page counts of the scanned PDFs, taken out of the arguments.
std::vector<int> page_counts(int& argc, char** argv) {
  std::vector<int> counts = {1, 20, 200};
  constexpr std::string_view kOption = "--pages=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (!arg.starts_with(kOption)) {
      continue;
    }
    counts.clear();
    std::string_view list = arg.substr(kOption.size());
    while (!list.empty()) {
      const std::size_t comma = std::min(list.find(','), list.size());
      int count = 0;
      std::from_chars(list.data(), list.data() + comma, count);
      if (count > 0) {
        counts.push_back(count);
      }
      list.remove_prefix(std::min(comma + 1, list.size()));
    }
    std::copy(argv + i + 1, argv + argc, argv + i);
    --argc;
    --i;
  }
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  for (const int pages : page_counts(argc, argv)) {
    benchmark::RegisterBenchmark("BM_ImportScannedPdf", BM_ImportScannedPdf)
        ->Arg(pages)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

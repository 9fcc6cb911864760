// Text recognition of scanned paperwork. One A4 page at 300 dpi recognised in the process
// (wall and CPU time, the CPU time of every thread), and add_document of scanned PDFs of 1, 5
// and 20 such pages through serve mode, as the documents view sends them: wall time, time per
// page, and the serve program's resident memory before the call and at its peak. Besides, the
// page analysis of a small hostile PDF (a decompression bomb, a fan-out of forms, endless
// content): wall time and how far the peak resident memory rose.
//   build/bench/document_recognition_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "domains/documents/image_recognition.hpp"
#include "domains/documents/pdf_page_images.hpp"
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
  app.platform.recogniser = std::make_shared<platform::TesseractTextRecogniser>();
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

std::string scanned_pdf(int pages) {
  std::vector<testing::PdfTestPage> scans;
  for (int page = 0; page < pages; ++page) {
    scans.push_back(
        {"q 595 0 0 842 0 0 cm /Im0 Do Q",
         {{"Im0", testing::image_xobject(kA4Width, kA4Height, "/DeviceGray", "/DCTDecode",
                                         testing::jpeg_file(a4_page(page)))}}});
  }
  return testing::pdf_of_pages(scans);
}

void BM_ImportScannedPdf(benchmark::State& state) {
  const auto pages = static_cast<int>(state.range(0));
  const std::string pdf = scanned_pdf(pages);
  const std::string body = testing::upload_body("Scan.pdf", pdf);
  testing::TempProfile profile;
  testing::ServeProcess served(profile);
  for (auto _ : state) {
    const testing::TimedUpload timed =
        testing::timed_upload(served, body, std::chrono::minutes(10));
    if (!timed.answered || Json::parse(timed.answer)["source"]["state"] != "extracted") {
      state.SkipWithError("the scanned pages were not read");
      return;
    }
    state.counters["wall_s"] = timed.wall_s;
    state.counters["s_per_page"] = timed.wall_s / pages;
    state.counters["rss_before_mib"] = static_cast<double>(timed.rss_before_kib) / 1024.0;
    state.counters["rss_peak_mib"] = static_cast<double>(timed.rss_peak_kib) / 1024.0;
    state.counters["passages"] = Json::parse(timed.answer)["passages"].get<double>();
  }
  state.counters["pdf_mib"] = static_cast<double>(pdf.size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ImportScannedPdf)
    ->Arg(1)
    ->Arg(5)
    ->Arg(20)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_AnalyseHostilePdf(benchmark::State& state) {
  const std::string pdf = testing::bomb_and_fan_out_pdf();
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(pdf.data()), pdf.size());
  for (auto _ : state) {
    testing::reset_own_peak_resident();
    const std::size_t before = testing::own_peak_resident_kib();
    benchmark::DoNotOptimize(documents::pdf_page_images(bytes));
    state.counters["rss_rise_mib"] =
        static_cast<double>(testing::own_peak_resident_kib() - before) / 1024.0;
  }
  state.counters["pdf_kib"] = static_cast<double>(pdf.size()) / 1024.0;
}
BENCHMARK(BM_AnalyseHostilePdf)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

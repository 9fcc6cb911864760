// add_document through serve mode, as the documents view sends it: the bytes as a JSON array of
// numbers. Calls on a fresh serve program each: a 64 MiB file of the widest numbers ("255"), a
// 60 MB file, and a 300-page PDF with a text layer, read into passages within the call. The
// same 60 MB file through a script of `mirevast call`, and through the window's bridge in the
// pieces the page sends. Figures: the call's wall time, the program's resident memory before the
// call (not for a script, which starts with it) and its peak during it, in MiB, and the peak
// against the file's size.
//   dbus-run-session -- scripts/with-keyring build/bench/document_import_bench
// The window's figure needs Xvfb and the web driver.

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/json.hpp"
#include "support/child_process.hpp"
#include "support/desktop_session.hpp"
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

constexpr std::size_t kSixtyMegabytes = 60'000'000;

// Every byte value, in an order no compression would shorten much.
std::string sixty_megabytes() {
  std::string bytes(kSixtyMegabytes, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>((i * 7919 + i / 251) % 256);
  }
  return bytes;
}

void set_peak(benchmark::State& state, std::size_t peak_kib) {
  state.counters["rss_peak_mib"] = static_cast<double>(peak_kib) / 1024.0;
  state.counters["peak_per_file_size"] =
      static_cast<double>(peak_kib) * 1024.0 / static_cast<double>(kSixtyMegabytes);
}

void BM_Upload60MBThroughServe(benchmark::State& state) {
  time_upload(state, testing::upload_body("Archiv.bin", sixty_megabytes()));
  set_peak(state, static_cast<std::size_t>(state.counters["rss_peak_mib"] * 1024.0));
}
BENCHMARK(BM_Upload60MBThroughServe)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Upload60MBThroughACallScript(benchmark::State& state) {
  testing::TempProfile profile;
  const std::filesystem::path script = profile.root() / "upload.txt";
  std::ofstream(script) << "add_document " << testing::upload_body("Archiv.bin", sixty_megabytes())
                        << "\n";
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    const testing::SpawnedProgram child =
        testing::spawn_program(profile, {"call", "--script", script.string()});
    std::size_t peak_kib = 0;
    std::string out;
    {
      testing::ResidentPeak peak(child.pid);
      char buffer[4096];
      for (ssize_t n; (n = ::read(child.stdout_fd, buffer, sizeof buffer)) > 0;) {
        out.append(buffer, static_cast<std::size_t>(n));
      }
      peak_kib = peak.kib();
    }
    ::close(child.stdout_fd);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    state.counters["wall_s"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!out.starts_with("answer add_document ")) {
      state.SkipWithError(("the script's upload was not stored: " + out.substr(0, 200)).c_str());
      return;
    }
    set_peak(state, peak_kib);
  }
}
BENCHMARK(BM_Upload60MBThroughACallScript)->Iterations(1)->Unit(benchmark::kMillisecond);

// The program the driver started: its child whose name begins with "mirevast".
int window_program(int driver) {
  std::ifstream children("/proc/" + std::to_string(driver) + "/task/" + std::to_string(driver) +
                         "/children");
  for (int pid = 0; children >> pid;) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (std::getline(comm, name) && name.starts_with("mirevast")) {
      return pid;
    }
  }
  return -1;
}

void BM_Upload60MBThroughTheWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    session.open_window({});
    const int program = window_program(session.driver_pid());
    if (program <= 0) {
      state.SkipWithError("the window's program was not found");
      return;
    }
    // The page makes the file's pieces first, as its bridge writes them, so that only the call
    // is measured.
    session.execute(
        "const bytes = new Uint8Array(" + std::to_string(kSixtyMegabytes) +
        ");"
        "for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 7919 + Math.floor(i / 251)) % 256;"
        "const parts = ['{\"fileName\":\"Archiv.bin\",\"bytes\":'];"
        "for (let at = 0; at < bytes.length; at += 131072)"
        "  parts.push((at ? ',' : '[') + bytes.subarray(at, at + 131072).join(','));"
        "parts.push(']}'); window.parts = parts; return 1;");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    state.counters["rss_before_mib"] = static_cast<double>(testing::resident_kib(program)) / 1024.0;
    testing::ResidentPeak peak(program);
    const auto started = std::chrono::steady_clock::now();
    const Json reply = session.execute_async(
        "const done = arguments[arguments.length - 1];"
        "const post = (m) => window.webkit.messageHandlers.mirevast.postMessage(JSON.stringify(m));"
        "(async () => { for (const part of window.parts) await post({feed: 'b', part});"
        "  return post({cmd: 'add_document', fed: 'b'}); })().then(done, e => done(String(e)));");
    state.counters["wall_s"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    set_peak(state, peak.kib());
    session.close_window();
    if (!reply.is_object() || reply.value("ok", false) != true) {
      state.SkipWithError(("the window's upload was not stored: " + reply.dump()).c_str());
      return;
    }
  }
}
BENCHMARK(BM_Upload60MBThroughTheWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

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

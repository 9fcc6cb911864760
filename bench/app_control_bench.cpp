// What app control costs a chat turn, which reads the released-programs list twice: the list
// with its refresh over a machine with 2,000 desktop entries (none of which is a catalogue
// program, so every program not on its usual paths is looked for in all of them), and the
// parser on a message of 2,000 characters. Aims: the list under 20 ms at the median.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/utf8.hpp"
#include "domains/app_control/intent/message_split.hpp"
#include "domains/app_control/programs/app_access_store.hpp"
#include "local_database.hpp"
#include "platform/linux/program_lookup.hpp"

namespace {

namespace fs = std::filesystem;
using namespace mirevast;

constexpr int kDesktopEntries = 2000;

// A home folder whose data folders hold the entries; set before GIO reads them.
fs::path machine_with_desktop_entries() {
  std::string pattern = (fs::temp_directory_path() / "app-control-bench-XXXXXX").string();
  // The caller recognises the failure by the empty path, before any environment variable has been
  // changed.
  if (mkdtemp(pattern.data()) == nullptr) {
    return {};
  }
  const fs::path root(pattern);
  // Desktop entries are looked up in the \"applications\" folder below each data folder, so the
  // files must lie there for XDG_DATA_DIRS to lead to them.
  fs::create_directories(root / "share/applications");
  for (int i = 0; i < kDesktopEntries; ++i) {
    // The stream is a temporary, so each file is written out and closed at the end of the
    // statement, before the next is opened.
    std::ofstream(root / "share/applications" / ("tool-" + std::to_string(i) + ".desktop"))
        << "[Desktop Entry]\nType=Application\nName=Werkzeug " << i << "\nExec=/opt/tool-" << i
        << "/run %F\nCategories=Office;\n";
  }
  ::setenv("HOME", root.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (root / "share").c_str(), 1);
  return root;
}

// The environment has to be set up first: the lookup created further down must see the prepared
// data folders, not those of the real machine. Each iteration then times one complete load over a
// single connection.
void BM_ListProgramsWithRefresh(benchmark::State& state) {
  if (machine_with_desktop_entries().empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const auto pool = bench::migrated_pool("app-control-list");
  if (!pool) {
    state.SkipWithError("no database");
    return;
  }
  auto connection = pool->acquire();
  if (!connection) {
    state.SkipWithError("no database");
    return;
  }
  // One lookup serves all iterations, so creating it is not part of any sample.
  platform::GioProgramLookup lookup;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto entries = app_control::load_app_access(connection->get(), &lookup);
    // The sample ends before the entries are destroyed, so freeing the list is not in the
    // percentiles, though it is in the library's own time.
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    benchmark::DoNotOptimize(entries);
  }
  // This is the cost of one reading; with two per turn, 12 ms here would mean about 24 ms for the
  // turn.
  state.counters["p50_ms"] = bench::percentile(ms, 50);
  state.counters["p99_ms"] = bench::percentile(ms, 99);
}
// The fixed count gives the percentiles 200 samples, so the slowest hundredth is just two of them.
BENCHMARK(BM_ListProgramsWithRefresh)->Iterations(200)->Unit(benchmark::kMillisecond);

std::string two_thousand_character_message() {
  const std::string clause =
      "öffne bitte youtube in firefox, tippe „Hallo und Tschüss“ in vs code und drücke strg + s; "
      "lösche /home/u/Dokumente/alt.txt lieber nicht, ";
  std::string message;
  // Counts characters, not bytes: the umlauts and German quotation marks take two or three bytes
  // each, so a limit in bytes would stop too early. The cut below may fall in the middle of a
  // clause.
  while (mirevast::base::utf8_length(message) < 2000) {
    message += clause;
  }
  return std::string(mirevast::base::utf8_prefix(message, 2000));
}

// Builds the list by hand, so that the parser is measured without database or program lookup. All
// four programs are installed and allowed.
std::vector<app_control::AppAccessEntry> released_programs() {
  using app_control::AppKind;
  std::vector<app_control::AppAccessEntry> entries;
  // Each tuple deduces to two character pointers and a kind. They must all have the same type to
  // form one list.
  for (const auto& [key, name, kind] :
       {std::tuple{"browser.chrome", "Google Chrome", AppKind::browser},
        std::tuple{"browser.firefox", "Mozilla Firefox", AppKind::browser},
        std::tuple{"vscode", "Visual Studio Code", AppKind::desktop_app},
        std::tuple{"file_manager", "Datei-Explorer", AppKind::file_manager}}) {
    app_control::AppAccessEntry entry;
    entry.app_key = key;
    entry.display_name = name;
    entry.kind = kind;
    entry.status = app_control::AppStatus::allowed;
    entry.installed = true;
    // The capabilities depend on the key and are asked for as those of an installed program. The
    // next step grants all of them.
    entry.supported = app_control::supported_capabilities(key, true);
    entry.capabilities = entry.supported;
    entries.push_back(std::move(entry));
  }
  return entries;
}

void BM_ParseMessage(benchmark::State& state) {
  const std::string message = two_thousand_character_message();
  const auto entries = released_programs();
  const app_control::CommandContext context{entries};
  std::vector<double> us;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // The message is first split into single requests, then each is parsed against the same
    // context. A sample covers both steps for the whole message.
    for (const std::string& text : app_control::parse_app_requests(message, context)) {
      auto command = app_control::parse_app_request(text, context);
      benchmark::DoNotOptimize(command);
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  state.counters["p99_us"] = bench::percentile(us, 99);
}
// With 300 samples the slowest hundredth is three of them.
BENCHMARK(BM_ParseMessage)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

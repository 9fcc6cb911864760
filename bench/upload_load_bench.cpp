// Text documents uploaded through serve mode all at once, as several open pages would send
// them: 12 of 20 MB and 3 of 64 MiB, each against the same serve program's peak for one upload
// alone. Serve mode takes two uploads in at a time; the others wait for a place, and one that
// waits longer than the bridge allows is turned away (503). Figures: the program's resident
// memory at its peak above what it held before the uploads, in MiB, for one upload and for all
// at once, that peak against the file's size, how many were stored and how many turned away,
// and the wall time of all at once.
//   dbus-run-session -- scripts/with-keyring build/bench/upload_load_bench

#include <benchmark/benchmark.h>

#include <barrier>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/serve_process.hpp"
#include "support/serve_upload.hpp"

namespace {

using namespace mirevast;

constexpr std::size_t kTwentyMegabytes = 20'000'000;
constexpr std::size_t kLargestUpload = 64 * 1024 * 1024;

// Paragraphs of German sentences, different for every seed so that no upload is one the
// archive holds already.
std::string text_document(std::size_t size, unsigned seed) {
  static constexpr const char* kWords[] = {
      "Rechnung", "Lieferung", "Kunde",  "Angebot", "Zahlung", "Monat",     "Bestellung",
      "Filiale",  "Umsatz",    "Termin", "Vertrag", "Lager",   "Preis",     "Auftrag",
      "und",      "der",       "die",    "das",     "mit",     "für",       "wird",
      "wurde",    "bis",       "zum",    "nach",    "Woche",   "Kisten",    "Äpfel",
      "Birnen",   "Steuer",    "Konto",  "Betrag",  "geprüft", "offen",     "bezahlt",
      "Mahnung",  "Frist",     "Skonto", "Versand", "Retoure", "Gutschrift"};
  constexpr std::size_t kWordCount = std::size(kWords);
  std::string text;
  text.reserve(size + 64);
  std::uint64_t state = 0x9E3779B97F4A7C15ull * (seed + 1);
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>(state >> 33);
  };
  for (std::size_t sentence = 0; text.size() < size; ++sentence) {
    const std::size_t words = 6 + next() % 10;
    for (std::size_t w = 0; w < words; ++w) {
      text += kWords[next() % kWordCount];
      text += w + 1 == words ? ". " : " ";
    }
    text += std::to_string(next() % 100000);
    text += sentence % 5 == 4 ? ".\n\n" : ". ";
  }
  text.resize(size);
  return text;
}

struct Batch {
  std::size_t peak_over_before_kib = 0;
  int stored = 0;
  int turned_away = 0;
  double wall_s = 0;
};

// The bodies posted at once on a fresh serve program of a fresh profile.
Batch upload_at_once(const std::vector<std::string>& bodies) {
  testing::TempProfile profile;
  testing::ServeProcess served(profile);
  testing::wait_until_answering(served);
  const httplib::Headers auth{{"Authorization", "Bearer " + served.token()}};
  std::vector<int> statuses(bodies.size(), 0);
  std::barrier start(static_cast<std::ptrdiff_t>(bodies.size()) + 1);
  std::vector<std::thread> senders;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    senders.emplace_back([&, i] {
      httplib::Client client = testing::loopback_client(served.port());
      client.set_read_timeout(std::chrono::minutes(10));
      client.set_write_timeout(std::chrono::minutes(10));
      start.arrive_and_wait();
      auto res = client.Post("/ipc/add_document", auth, bodies[i], "application/json");
      statuses[i] = res ? res->status : -1;
    });
  }
  const std::size_t before = testing::resident_kib(served.pid());
  Batch batch;
  {
    testing::ResidentPeak peak(served.pid());
    const auto started = std::chrono::steady_clock::now();
    start.arrive_and_wait();
    for (std::thread& sender : senders) {
      sender.join();
    }
    batch.wall_s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    batch.peak_over_before_kib = peak.kib() > before ? peak.kib() - before : 0;
  }
  for (const int status : statuses) {
    batch.stored += status == 200 ? 1 : 0;
    batch.turned_away += status == 503 ? 1 : 0;
  }
  return batch;
}

double mib(std::size_t kib) {
  return static_cast<double>(kib) / 1024.0;
}

void text_uploads_at_once(benchmark::State& state, std::size_t size, int count) {
  std::vector<std::string> bodies;
  for (int i = 0; i < count; ++i) {
    bodies.push_back(testing::upload_body("Bericht-" + std::to_string(i) + ".txt",
                                          text_document(size, static_cast<unsigned>(i))));
  }
  for (auto _ : state) {
    const Batch one = upload_at_once({bodies.front()});
    const Batch all = upload_at_once(bodies);
    if (one.stored != 1) {
      state.SkipWithError("the single upload was not stored");
      return;
    }
    state.counters["single_peak_mib"] = mib(one.peak_over_before_kib);
    state.counters["single_peak_per_size"] =
        static_cast<double>(one.peak_over_before_kib) * 1024.0 / static_cast<double>(size);
    state.counters["all_peak_mib"] = mib(all.peak_over_before_kib);
    state.counters["all_peak_per_size"] =
        static_cast<double>(all.peak_over_before_kib) * 1024.0 / static_cast<double>(size);
    state.counters["stored"] = all.stored;
    state.counters["turned_away"] = all.turned_away;
    state.counters["all_wall_s"] = all.wall_s;
  }
}

void BM_TwelveTextUploadsOf20MB(benchmark::State& state) {
  text_uploads_at_once(state, kTwentyMegabytes, 12);
}
BENCHMARK(BM_TwelveTextUploadsOf20MB)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ThreeTextUploadsOf64MiB(benchmark::State& state) {
  text_uploads_at_once(state, kLargestUpload, 3);
}
BENCHMARK(BM_ThreeTextUploadsOf64MiB)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

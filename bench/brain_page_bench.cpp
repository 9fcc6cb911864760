// The brain page in the window, signed in to the loopback hosted backend with a graph of 300
// entries: the gzip sizes of the page's chunk, of the brain view's scene chunk and of the 3D
// engine's chunks; the time from opening #/brain to the first drawn diamond; the time between
// the display's frames while the diamond turns (p50, p95); and the web process's CPU while the
// page stands idle for 15 s (median of ten one-second samples, in % of one core).
// Run it inside `dbus-run-session -- scripts/with-keyring`; it needs Xvfb.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/json.hpp"
#include "figures.hpp"
#include "support/desktop_session.hpp"
#include "support/hosted/brain_functions.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "window_figures.hpp"

namespace {

using namespace std::chrono_literals;
using namespace mirevast::bench;
namespace testing = mirevast::testing;
using mirevast::Json;

constexpr int kEntries = 300;
constexpr const char* kOrganization = "org-bench";
constexpr const char* kEmail = "brain@example.test";
constexpr const char* kPassword = "passwort-brain";
constexpr auto kIdle = 15s;

// The gzip size of a file at the default level, in KiB.
double gzip_kib(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::vector<unsigned char> out(deflateBound(&stream, bytes.size()));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  const double size = static_cast<double>(stream.total_out) / 1024.0;
  deflateEnd(&stream);
  return size;
}

// The summed gzip size of the built scripts whose names begin with one of `prefixes`.
double chunks_gzip_kib(const std::vector<std::string>& prefixes) {
  double total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MIREVAST_UI_DIST "/assets")) {
    const std::string name = entry.path().filename();
    for (const std::string& prefix : prefixes) {
      if (name.starts_with(prefix + "-") && name.ends_with(".js")) {
        total += gzip_kib(entry.path());
      }
    }
  }
  return total;
}

void seed_graph(testing::HostedBackend& backend) {
  testing::serve_brain_graph(backend);
  backend.add_organization(kOrganization, "Bench GmbH");
  backend.add_membership(backend.add_user({.email = kEmail, .password = kPassword}), kOrganization);
  const std::vector<std::string> hubs{"knowledge", "identity", "preferences",
                                      "projects",  "people",   "goals"};
  for (int i = 0; i < kEntries; ++i) {
    testing::add_knowledge_node(backend, kOrganization, hubs[i % hubs.size()], "Fact",
                                "Eintrag " + std::to_string(i));
  }
}

// Milliseconds from setting the address to the canvas marked as drawn; -1 without a diamond.
constexpr const char* kOpenBrain = R"(
const done = arguments[0];
const start = performance.now();
location.hash = '#/brain';
const poll = () => {
  const canvas = document.querySelector('.mv-diamond3d canvas');
  if (canvas && canvas.dataset.drawn === 'true') done(performance.now() - start);
  else if (document.querySelector('.mv-gehirn__flat') || performance.now() - start > 25000) done(-1);
  else setTimeout(poll, 2);
};
poll();)";

// The times between display frames over four seconds while pointer moves keep the diamond
// turning.
constexpr const char* kTurningFrames = R"(
const done = arguments[0];
const input = setInterval(() => window.dispatchEvent(new PointerEvent('pointermove')), 200);
const times = [];
let last = 0;
const end = performance.now() + 4000;
const frame = (now) => {
  if (last) times.push(now - last);
  last = now;
  if (now < end) requestAnimationFrame(frame);
  else { clearInterval(input); done(times); }
};
requestAnimationFrame(frame);)";

void BM_BrainPageWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    state.counters["brain_chunk_gzip_kib"] = chunks_gzip_kib({"BrainPage"});
    state.counters["diamond_scene_gzip_kib"] = chunks_gzip_kib({"DiamondScene"});
    state.counters["engine_3d_gzip_kib"] = chunks_gzip_kib({"three", "react-three-fiber.esm"});

    testing::HostedBackend backend;
    seed_graph(backend);
    testing::DesktopSession session;
    save_complete_identity(session);
    if (!sign_in_to_hosted(session, backend, kEmail, kPassword)) {
      state.SkipWithError("the program did not sign in to the hosted backend");
      return;
    }
    session.open_window({});
    session.execute(
        "localStorage.setItem('mirevast.onboarding-done', '1');"
        "sessionStorage.setItem('mirevast_welcome_shown', '1'); location.reload(); return 1;");
    std::this_thread::sleep_for(3s);
    const double opened = session.execute_async(kOpenBrain).get<double>();
    if (opened < 0) {
      state.SkipWithError("the window drew no diamond (no WebGL?)");
      session.close_window();
      return;
    }
    state.counters["brain_to_first_diamond_ms"] = opened;
    const auto intervals = session.execute_async(kTurningFrames).get<std::vector<double>>();
    state.counters["turning_frame_p50_ms"] = percentile(intervals, 50);
    state.counters["turning_frame_p95_ms"] = percentile(intervals, 95);
    std::this_thread::sleep_for(kIdle);
    state.counters["idle_brain_web_cpu_percent"] = web_process_cpu_percent(session.driver_pid());
    session.close_window();
  }
}
BENCHMARK(BM_BrainPageWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

// Statement imports at scale through the served program, signed in against the loopback hosted
// backend: a CSV of 100,000 bookings and a workbook of 50,000, each imported into the local
// database by the development program and into the cloud account by the shipped one, then the
// same file again (every booking already there). The counters are the first import's wall time
// in milliseconds until it answers, how long after that the statement's text is read into the
// archive (in the background), the repeated import's wall time, and the serving program's peak
// resident memory before and after, in MiB; beside them the floor, the round trip of a trivial
// command. The cloud figures include the loopback backend's own work on the bookings.
//   build/bench/bank_import_bench

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "base/json.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "support/hosted/banking_functions.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/serve_process.hpp"
#include "support/started_profile.hpp"
#include "support/statement_workbooks.hpp"

namespace {

using namespace mirevast;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kEmail = "bench@example.test";

// Booking i: a date of 2024, a text one of the categories knows now and then, an amount, and
// a reference of its own.
struct Booking {
  std::string date;
  std::string text;
  std::string amount;  // with a decimal point
  std::string reference;
};

Booking booking(int i) {
  static const char* const kTexts[] = {"Adobe Abo",  "Kaffee",     "Kundenzahlung",
                                       "Miete Büro", "Tankstelle", "Amazon Bestellung",
                                       "Überweisung"};
  const int day = i % 365;
  const int month = 1 + day / 31 % 12;
  return {"2024-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-" +
              std::string(1 + day % 28 < 10 ? "0" : "") + std::to_string(1 + day % 28),
          std::string(kTexts[i % 7]) + " " + std::to_string(i),
          (i % 3 == 0 ? "" : "-") + std::to_string(1 + i % 900) + "." + std::to_string(10 + i % 90),
          "T" + std::to_string(i)};
}

std::string statement_csv(int rows) {
  std::string csv = "Datum,Beschreibung,Betrag,Transaktions-ID\n";
  for (int i = 0; i < rows; ++i) {
    const Booking b = booking(i);
    csv += b.date + "," + b.text + "," + b.amount + "," + b.reference + "\n";
  }
  return csv;
}

std::string inline_cell(const std::string& text) {
  return "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

std::string statement_xlsx(int rows) {
  testing::WorkbookSpec spec;
  spec.sheet_data = "<row>" + inline_cell("Datum") + inline_cell("Beschreibung") +
                    inline_cell("Betrag") + inline_cell("Transaktions-ID") + "</row>";
  for (int i = 0; i < rows; ++i) {
    const Booking b = booking(i);
    spec.sheet_data += "<row>" + inline_cell(b.date) + inline_cell(b.text) + "<c><v>" + b.amount +
                       "</v></c>" + inline_cell(b.reference) + "</row>";
  }
  return testing::statement_workbook(spec);
}

// The high-water mark of the process's resident memory, in MiB.
double peak_rss_mib(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) {
      return std::stod(line.substr(6)) / 1024.0;
    }
  }
  return -1;
}

// A program of the given build signed in as a member of org-bench, serving.
class ServedProgram {
 public:
  explicit ServedProgram(testing::Program program) : program_(program) {
    backend_.add_organization("org-bench", "Bench GmbH");
    backend_.add_membership(backend_.add_user({.email = kEmail, .password = "passwort-bench"}),
                            "org-bench");
    testing::serve_banking(backend_);
    program_.with_database([&](sqlite3* db) {
      ready_ = cloud::store_cloud_settings(
                   db, {true, backend_.url(), backend_.publishable_key(), backend_.functions_url()})
                   .has_value();
    });
    auto session =
        cloud::parse_token_response(200, backend_.session_for(kEmail).dump(), cloud::unix_now());
    ready_ = ready_ && session && cloud::save_cloud_session(program_.keyring(), *session);
    if (ready_) {
      served_.emplace(program_.profile());
      client_.emplace("127.0.0.1", served_->port());
      client_->set_read_timeout(600s);
      auth_ = {{"Authorization", "Bearer " + served_->token()}};
    }
  }

  bool ready() const { return ready_; }
  int pid() const { return served_->pid(); }

  std::string file(const std::string& name, const std::string& bytes) {
    const auto path = program_.profile().root() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // Milliseconds until no document of the archive waits to be read; negative after two minutes.
  double until_documents_read() {
    const auto started = Clock::now();
    while (Clock::now() - started < 120s) {
      std::string answer;
      if (post("list_documents", Json::object(), answer) >= 0 &&
          answer.find(R"("state":"stored")") == std::string::npos) {
        return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  // The call's time in milliseconds, its answer in `answer`; negative when it failed.
  double post(const std::string& command, const Json& body, std::string& answer) {
    const auto started = Clock::now();
    const auto reply = client_->Post("/ipc/" + command, auth_, body.dump(), "application/json");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    answer = reply ? reply->body : httplib::to_string(reply.error());
    return reply && reply->status == 200 ? ms : -1;
  }

 private:
  testing::HostedBackend backend_;
  testing::StartedProfile program_;
  bool ready_ = false;
  std::optional<testing::ServeProcess> served_;
  std::optional<httplib::Client> client_;
  httplib::Headers auth_;
};

enum class Target { local, cloud };
enum class Format { csv, xlsx };

void BM_ImportStatement(benchmark::State& state, Target target, Format format) {
  const int rows = format == Format::csv ? 100'000 : 50'000;
  const std::string bytes = format == Format::csv ? statement_csv(rows) : statement_xlsx(rows);
  ServedProgram served(target == Target::local ? testing::Program::development
                                               : testing::Program::shipped);
  if (!served.ready()) {
    state.SkipWithError("could not prepare the profile");
    return;
  }
  const std::string path = served.file(format == Format::csv ? "auszug.csv" : "auszug.xlsx", bytes);
  const std::string command =
      target == Target::local ? "import_bank_statement" : "import_bank_statement_cloud";
  const char* inserted_key = target == Target::local ? "insertedCount" : "inserted";
  for (auto _ : state) {
    const double before_mib = peak_rss_mib(served.pid());
    std::string answer;
    const double first_ms = served.post(command, {{"sourcePath", path}}, answer);
    if (first_ms < 0 || Json::parse(answer).value(inserted_key, -1) != rows) {
      state.SkipWithError((command + " failed: " + answer.substr(0, 300)).c_str());
      return;
    }
    const double after_first_mib = peak_rss_mib(served.pid());
    const double text_read_ms = served.until_documents_read();
    if (text_read_ms < 0) {
      state.SkipWithError("the statement's text was never read");
      return;
    }
    const double repeat_ms = served.post(command, {{"sourcePath", path}}, answer);
    if (repeat_ms < 0 || Json::parse(answer).value(inserted_key, -1) != 0) {
      state.SkipWithError(("repeat failed: " + answer.substr(0, 300)).c_str());
      return;
    }
    std::string ignored;
    state.counters["floor_ms"] =
        served.post("is_local_backend_test_build", Json::object(), ignored);
    state.counters["first_ms"] = first_ms;
    state.counters["text_read_after_ms"] = text_read_ms;
    state.counters["repeat_ms"] = repeat_ms;
    state.counters["rss_before_mib"] = before_mib;
    state.counters["rss_peak_first_mib"] = after_first_mib;
    state.counters["rss_peak_mib"] = peak_rss_mib(served.pid());
    state.counters["file_kib"] = static_cast<double>(bytes.size()) / 1024.0;
  }
}
BENCHMARK_CAPTURE(BM_ImportStatement, local_csv_100k, Target::local, Format::csv)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportStatement, local_xlsx_50k, Target::local, Format::xlsx)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportStatement, cloud_csv_100k, Target::cloud, Format::csv)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportStatement, cloud_xlsx_50k, Target::cloud, Format::xlsx)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Throughput of the log redaction over a mix of typical lines: most carry no secret, some a
// token, a bearer header, a password or a private key.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "logging/log_redaction.hpp"

namespace {

std::vector<std::string> make_corpus() {
  const std::vector<std::string> plain = {
      "2026-12-16T21:00:00.123456Z  INFO mirevast::lib: mirevast starting version=0.1.61 "
      "commit=a7bca1d08499f5c0df06b7baa36e7d42d4d72ae3 dirty=false",
      "2026-12-16T21:00:01.000001Z  INFO flow{flow=chat_turn correlation_id=0123456789abcdef}: "
      "mirevast::chat: turn started conversation_id=42 model=gpt-4o-mini tokens=1532",
      "2026-12-16T21:00:02.000002Z  WARN mirevast::calendar::sync: pass failed "
      "error=\"Zeitüberschreitung beim Abruf\" subscription=7",
      "2026-12-16T21:00:03.000003Z DEBUG mirevast::db: query done table=invoices rows=18 "
      "elapsed_ms=3",
      "2026-12-16T21:00:04.000004Z  INFO flow{flow=banking_import "
      "correlation_id=fedcba9876543210}: "
      "mirevast::banking: statement imported account=DE89370400440532013000 lines=214",
      "2026-12-16T21:00:05.000005Z ERROR mirevast::error: database error error=\"UNIQUE "
      "constraint failed: customers.email\"",
  };
  const std::vector<std::string> secret = {
      "2026-12-16T21:00:06.000006Z  WARN mirevast::providers: request failed status=401 "
      "body={\"authorization\": \"Bearer abcdefghijklmnopqrstuvwxyz\", \"error\": \"bad key\"}",
      "2026-12-16T21:00:07.000007Z  INFO mirevast::shopify: connected shop=demo "
      "token=shpat_0123456789abcdef0123456789abcdef",
      "2026-12-16T21:00:08.000008Z  WARN mirevast::settings: save failed password=geheim123 "
      "api_key=sk-proj-abcdefghijklmnopqrstuvwxyz",
      "2026-12-16T21:00:09.000009Z  INFO mirevast::cloud: session refreshed "
      "access_token=eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.SflKxwRJSMeKKF2QT4fwpM",
      "2026-12-16T21:00:10.000010Z  WARN mirevast::coding: key file read "
      "content=\"-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ\n"
      "AAAAAAAAAAEAAAAzAAAAC3NzaC1lZDI1NTE5AAAAIHh0\n-----END OPENSSH PRIVATE KEY-----\"",
  };
  // About one line in ten carries a secret.
  std::vector<std::string> corpus;
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 8; ++i) {
      corpus.push_back(plain[(round + i) % plain.size()]);
    }
    corpus.push_back(secret[round % secret.size()]);
  }
  return corpus;
}

void BM_RedactMixedLogLines(benchmark::State& state) {
  const std::vector<std::string> corpus = make_corpus();
  std::size_t bytes = 0;
  for (const auto& line : corpus) {
    bytes += line.size();
  }
  for (auto _ : state) {
    for (const auto& line : corpus) {
      benchmark::DoNotOptimize(mirevast::logging::redact_log_text(line));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_RedactMixedLogLines);

}  // namespace

BENCHMARK_MAIN();

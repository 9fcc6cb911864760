// One authenticated REST read on loopback through the cloud client (request built with the
// key and bearer, sent on the shared client, the rows read) side by side with a bare libcurl
// GET of the same route with the same headers on one kept-alive handle. The two alternate call
// by call, so that both see the same machine; the counters are per call, in microseconds.
//   build/bench/hosted_roundtrip_bench

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "cloud/auth_client.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr const char* kEmail = "bench@example.test";
constexpr const char* kPassword = "passwort-bench";
// Both sides read this one route: the client takes it as the request's path, the bare handle gets
// it appended to the backend's URL.
constexpr const char* kPath = "/rest/v1/products?select=id,name,price_cents&order=id";
constexpr std::size_t kCalls = 2000;

struct Product {
  std::int64_t id = 0;
  std::string name;
  std::int64_t price_cents = 0;
};

// Built on the first call and kept for the program's life, so the returned reference stays valid
// and only the first client read carries the cost of building it.
const base::RecordForm<Product>& product_form() {
  static const base::RecordForm<Product> form{
      "Product",
      {base::json_only_field("id", &Product::id, base::Int64Form{}),
       base::json_only_field("name", &Product::name, base::TextForm{}),
       base::json_only_field("price_cents", &Product::price_cents, base::Int64Form{})}};
  return form;
}

// The same GET as the client's, on a handle of its own that keeps its connection.
class BareGet {
 public:
  BareGet(const std::string& url, const std::string& key, const std::string& token)
      : handle_(curl_easy_init()), url_(url) {
    headers_ = curl_slist_append(headers_, ("apikey: " + key).c_str());
    headers_ = curl_slist_append(headers_, ("Authorization: Bearer " + token).c_str());
    curl_easy_setopt(handle_, CURLOPT_URL, url_.c_str());
    // libcurl keeps the pointer to this list and does not copy it, so the list has to live as long
    // as the handle performs requests; only the destructor frees it.
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, 10'000L);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &BareGet::collect);
    // The handle holds the address of body_, so the object must stay where it was built. The
    // deleted copy operations see to that, and also keep two objects from freeing the same handle
    // and list.
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &body_);
  }
  BareGet(const BareGet&) = delete;
  BareGet& operator=(const BareGet&) = delete;
  ~BareGet() {
    curl_slist_free_all(headers_);
    curl_easy_cleanup(handle_);
  }

  // The body's size; 0 when the request failed.
  std::size_t get() {
    // collect() only appends, so without this the size would include the bodies of earlier calls.
    body_.clear();
    long status = 0;
    // libcurl reports CURLE_OK for an HTTP error answer too, as CURLOPT_FAILONERROR is not set;
    // hence the separate look at the status.
    if (curl_easy_perform(handle_) != CURLE_OK ||
        curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
      return 0;
    }
    return body_.size();
  }

 private:
  static std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    // libcurl may deliver one body in several pieces, and it aborts the transfer when the returned
    // count differs from what it handed over.
    return size * count;
  }

  CURL* handle_;
  curl_slist* headers_ = nullptr;
  std::string url_;
  std::string body_;
};

// The rows through the client; how many, or 0 on a failure.
std::size_t client_read(const cloud::CloudSettings& settings, const std::string& token) {
  cloud::HostedRequest request;
  request.path = kPath;
  request.access_token.emplace(token);
  auto answer = cloud::send_hosted(settings, request);
  if (!answer) {
    return 0;
  }
  // Parsing lies inside the time measured for the client, whereas the bare GET only collects the
  // bytes.
  auto rows = cloud::parse_row_list(answer->status, answer->body, product_form());
  return rows ? rows->size() : 0;
}

double micros(Clock::duration elapsed) {
  return std::chrono::duration<double, std::micro>(elapsed).count();
}

// Takes a copy because nth_element reorders it. The position is rounded down without
// interpolation: for 2,000 values, 0.5 gives 999.5 and so index 999, 0.99 gives index 1979 and
// leaves 20 values at or above it. The values must not be empty, since size() - 1 would wrap
// round.
double quantile(std::vector<double> values, double q) {
  const auto at = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1));
  std::ranges::nth_element(values, values.begin() + static_cast<std::ptrdiff_t>(at));
  return values[at];
}

void BM_HostedRestRead(benchmark::State& state) {
  testing::HostedBackend backend;
  backend.add_organization("org-bench", "Bench GmbH");
  backend.add_membership(backend.add_user({.email = kEmail, .password = kPassword}), "org-bench");
  backend.execute(
      "CREATE TABLE products (id INTEGER PRIMARY KEY, organization_id TEXT, name TEXT, "
      "price_cents INTEGER)");
  // The read loop expects exactly these ten rows; change both numbers together.
  for (int i = 1; i <= 10; ++i) {
    backend.query("INSERT INTO products (organization_id, name, price_cents) VALUES (?, ?, ?)",
                  {"org-bench", "Produkt " + std::to_string(i), i * 250});
  }
  const cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                      backend.functions_url()};
  // Signing in happens once, ahead of the timed loop, and both sides send the token it yields.
  auto session = cloud::sign_in_with_password(settings, kEmail, kPassword);
  if (!session) {
    state.SkipWithError(("sign-in: " + describe(session.error())).c_str());
    return;
  }
  const std::string token(session->access_token.view());
  BareGet bare(backend.url() + kPath, backend.publishable_key(), token);

  std::vector<double> client_times;
  std::vector<double> bare_times;
  client_times.reserve(kCalls);
  bare_times.reserve(kCalls);
  for (auto _ : state) {
    for (std::size_t call = 0; call < kCalls; ++call) {
      auto started = Clock::now();
      const std::size_t rows = client_read(settings, token);
      client_times.push_back(micros(Clock::now() - started));
      started = Clock::now();
      const std::size_t bytes = bare.get();
      bare_times.push_back(micros(Clock::now() - started));
      // Checked after both clocks have been read, so the check is in neither time. A failure on
      // either side ends the run before any counter is set.
      if (rows != 10 || bytes == 0) {
        state.SkipWithError("a read failed");
        return;
      }
    }
  }
  const double client_median = quantile(client_times, 0.5);
  const double bare_median = quantile(bare_times, 0.5);
  state.counters["client_median_us"] = client_median;
  state.counters["client_p99_us"] = quantile(client_times, 0.99);
  state.counters["curl_median_us"] = bare_median;
  state.counters["curl_p99_us"] = quantile(bare_times, 0.99);
  // A ratio of the two medians, not a median of paired ratios: 300 against 200 microseconds gives
  // 1.5.
  state.counters["median_ratio"] = client_median / bare_median;
}
// One iteration already holds all 2,000 pairs, so the time the library prints covers the whole
// loop; the per-call figures are in the counters.
BENCHMARK(BM_HostedRestRead)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

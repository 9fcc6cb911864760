// Throughput of the NDJSON and SSE readers, alone and with each provider's mapping of frames
// onto items, and the latency a token gains between the server's write and the consumer's
// hand on loopback.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ai_diru/ollama/client.hpp"
#include "ai_diru/ollama/mod.hpp"
#include "ai_diru/openai/client.hpp"
#include "ai_diru/openai/mod.hpp"
#include "net/ndjson_reader.hpp"
#include "net/sse_reader.hpp"

namespace {

using namespace mirevast::ai;
namespace net = mirevast::net;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kChunk = 16 * 1024;  // libcurl's usual write size
constexpr int kTokens = 10'000;

// The text goes into the JSON as it is, so it must hold nothing that JSON would need escaped, such
// as a quote or a backslash. The line break stands outside the raw string, where \\n would be two
// plain characters.
std::string ollama_line(const std::string& text) {
  return R"({"model":"llama3","created_at":"2024-05-01T10:00:00Z","message":{"role":"assistant","content":")" +
         text + R"("},"done":false})" + "\n";
}

// The second line break makes the blank line that ends an SSE event; without it the data lines of
// neighbouring frames would run into one event.
std::string openai_event(const std::string& text) {
  return R"(data: {"id":"chatcmpl-1","object":"chat.completion.chunk","model":"gpt-4o-mini","choices":[{"index":0,"delta":{"content":")" +
         text + R"("},"finish_reason":null}]})" + "\n\n";
}

// About 1 MB of a typical answer, with umlauts so that the UTF-8 path is taken.
template <class Frame>
std::string sample_body(Frame frame) {
  std::string body;
  // The size is counted in bytes and checked between frames, so the body ends with a whole frame,
  // slightly past the million. The first frame and every seventh after it carry the umlauts.
  for (int i = 0; body.size() < 1'000'000; ++i) {
    body += frame(i % 7 == 0 ? " Grüße" : " token");
  }
  return body;
}

// Feeds the body as a network client would and empties the reader after each chunk. A frame cut by
// a chunk's edge stays with the reader until the next feed completes it.
template <class Reader, class OnFrame>
void read_in_chunks(const std::string& body, OnFrame on_frame) {
  Reader reader;
  for (std::size_t at = 0; at < body.size(); at += kChunk) {
    // substr stops at the end of the body, so the last piece may be shorter: 1,000,050 bytes make
    // 61 full chunks and one of 626 bytes. The view avoids a copy that would count towards the
    // reader's time.
    reader.feed(std::string_view(body).substr(at, kChunk));
    while (auto frame = reader.next()) {
      on_frame(*frame);
    }
  }
  // Tells the reader that no more input follows; the second loop then takes whatever it hands out
  // only at the end.
  reader.finish();
  while (auto frame = reader.next()) {
    on_frame(*frame);
  }
}

void BM_NdjsonReader(benchmark::State& state) {
  const std::string body = sample_body(ollama_line);
  for (auto _ : state) {
    std::size_t lines = 0;
    read_in_chunks<net::NdjsonReader>(body, [&](std::string_view) { ++lines; });
    // Makes the count a used result, so that the compiler cannot drop the work behind it.
    benchmark::DoNotOptimize(lines);
  }
  // The bytes of all iterations together, from which the library works out the throughput.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_NdjsonReader);

// Reads the same body as BM_NdjsonReader, so the difference between the two is the cost of the
// mapping.
void BM_NdjsonWithOllamaLines(benchmark::State& state) {
  const std::string body = sample_body(ollama_line);
  for (auto _ : state) {
    read_in_chunks<net::NdjsonReader>(body, [](std::string_view line) {
      benchmark::DoNotOptimize(ollama::parse_stream_line(line));
    });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_NdjsonWithOllamaLines);

void BM_SseReader(benchmark::State& state) {
  const std::string body = sample_body(openai_event);
  for (auto _ : state) {
    std::size_t events = 0;
    read_in_chunks<net::SseReader>(body, [&](const net::SseResult&) { ++events; });
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_SseReader);

void BM_SseWithOpenAiChunks(benchmark::State& state) {
  const std::string body = sample_body(openai_event);
  for (auto _ : state) {
    // One object serves all chunks of a pass, since a tool call can arrive in pieces spread over
    // several of them. A new one per pass keeps an earlier pass from influencing the next.
    openai::ToolCallFragments fragments;
    read_in_chunks<net::SseReader>(body, [&](const net::SseResult& frame) {
      // The frame is dereferenced without a check, which holds because the sample body consists
      // only of well-formed events.
      benchmark::DoNotOptimize(openai::parse_stream_chunk(*frame, fragments));
    });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_SseWithOpenAiChunks);

// A loopback server that writes kTokens pieces, each carrying the clock reading of its write,
// one chunk at a time with a short pause, as a model would.
class TokenServer {
 public:
  template <class Frame>
  TokenServer(const std::string& path, const std::string& content_type, Frame frame,
              std::string closing) {
    // Both lambdas capture by value: the handler outlives the constructor's parameters, and the
    // content provider runs after the handler has returned.
    server_.Post(path, [=](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(content_type, [=](std::size_t,
                                                              httplib::DataSink& sink) {
        for (int i = 0; i < kTokens; ++i) {
          // The stamp is the steady clock's raw tick count. It can be compared with the reader's
          // only because both run in the same process.
          const std::string piece = frame(std::to_string(Clock::now().time_since_epoch().count()));
          // A failed write means the client is gone; returning false ends the response.
          if (!sink.write(piece.data(), piece.size())) {
            return false;
          }
          // Over 10,000 tokens these pauses add up to at least half a second. Without them tokens
          // would pile up, and the figures would show queueing instead of the way of a single
          // token.
          std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        sink.write(closing.data(), closing.size());
        sink.done();
        return true;
      });
    });
    // The system picks a free port. Binding happens before the thread starts, so port_ is set by
    // the time origin() can be called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Holds the constructor back until the server runs, so that a client built next finds it
    // listening.
    while (!server_.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // stop() makes the listening call return, which lets the join finish. The join is needed because
  // destroying a thread that is still joinable ends the program.
  ~TokenServer() {
    server_.stop();
    thread_.join();
  }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Reads the stream and notes, per token, the time from its write to its arrival here.
void report_latency(benchmark::State& state, ChatStream& stream) {
  std::vector<double> micros;
  // Reserved up front, so that growing the vector does not delay the reading of later tokens.
  micros.reserve(kTokens);
  while (auto item = stream.next()) {
    // Taken before the item is looked at, so that unpacking it does not count as latency.
    const auto arrived = Clock::now().time_since_epoch().count();
    // Failed items and items that are not text both give null here and are passed over.
    const auto* text = *item ? std::get_if<ChatStreamItem::Text>(&(*item)->value) : nullptr;
    if (text == nullptr) {
      continue;
    }
    Clock::rep written = 0;
    std::from_chars(text->text.data(), text->text.data() + text->text.size(), written);
    // Takes the clock's ticks for nanoseconds: a write and an arrival 52,000 ticks apart give 52
    // microseconds.
    micros.push_back(static_cast<double>(arrived - written) / 1000.0);
  }
  if (micros.empty()) {
    state.SkipWithError("no tokens arrived");
    return;
  }
  std::sort(micros.begin(), micros.end());
  state.counters["tokens"] = static_cast<double>(micros.size());
  // With all 10,000 tokens these are the sorted values at index 5,000 and 9,900. Both indexes stay
  // below the size for any list that is not empty.
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_OllamaTokenLatency(benchmark::State& state) {
  // Declared before the client, so the server is destroyed after it and outlives every stream the
  // client opens.
  const TokenServer server(
      "/api/chat", "application/x-ndjson",
      [](const std::string& stamp) { return R"({"message":{"content":")" + stamp + "\"}}\n"; },
      "{\"done\":true}\n");
  const OllamaClient client({server.origin(), new_provider_http_client(), LogSink{}});
  for (auto _ : state) {
    auto stream = client.chat_stream("", {"m", {{ChatRole::User, "hi"}}, {}}).get();
    if (!stream) {
      state.SkipWithError("chat did not start");
      return;
    }
    report_latency(state, *stream);
  }
}
BENCHMARK(BM_OllamaTokenLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenAiTokenLatency(benchmark::State& state) {
  const TokenServer server(
      "/v1/chat/completions", "text/event-stream",
      [](const std::string& stamp) {
        return "data: {\"choices\":[{\"delta\":{\"content\":\"" + stamp + "\"}}]}\n\n";
      },
      "data: [DONE]\n\n");
  // The base address carries the /v1 that the server's path begins with; the Ollama client above
  // gets the bare origin.
  const OpenAiClient client({server.origin() + "/v1", new_provider_http_client(), LogSink{}});
  for (auto _ : state) {
    auto stream = client.chat_stream("key", {"m", {{ChatRole::User, "hi"}}, {}}).get();
    if (!stream) {
      state.SkipWithError("chat did not start");
      return;
    }
    report_latency(state, *stream);
  }
}
BENCHMARK(BM_OpenAiTokenLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

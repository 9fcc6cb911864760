// A bounded mutational driver for a libFuzzer-style target, for builds without libFuzzer (the
// compiler here is g++; the clang at hand cannot compile our C++23). It takes libFuzzer's
// options that matter here, so the test's command line works with either:
//   mirevast_fuzz [-max_total_time=S] [-runs=N] [-seed=N] [-max_len=N] CORPUS_DIR...
// Without -max_total_time it runs 60 s under CI=true and 5 s otherwise. Each seed runs as it
// is, then mutations of the seeds and of earlier mutations run until the time or the runs are
// used up. No coverage guides it: its strength is the seeds and the dictionary below. The input
// that broke a rule or crashed is written to crash-<pid> in the working folder.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Input = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Pieces of the formats under test, for insertion where a mutation lands.
constexpr std::array<std::string_view, 34> kDictionary{"{",
                                                       "}",
                                                       "[",
                                                       "]",
                                                       "\"",
                                                       ":",
                                                       ",",
                                                       "null",
                                                       "true",
                                                       "false",
                                                       "-0",
                                                       "1e999",
                                                       "-1e-999",
                                                       "0.5",
                                                       "9223372036854775807",
                                                       "9223372036854775808",
                                                       "-9223372036854775809",
                                                       "\\u0000",
                                                       "\\ud800",
                                                       "\xc3\xa4",
                                                       "\xff",
                                                       "\xf0\x9f\x98\x80",
                                                       "\r\n",
                                                       "\r\n\r\n",
                                                       "Host: ",
                                                       "Origin: ",
                                                       "Authorization: Bearer ",
                                                       "Content-Length: ",
                                                       "Transfer-Encoding: chunked\r\n",
                                                       "@HOST@",
                                                       "@TOKEN@",
                                                       "@ORIGIN@",
                                                       "\"record\":",
                                                       "\"items\":"};

struct Options {
  double seconds = -1;
  long runs = -1;
  std::uint64_t seed = 0;
  std::size_t max_len = 4096;
  std::vector<std::filesystem::path> corpus;
};

const Input* current = nullptr;  // the input running now, for the crash handler

void save_current() {
  if (current == nullptr) {
    return;
  }
  char name[64];
  std::snprintf(name, sizeof name, "crash-%d", static_cast<int>(getpid()));
  const int file = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file >= 0) {
    (void)!write(file, current->data(), current->size());
    close(file);
  }
  const char note[] = "fuzz: the input that did it is in crash-<pid>\n";
  (void)!write(STDERR_FILENO, note, sizeof note - 1);
}

void on_fatal_signal(int signal) {
  save_current();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void keep_input_on_crash() {
  for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    ::signal(signal, on_fatal_signal);
  }
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(save_current);
#endif
}

Options read_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    auto value = [&](std::string_view name) { return std::string(arg.substr(name.size())); };
    if (arg.starts_with("-max_total_time=")) {
      options.seconds = std::stod(value("-max_total_time="));
    } else if (arg.starts_with("-runs=")) {
      options.runs = std::stol(value("-runs="));
    } else if (arg.starts_with("-seed=")) {
      options.seed = std::stoull(value("-seed="));
    } else if (arg.starts_with("-max_len=")) {
      options.max_len = std::stoul(value("-max_len="));
    } else if (!arg.starts_with("-")) {
      options.corpus.emplace_back(arg);
    }
  }
  if (options.seconds < 0) {
    const char* ci = std::getenv("CI");
    options.seconds = ci != nullptr && std::string_view(ci) == "true" ? 60 : 5;
  }
  if (options.seed == 0) {
    options.seed = std::random_device{}();
  }
  return options;
}

std::vector<Input> read_corpus(const std::vector<std::filesystem::path>& folders) {
  std::vector<Input> seeds;
  for (const auto& folder : folders) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        std::ifstream file(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
      }
    }
  }
  return seeds;
}

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : random_(seed) {}

  // One to four edits of `input`; a splice takes a piece of `other`.
  Input mutate(Input input, const Input& other, std::size_t max_len) {
    const std::size_t edits = below(4) + 1;
    for (std::size_t i = 0; i < edits; ++i) {
      edit(input, other);
    }
    if (input.size() > max_len) {
      input.resize(max_len);
    }
    return input;
  }

  std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }

 private:
  void edit(Input& input, const Input& other) {
    const std::size_t at = below(input.size() + 1);
    switch (below(8)) {
      case 0:  // flip a bit
        if (at < input.size()) {
          input[at] ^= static_cast<std::uint8_t>(1u << below(8));
        }
        break;
      case 1:  // any byte
        if (at < input.size()) {
          input[at] = static_cast<std::uint8_t>(below(256));
        }
        break;
      case 2:  // drop a run
        input.erase(input.begin() + static_cast<long>(at),
                    input.begin() + static_cast<long>(std::min(input.size(), at + below(16) + 1)));
        break;
      case 3:  // repeat a run, up to deep nesting or long texts
        repeat(input, at);
        break;
      case 4:  // splice in a piece of another input
        splice(input, at, other);
        break;
      default: {  // a piece of the formats
        const std::string_view word = kDictionary[below(kDictionary.size())];
        input.insert(input.begin() + static_cast<long>(at), word.begin(), word.end());
        break;
      }
    }
  }

  void repeat(Input& input, std::size_t at) {
    if (at >= input.size()) {
      return;
    }
    const std::size_t length = std::min(input.size() - at, below(4) + 1);
    const Input run(input.begin() + static_cast<long>(at),
                    input.begin() + static_cast<long>(at + length));
    const std::size_t times = std::size_t{1} << below(8);
    for (std::size_t i = 0; i < times; ++i) {
      input.insert(input.begin() + static_cast<long>(at), run.begin(), run.end());
    }
  }

  void splice(Input& input, std::size_t at, const Input& other) {
    if (other.empty()) {
      return;
    }
    const std::size_t from = below(other.size());
    const std::size_t length = below(other.size() - from) + 1;
    input.insert(input.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                 other.begin() + static_cast<long>(from + length));
  }

  std::mt19937_64 random_;
};

void run_one(const Input& input) {
  current = &input;
  LLVMFuzzerTestOneInput(input.data(), input.size());
  current = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = read_options(argc, argv);
  keep_input_on_crash();
  std::vector<Input> pool = read_corpus(options.corpus);
  if (pool.empty()) {
    pool.emplace_back();
  }
  const std::size_t seeds = pool.size();
  for (const Input& seed : pool) {
    run_one(seed);
  }
  // Mutations that ran are kept as starting points too, so edits accumulate; a bounded pool
  // keeps the seeds among the likely picks.
  constexpr std::size_t kPoolSize = 4096;
  Mutator mutator(options.seed);
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration<double>(options.seconds);
  long runs = static_cast<long>(seeds);
  while ((options.runs < 0 || runs < options.runs) && Clock::now() < end) {
    const Input& base = pool[mutator.below(pool.size())];
    Input input = mutator.mutate(base, pool[mutator.below(pool.size())], options.max_len);
    run_one(input);
    ++runs;
    if (pool.size() < kPoolSize) {
      pool.push_back(std::move(input));
    } else if (pool.size() > seeds) {
      pool[seeds + mutator.below(pool.size() - seeds)] = std::move(input);
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("fuzz: %ld executions in %.1f s (%.0f exec/s) from %zu seeds, seed %llu\n", runs,
              seconds, seconds > 0 ? static_cast<double>(runs) / seconds : 0.0, seeds,
              static_cast<unsigned long long>(options.seed));
  return 0;
}

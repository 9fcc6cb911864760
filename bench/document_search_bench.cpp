// Passage search at scale: N passages of one account (the argument: 10,000, 100,000 or
// 1,000,000) in documents of 50 passages, every tenth document replaced by a newer version,
// beside a tenth as many passages of another account, in an encrypted database. The passages are
// German-like text: a dozen function words in four passages of five, two dozen business words in
// one of five each, and a long tail of 4,096 rare words. Figures: find_passages for a mix of
// questions of one to four terms and longer ones, rare and common words, some with words in no
// document and some that must be narrowed; the rare words change from round to round. Median
// and 99th percentile in microseconds of the thread's processor time (the wall time beside it),
// paired with the floor of the same run: one full-text probe of a rare word. Beside them the
// first search of the run alone, which loads what the connection keeps of the index (as the
// first search after an import does), and the postings kept after the run, in megabytes. The
// whole search_documents body with its account lookup is measured the same way, and the
// agent's document_search tool through the executor.
//   build/bench/document_search_bench --benchmark_filter='/100000'
// MIREVAST_SEARCH_BENCH_KEEP=<folder> keeps each seeded database there for the next run.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/all_tools.hpp"
#include "assistant/agent/calls/agent_executor.hpp"
#include "db/cipher/key.hpp"
#include "db/kept_postings.hpp"
#include "db/migrations.hpp"
#include "db/pool.hpp"
#include "db/search_words.hpp"
#include "db/statement.hpp"
#include "domains/documents/passage_search.hpp"
#include "domains/documents/search_commands.hpp"
#include "platform/secret_store.hpp"
#include "runtime/app_state.hpp"
#include "seeded_pool.hpp"

#include "figures.hpp"

namespace {

using mirevast::bench::percentile;
using mirevast::bench::thread_cpu_us;

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kPassagesPerDocument = 50;
constexpr int kRounds = 30;

constexpr std::array<std::string_view, 12> kFunctionWords = {
    "der", "die", "das", "und", "im", "mit", "für", "von", "zu", "ist", "ein", "nicht"};
constexpr std::array<std::string_view, 24> kBusinessWords = {
    "vertrag",      "rechnung",   "kündigungsfrist", "wartungsplan", "angebot", "lieferant",
    "zahlungsziel", "kunde",      "projekt",         "orion",        "anlage",  "datenschutz",
    "vereinbarung", "anhang",     "frist",           "leistung",     "preis",   "auftrag",
    "mahnung",      "gutschrift", "lieferung",       "termin",       "kessler", "meyer"};
constexpr std::array<std::string_view, 16> kSyllables = {"ka",  "ver", "tro", "mel", "sun", "dar",
                                                         "li",  "ben", "gos", "rum", "tel", "pa",
                                                         "nis", "ho",  "fer", "quin"};

// "{}" stands for a rare word, drawn again every round.
constexpr std::array<std::string_view, 14> kQuestions = {
    "Was steht im Vertrag zur Kündigungsfrist?",
    "Rechnung 2023 von Lieferant Meyer",
    "Wann ist der Wartungsplan für die Anlage fällig?",
    "Zeig mir die Angebote für Projekt Orion",
    "Welche Zahlungsziele gelten für Kunden?",
    "Kündigungsfrist",
    "Gibt es einen Vertrag mit Kessler über Wartung und Zeitplanung?",
    "Datenschutz Vereinbarung Anhang",
    "{}",
    "{} {}",
    "Mahnung {}",
    "{} im Vertrag",
    "Termin mit {} und {}",
    "Lieferung Preis Frist",
};

// A word of the long tail: three syllables, so 4,096 rare words in all.
std::string rare_word(std::mt19937& random) {
  std::string word;
  for (int i = 0; i < 3; ++i) {
    word += kSyllables[random() % kSyllables.size()];
  }
  return word;
}

std::string passage_text(std::mt19937& random) {
  std::string text;
  const int words = 30 + static_cast<int>(random() % 30);
  for (int i = 0; i < words; ++i) {
    const unsigned pick = random() % 100;
    if (!text.empty()) {
      text += ' ';
    }
    if (pick < 45) {
      text += kFunctionWords[random() % kFunctionWords.size()];
    } else if (pick < 55) {
      text += kBusinessWords[random() % kBusinessWords.size()];
    } else if (pick < 58) {
      text += std::to_string(2015 + random() % 12);
    } else {
      text += rare_word(random);
    }
  }
  return text + ".";
}

constexpr const char* kSourceSql =
    "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
    "content_hash, stored_path, state, supersedes_id, document_key) VALUES (?1, ?2, ?3, "
    "'text/plain', 1, 'hash' || ?1, 'sources/' || ?1, 'extracted', ?4, ?1)";
constexpr const char* kPassageSql =
    "INSERT INTO source_passages (source_id, ordinal, heading, text) VALUES (?, ?, ?, ?)";

// One prepared statement run again and again.
class Insert {
 public:
  Insert(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Insert() { sqlite3_finalize(stmt_); }
  Insert(const Insert&) = delete;
  Insert& operator=(const Insert&) = delete;
  Insert& text(int index, const std::optional<std::string>& value) {
    if (value) {
      sqlite3_bind_text(stmt_, index, value->data(), static_cast<int>(value->size()),
                        SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_null(stmt_, index);
    }
    return *this;
  }
  Insert& number(int index, int value) {
    sqlite3_bind_int(stmt_, index, value);
    return *this;
  }
  bool run() {
    const bool done = sqlite3_step(stmt_) == SQLITE_DONE;
    sqlite3_reset(stmt_);
    return done;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The account's documents first, then the other account's.
bool seed(sqlite3* db, int passages) {
  std::mt19937 random(42);
  if (!db::run_migrations(db) || !db::execute_script(db, "BEGIN")) {
    return false;
  }
  Insert source(db, kSourceSql);
  Insert passage(db, kPassageSql);
  const int documents = passages / kPassagesPerDocument;
  const int foreign = std::max(1, documents / 10);
  for (int d = 0; d < documents + foreign; ++d) {
    const bool other = d >= documents;
    const std::string id = "doc" + std::to_string(d);
    // Every tenth document of the account replaces the one before it.
    const bool replaces = !other && d % 10 == 9;
    if (!source.text(1, id)
             .text(2, std::string(other ? "cloud:o2" : "local"))
             .text(3, std::string(kBusinessWords[d % kBusinessWords.size()]) + "_" +
                          std::to_string(d) + ".pdf")
             .text(4, replaces ? std::optional("doc" + std::to_string(d - 1)) : std::nullopt)
             .run()) {
      return false;
    }
    for (int p = 0; p < kPassagesPerDocument; ++p) {
      if (!passage.text(1, id)
               .number(2, p)
               .text(3, rare_word(random))
               .text(4, passage_text(random))
               .run()) {
        return false;
      }
    }
  }
  // The import writers count their passages for the search in their own transaction.
  return db::count_due_search_words(db).has_value() && db::execute_script(db, "COMMIT").has_value();
}

db::cipher::Key bench_key() {
  return *db::cipher::Key::parse(
      "x'603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4'");
}

bool has_passages(sqlite3* db) {
  auto stmt = db::Statement::prepare(db, "SELECT 1 FROM source_passages LIMIT 1");
  return stmt && stmt->step().value_or(false);
}

// A database kept in the folder MIREVAST_SEARCH_BENCH_KEEP names, seeded by the first run that
// finds it empty and reused by the next ones (a million passages take minutes to seed).
std::shared_ptr<db::Pool> kept_pool(const std::filesystem::path& folder, int passages) {
  auto opened =
      db::Pool::open(folder / ("documents-" + std::to_string(passages) + ".db"), bench_key());
  if (!opened) {
    return nullptr;
  }
  auto connection = (*opened)->acquire();
  if (!connection || (!has_passages(connection->get()) && !seed(connection->get(), passages))) {
    return nullptr;
  }
  return *opened;
}

std::shared_ptr<db::Pool> seeded_pool(int passages) {
  if (const char* keep = getenv("MIREVAST_SEARCH_BENCH_KEEP"); keep != nullptr) {
    return kept_pool(keep, passages);
  }
  std::string pattern =
      (std::filesystem::temp_directory_path() / "document-search-bench-XXXXXX").string();
  const std::filesystem::path dir(mkdtemp(pattern.data()));
  auto opened = db::Pool::open(dir / "documents.db", bench_key());
  auto pool = bench::removing_folder(opened ? *opened : nullptr, dir);
  if (!pool) {
    return nullptr;
  }
  auto connection = pool->acquire();
  if (!connection || !seed(connection->get(), passages)) {
    return nullptr;
  }
  return pool;
}

// Nobody signed in: the account is the local one.
class NoSecrets : public platform::SecretStore {
 protected:
  platform::StoreResult<std::optional<platform::SecretText>> read_entry(std::string_view) override {
    return std::nullopt;
  }
  platform::StoreResult<void> write_entry(std::string_view, const platform::SecretText&) override {
    return {};
  }
  platform::StoreResult<void> erase_entry(std::string_view) override { return {}; }
};

std::string with_rare_words(std::string_view question, std::mt19937& random) {
  std::string text;
  for (std::size_t at = 0; at < question.size(); ++at) {
    if (question.substr(at, 2) == "{}") {
      text += rare_word(random);
      ++at;
    } else {
      text += question[at];
    }
  }
  return text;
}

// One probe of the index for a rare word: the floor of a search on this database.
bool probe(sqlite3* db, const std::string& word) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT rowid FROM source_search WHERE source_search MATCH ? LIMIT 1", -1,
                     &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, word.data(), static_cast<int>(word.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

template <typename Search>
void run_rounds(benchmark::State& state, sqlite3* db, Search search) {
  std::mt19937 random(7);
  for (auto _ : state) {
    std::vector<double> cpu;
    std::vector<double> wall;
    std::vector<double> floor;
    std::size_t hits = 0;
    for (int round = 0; round < kRounds; ++round) {
      for (std::string_view question : kQuestions) {
        const std::string text = with_rare_words(question, random);
        const double started_cpu = thread_cpu_us();
        const auto started = Clock::now();
        auto found = search(text);
        wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
        cpu.push_back(thread_cpu_us() - started_cpu);
        if (cpu.size() == 1) {
          state.counters["first_us"] = cpu.back();
        }
        if (!found) {
          state.SkipWithError("a search failed");
          return;
        }
        hits += found->hits.size();
        const double probe_cpu = thread_cpu_us();
        if (!probe(db, rare_word(random))) {
          state.SkipWithError("the probe failed");
          return;
        }
        floor.push_back(thread_cpu_us() - probe_cpu);
      }
    }
    state.counters["hits_per_search"] = static_cast<double>(hits) / static_cast<double>(cpu.size());
    state.counters["median_us"] = percentile(cpu, 50);
    state.counters["p99_us"] = percentile(cpu, 99);
    state.counters["floor_us"] = percentile(floor, 50);
    state.counters["wall_median_us"] = percentile(wall, 50);
    state.counters["wall_p99_us"] = percentile(wall, 99);
  }
}

void BM_FindPassages(benchmark::State& state) {
  auto pool = seeded_pool(static_cast<int>(state.range(0)));
  if (!pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  auto connection = pool->acquire().value();
  run_rounds(state, connection.get(), [&](std::string_view question) {
    return documents::find_passages(connection.get(), "local", question, 10);
  });
  state.counters["kept_postings_mb"] = static_cast<double>(db::kept_postings_bytes()) / 1e6;
}
BENCHMARK(BM_FindPassages)->Apply(mirevast::bench::at_row_counts);

// The program's state on a seeded database, nobody signed in; false (and the run skipped) when
// the database could not be seeded.
bool seeded_app(runtime::AppState& app, benchmark::State& state) {
  app.pool = seeded_pool(static_cast<int>(state.range(0)));
  app.secrets = std::make_shared<NoSecrets>();
  if (!app.pool) {
    state.SkipWithError("could not seed the database");
  }
  return app.pool != nullptr;
}

void BM_SearchDocumentsCommand(benchmark::State& state) {
  runtime::AppState app;
  if (!seeded_app(app, state)) {
    return;
  }
  auto connection = app.pool->acquire().value();
  run_rounds(state, connection.get(), [&](std::string_view question) {
    return documents::search_documents_body(app, question, std::nullopt);
  });
}
BENCHMARK(BM_SearchDocumentsCommand)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same questions as the agent's tool: the whole call through the executor, with its argument
// reading, its limit of 8 and the outcome's evidence for the model.
void BM_DocumentSearchTool(benchmark::State& state) {
  const tools::ToolRegistry tools = app::all_tools();
  runtime::AppState app;
  if (!seeded_app(app, state)) {
    return;
  }
  const agent::AgentExecutor executor(app, tools);
  auto connection = app.pool->acquire().value();
  struct ToolHits {
    Json hits;
  };
  run_rounds(state, connection.get(), [&](std::string_view question) -> std::optional<ToolHits> {
    const agent::AcceptedCall call{"op-bench", "call-1", Json{{"query", question}},
                                   tools.find_tool("document_search"), false};
    agent::ToolOutcome outcome = executor.execute(call);
    if (outcome.status != agent::OutcomeStatus::ok) {
      return std::nullopt;
    }
    return ToolHits{std::move(outcome.evidence["hits"])};
  });
}
BENCHMARK(BM_DocumentSearchTool)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

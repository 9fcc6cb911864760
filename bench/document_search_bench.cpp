// Passage search at scale: 100,000 passages of one account in 2,000 documents (and, for
// comparison, 10,000 in 200), every tenth document replaced by a newer version, beside 10,000
// passages of another account, in an encrypted database. The passages are German-like text:
// a dozen function words in four passages of five, two dozen business words in one of five each,
// and a long tail of 4,096 rare words. Figures: find_passages for a mix of questions (some with
// words in no document, some that must be narrowed), and the whole search_documents body with
// its account lookup (median and 99th percentile, microseconds).
//   build/bench/document_search_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "db/cipher/key.hpp"
#include "db/migrations.hpp"
#include "db/pool.hpp"
#include "db/statement.hpp"
#include "domains/documents/passage_search.hpp"
#include "domains/documents/search_commands.hpp"
#include "platform/secret_store.hpp"
#include "runtime/app_state.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kPassagesPerDocument = 50;
constexpr int kForeignPassages = 10'000;
constexpr int kRounds = 40;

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

constexpr std::array<std::string_view, 8> kQuestions = {
    "Was steht im Vertrag zur Kündigungsfrist?",
    "Rechnung 2023 von Lieferant Meyer",
    "Wann ist der Wartungsplan für die Anlage fällig?",
    "Zeig mir die Angebote für Projekt Orion",
    "Welche Zahlungsziele gelten für Kunden?",
    "Kündigungsfrist",
    "Gibt es einen Vertrag mit Kessler über Wartung und Zeitplanung?",
    "Datenschutz Vereinbarung Anhang",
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

constexpr std::string_view kSourceSql =
    "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
    "content_hash, stored_path, state, supersedes_id, document_key) VALUES (?1, ?2, ?3, "
    "'text/plain', 1, 'hash' || ?1, 'sources/' || ?1, 'extracted', ?4, ?1)";
constexpr std::string_view kPassageSql =
    "INSERT INTO source_passages (source_id, ordinal, heading, text) VALUES (?, ?, ?, ?)";

bool insert_document(sqlite3* db, int d, int documents, std::mt19937& random) {
  const bool foreign = d >= documents;
  const std::string id = "doc" + std::to_string(d);
  const std::string name =
      std::string(kBusinessWords[d % kBusinessWords.size()]) + "_" + std::to_string(d) + ".pdf";
  // Every tenth document of the account replaces the one before it.
  const std::string replaced = "doc" + std::to_string(d - 1);
  const bool replaces = !foreign && d % 10 == 9;
  auto source = db::Statement::prepare(db, kSourceSql);
  if (!source || !source->bind_text(1, id)
                      .bind_text(2, foreign ? "cloud:o2" : "local")
                      .bind_text(3, name)
                      .bind_optional_text(
                          4, replaces ? std::optional<std::string_view>(replaced) : std::nullopt)
                      .run()) {
    return false;
  }
  for (int p = 0; p < kPassagesPerDocument; ++p) {
    auto passage = db::Statement::prepare(db, kPassageSql);
    if (!passage || !passage->bind_text(1, id)
                         .bind_int64(2, p)
                         .bind_text(3, rare_word(random))
                         .bind_text(4, passage_text(random))
                         .run()) {
      return false;
    }
  }
  return true;
}

// The account's documents first, then the other account's.
bool seed(sqlite3* db, int passages) {
  std::mt19937 random(42);
  if (!db::run_migrations(db) || !db::execute_script(db, "BEGIN")) {
    return false;
  }
  const int documents = passages / kPassagesPerDocument;
  for (int d = 0; d < documents + kForeignPassages / kPassagesPerDocument; ++d) {
    if (!insert_document(db, d, documents, random)) {
      return false;
    }
  }
  return db::execute_script(db, "COMMIT").has_value();
}

std::shared_ptr<db::Pool> seeded_pool(int passages) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "document-search-bench-XXXXXX").string();
  const std::filesystem::path dir(mkdtemp(pattern.data()));
  auto key =
      db::cipher::Key::parse("x'603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4'");
  auto pool = db::Pool::open(dir / "documents.db", *key);
  if (!pool) {
    return nullptr;
  }
  auto connection = (*pool)->acquire();
  if (!connection || !seed(connection->get(), passages)) {
    return nullptr;
  }
  return *pool;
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

template <typename Search>
void run_rounds(benchmark::State& state, Search search) {
  for (auto _ : state) {
    std::vector<double> micros;
    std::size_t hits = 0;
    for (int round = 0; round < kRounds; ++round) {
      for (std::string_view question : kQuestions) {
        const auto started = Clock::now();
        auto found = search(question);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
        if (!found) {
          state.SkipWithError("a search failed");
          return;
        }
        hits += found->hits.size();
      }
    }
    std::ranges::sort(micros);
    state.counters["hits_per_search"] = static_cast<double>(hits) / micros.size();
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  }
}

void BM_FindPassages(benchmark::State& state) {
  auto pool = seeded_pool(static_cast<int>(state.range(0)));
  if (!pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  auto connection = pool->acquire().value();
  run_rounds(state, [&](std::string_view question) {
    return documents::find_passages(connection.get(), "local", question, 10);
  });
}
BENCHMARK(BM_FindPassages)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SearchDocumentsCommand(benchmark::State& state) {
  runtime::AppState app;
  app.pool = seeded_pool(static_cast<int>(state.range(0)));
  app.secrets = std::make_shared<NoSecrets>();
  if (!app.pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  run_rounds(state, [&](std::string_view question) {
    return documents::search_documents_body(app, question, std::nullopt);
  });
}
BENCHMARK(BM_SearchDocumentsCommand)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

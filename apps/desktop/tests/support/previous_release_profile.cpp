/*
 * Builds an encrypted database at an older schema, fills it with repeatable sample rows, and later
 * counts those rows again. The writer stores a fresh key in the keyring first, then migrates and
 * inserts everything in one transaction, and returns the counts it expects. The reader fetches the
 * key from the same service and fills the same structure from queries, so the two results can be
 * compared field by field. Failed steps surface as exceptions through one small helper.
 */
#include "support/previous_release_profile.hpp"

#include <array>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "db/cipher/connection.hpp"
#include "db/cipher/vfs.hpp"
#include "db/migrations.hpp"
#include "db/statement.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {

namespace {

constexpr int kPassagesPerDocument = 25;
constexpr int kLeads = 500;
// The bank import's SQL repeats this number as its row_count, so the two must change together.
constexpr int kBankRows = 2000;
// Every this many passages holds the rare word.
constexpr int kRareEvery = 40;
// No generated word can equal this one: a stem is always followed by a number, and it is not among
// the small words. That is why the number of passages holding it can be computed without
// searching.
constexpr std::string_view kRareWord = "quittungsbeleg";

// Words of a small business's papers, and the endings that make more of them.
constexpr std::array<std::string_view, 24> kStems = {
    "angebot", "rechnung", "lieferung", "vertrag", "kunde",  "termin",  "zahlung",  "auftrag",
    "frist",   "leistung", "preis",     "ware",    "lager",  "versand", "mahnung",  "konto",
    "beleg",   "projekt",  "anlage",    "wartung", "umsatz", "steuer",  "material", "bestand"};
constexpr std::array<std::string_view, 8> kEndings = {"", "s", "en", "e", "ung", "er", "es", "n"};
constexpr std::array<std::string_view, 12> kSmallWords = {
    "der", "die", "und", "mit", "für", "im", "zum", "bis", "vom", "auf", "nach", "über"};

// About a kilobyte of words; every kRareEvery-th passage holds the rare word.
std::string passage_text(std::mt19937& random, int passage) {
  std::string text;
  // The size is counted in bytes, so "für" adds four. The loop stops after the word that reaches
  // 1000, and the text is therefore slightly longer than that.
  while (text.size() < 1000) {
    if (!text.empty()) {
      text += ' ';
    }
    if (random() % 3 == 0) {
      text += kSmallWords[random() % kSmallWords.size()];
    } else {
      text += kStems[random() % kStems.size()];
      text += kEndings[random() % kEndings.size()];
      // The number from 0 to 89 widens the vocabulary: "rechnung", "en" and 17 give
      // "rechnungen17".
      text += std::to_string(random() % 90);
    }
  }
  // Passages 0, 40, 80 and so on get the word. The expected count in make_previous_release_profile
  // relies on 0 being included.
  if (passage % kRareEvery == 0) {
    text += ' ';
    text += kRareWord;
  }
  return text + '.';
}

// Tests whether the result holds a value, not what the value is. A step that succeeds but finds no
// row passes, and its caller must still look at the value.
void check(const auto& done, std::string_view what) {
  if (!done) {
    throw std::runtime_error(fmt::format("{}: {}", what, done.error().message));
  }
}

db::Statement prepared(sqlite3* db, std::string_view sql) {
  auto stmt = db::Statement::prepare(db, sql);
  check(stmt, sql);
  return std::move(*stmt);
}

// Makes 64 hexadecimal digits: each of the 32 rounds keeps one byte and writes it as two digits,
// with a leading zero where needed, so 10 becomes "0a".
std::string new_key_text() {
  std::random_device device;
  std::string key;
  for (int i = 0; i < 32; ++i) {
    key += fmt::format("{:02x}", device() & 0xff);
  }
  return key;
}

db::cipher::Connection open_keyed(const std::filesystem::path& file, const std::string& key) {
  // The cipher's file layer is registered before the open that depends on it. Both the writer and
  // the reader come through here, so neither relies on the other having run.
  check(db::cipher::register_vfs(), "registering the cipher");
  auto parsed = db::cipher::Key::parse("x'" + key + "'");
  if (!parsed) {
    throw std::runtime_error("the stored key is no key");
  }
  auto db = db::cipher::open(file, parsed);
  check(db, "opening " + file.string());
  return std::move(*db);
}

void write_documents(sqlite3* db, int passages, std::mt19937& random) {
  db::Statement source = prepared(
      db,
      "INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, "
      "content_hash, stored_path, state, document_key) VALUES (?1, 'local', ?2, 'text/plain', "
      "1000, 'hash-' || ?1, 'sources/' || ?1, 'extracted', ?1)");
  db::Statement passage = prepared(
      db, "INSERT INTO source_passages (source_id, ordinal, heading, text) VALUES (?, ?, ?, ?)");
  for (int p = 0; p < passages; ++p) {
    const std::string id = fmt::format("doc{}", p / kPassagesPerDocument);
    // The document row goes in just before its first passage. With 25 passages per document,
    // passages 0 to 24 belong to doc0, and passage 25 adds doc1.
    if (p % kPassagesPerDocument == 0) {
      check(source.reset().bind_text(1, id).bind_text(2, id + ".txt").run(), "a document");
    }
    // Ordinals start at 0 and headings at 1, so passage 27 is stored under doc1 with ordinal 2 and
    // the heading "Abschnitt 3".
    check(passage.reset()
              .bind_text(1, id)
              .bind_int64(2, p % kPassagesPerDocument)
              .bind_text(3, fmt::format("Abschnitt {}", p % kPassagesPerDocument + 1))
              .bind_text(4, passage_text(random, p))
              .run(),
          "a passage");
  }
}

void write_leads_and_bank_rows(sqlite3* db) {
  db::Statement lead = prepared(db,
                                "INSERT INTO leads (organization_id, platform, platform_user_id, "
                                "display_name) VALUES (1, 'instagram', ?1, 'Kundin ' || ?1)");
  for (int i = 0; i < kLeads; ++i) {
    check(lead.reset().bind_text(1, fmt::format("kundin_{}", i)).run(), "a lead");
  }
  // The import gets the fixed id 1, which every bank row below names as its bank_import_id.
  check(db::execute_script(db,
                           "INSERT INTO bank_imports (id, organization_id, original_filename, "
                           "storage_path, format, row_count) VALUES (1, 1, 'konto.csv', "
                           "'bank/konto.csv', 'csv', 2000)"),
        "a bank import");
  // One bound number decides the whole row. For 366 the date is 2024-01-02 (366 % 365 = 1), the
  // amount is 1366 cents, and the direction is expense because 366 divides by 3.
  db::Statement row = prepared(
      db,
      "INSERT INTO bank_transactions (organization_id, bank_import_id, occurred_on, description, "
      "amount_cents, direction) VALUES (1, 1, date('2024-01-01', '+' || (?1 % 365) || ' days'), "
      "'Buchung ' || ?1, 1000 + ?1, CASE WHEN ?1 % 3 = 0 THEN 'expense' ELSE 'income' END)");
  for (int i = 0; i < kBankRows; ++i) {
    check(row.reset().bind_int64(1, i).run(), "a bank row");
  }
}

std::int64_t single_number(sqlite3* db, std::string_view sql, std::string_view text = {}) {
  db::Statement stmt = prepared(db, sql);
  // An empty text means the query has no parameter, so nothing is bound.
  if (!text.empty()) {
    stmt.bind_text(1, text);
  }
  const auto row = stmt.step();
  check(row, sql);
  return *row ? stmt.column_int64(0) : 0;
}

}  // namespace

PreviousReleaseData make_previous_release_profile(const std::filesystem::path& data_dir,
                                                  const std::string& credential_service,
                                                  int passages) {
  std::filesystem::create_directories(data_dir);
  const std::string key = new_key_text();
  // The key consists of hexadecimal digits only, so it needs no quoting in the shell, and printf
  // adds no newline to the secret. Storing it comes before opening the database, so a failure here
  // leaves no database without a stored key.
  if (std::system(fmt::format("printf %s {} | secret-tool store --label=db service '{}' entry "
                              "db_encryption_key",
                              key, credential_service)
                      .c_str()) != 0) {
    throw std::runtime_error("the key could not be stored");
  }
  auto db = open_keyed(data_dir / "kelmaro.db", key);
  // Stops at the older schema, so later migrations still have work to do when the profile is
  // upgraded.
  const auto migrated = db::run_migrations_up_to(db.get(), kPreviousReleaseSchema);
  if (!migrated) {
    throw std::runtime_error("the previous schema: " + migrated.error().message);
  }
  // The fixed seed gives the same passage texts on every run with the same count; only the key
  // differs.
  std::mt19937 random(7);
  check(db::execute_script(db.get(), "BEGIN"), "BEGIN");
  write_documents(db.get(), passages, random);
  write_leads_and_bank_rows(db.get());
  check(db::execute_script(db.get(), "COMMIT"), "COMMIT");
  // Rounds up, so a partly filled last document counts: 30 passages give (30 + 24) / 25 = 2. The
  // rare word's count below rounds the same way, where 41 passages give (41 + 39) / 40 = 2, for
  // passages 0 and 40.
  const int documents = (passages + kPassagesPerDocument - 1) / kPassagesPerDocument;
  return {documents,
          passages,
          kLeads,
          kBankRows,
          std::string(kRareWord),
          (passages + kRareEvery - 1) / kRareEvery};
}

PreviousReleaseData read_back_profile(const std::filesystem::path& data_dir,
                                      const std::string& credential_service,
                                      const std::string& rare_word) {
  std::string key = shell_output(
      fmt::format("secret-tool lookup service '{}' entry db_encryption_key", credential_service));
  // The lookup's output may end in a newline, which would otherwise become part of the key text.
  while (!key.empty() && key.back() == '\n') {
    key.pop_back();
  }
  auto db = open_keyed(data_dir / "kelmaro.db", key);
  PreviousReleaseData found;
  found.documents = static_cast<int>(single_number(db.get(), "SELECT count(*) FROM sources"));
  found.passages =
      static_cast<int>(single_number(db.get(), "SELECT count(*) FROM source_passages"));
  found.leads = static_cast<int>(single_number(db.get(), "SELECT count(*) FROM leads"));
  found.bank_rows =
      static_cast<int>(single_number(db.get(), "SELECT count(*) FROM bank_transactions"));
  found.rare_word = rare_word;
  // Nothing here inserts into source_search directly, so this count depends on the schema having
  // indexed the passages as they were written.
  found.rare_word_passages = static_cast<int>(single_number(
      db.get(), "SELECT count(*) FROM source_search WHERE source_search MATCH ?", rare_word));
  return found;
}

}  // namespace mirevast::testing

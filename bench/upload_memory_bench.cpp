// What one upload costs the serving program in memory, per kind of file a browser sends: a text
// document in paragraphs, one of a single line (an export without line breaks) and a PDF
// (add_document), a bank statement (import_bank_statement) and a backup to restore
// (stage_restore), each at 1, 16 and 64 MiB, sent as the pages send it (the bytes as a JSON
// array of numbers) to a fresh development program of a fresh profile. The PDF is a text
// layer of a hundred pages beside a picture no page paints, so that its size is the file's and
// not the work of text recognition; the backup is a real one of a database grown to the size.
// Figures: the file's size, the program's high-water mark above what it held before the call
// (the kernel's own mark, which no sampling misses) in MiB and against the file's size, and the
// call's wall time; for a document, the passages it was read into.
//   dbus-run-session -- scripts/with-keyring build/bench/upload_memory_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "db/statement.hpp"
#include "domains/backup/create_backup.hpp"
#include "local_database.hpp"
#include "support/serve_process.hpp"
#include "support/serve_upload.hpp"
#include "support/text_pdf.hpp"

namespace {

using namespace mirevast;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr const char* kPassphrase = "Sicherung-2024";

// Sentences of a business's words until the size, a paragraph every five unless `one_line`.
std::string text_document(std::size_t size, bool one_line) {
  static constexpr const char* kWords[] = {
      "Rechnung", "Lieferung", "Kunde", "Angebot", "Zahlung", "Monat",   "Bestellung", "Filiale",
      "Umsatz",   "Termin",    "und",   "der",     "mit",     "für",     "wurde",      "Äpfel",
      "Birnen",   "Steuer",    "Konto", "Betrag",  "offen",   "bezahlt", "Mahnung",    "Skonto"};
  std::string text;
  text.reserve(size);
  std::minstd_rand next(7);
  for (std::size_t sentence = 0;; ++sentence) {
    std::string words;
    for (std::size_t w = 6 + next() % 10; w > 0; --w) {
      words += kWords[next() % std::size(kWords)];
      words += ' ';
    }
    words += std::to_string(next() % 100000) + (sentence % 5 == 4 && !one_line ? ".\n\n" : ". ");
    if (text.size() + words.size() > size) {
      break;
    }
    text += words;
  }
  // Filled up with blanks, so that no character is cut and the text reads as UTF-8.
  text.append(size - text.size(), ' ');
  return text;
}

std::string random_bytes(std::size_t size) {
  std::mt19937_64 next(11);
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(next() & 0xFF);
  }
  return bytes;
}

// A hundred pages of a delivery schedule, and a picture in the first page's resources that its
// content never paints, as large as the rest of the size asks.
std::string pdf_document(std::size_t size) {
  std::vector<testing::PdfTestPage> pages;
  for (int page = 0; page < 100; ++page) {
    testing::PdfPage lines{"Lieferplan Woche " + std::to_string(page + 1)};
    for (int line = 0; line < 45; ++line) {
      lines.push_back("Filiale " + std::to_string(line + 1) + " erhält " +
                      std::to_string((page * 7 + line) % 90 + 10) +
                      " Kisten Äpfel und Birnen zum Stückpreis von 1,20 EUR.");
    }
    pages.push_back(
        {testing::text_pdf_detail::page_content(lines), {}, "/MediaBox [0 0 595 842]", true});
  }
  const std::size_t text_size = testing::pdf_of_pages(pages).size();
  constexpr int kWidth = 4096;
  const int height =
      std::max<int>(1, static_cast<int>((size - std::min(size, text_size + 512)) / kWidth));
  pages.front().xobjects.emplace_back(
      "Unused",
      testing::PdfObjects::stream(
          "/Type /XObject /Subtype /Image /Width " + std::to_string(kWidth) + " /Height " +
              std::to_string(height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
          random_bytes(std::size_t{kWidth} * height)));
  return testing::pdf_of_pages(pages);
}

// Bookings of a year, each with a reference of its own, as many as the size holds.
std::string statement_csv(std::size_t size) {
  static constexpr const char* kTexts[] = {"Kundenzahlung", "Miete Büro", "Tankstelle", "Adobe Abo",
                                           "Überweisung"};
  std::string csv = "Datum,Beschreibung,Betrag,Transaktions-ID\n";
  csv.reserve(size);
  for (int i = 0;; ++i) {
    const int day = i % 365;
    const int month = 1 + day / 31 % 12;
    const std::string row = "2024-" + std::string(month < 10 ? "0" : "") + std::to_string(month) +
                            "-" + std::string(1 + day % 28 < 10 ? "0" : "") +
                            std::to_string(1 + day % 28) + "," + kTexts[i % 5] + " " +
                            std::to_string(i) + "," + (i % 3 == 0 ? "" : "-") +
                            std::to_string(1 + i % 900) + "." + std::to_string(10 + i % 90) + ",T" +
                            std::to_string(i) + "\n";
    if (csv.size() + row.size() > size) {
      return csv;
    }
    csv += row;
  }
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A backup of a migrated database that settings of random text have grown to about the size.
std::string backup_file(std::size_t size) {
  auto pool = bench::migrated_pool("mirevast-upload-bench");
  if (!pool) {
    return {};
  }
  const std::filesystem::path folder = pool->path().parent_path();
  {
    auto connection = pool->acquire();
    std::error_code ignored;
    const std::size_t empty = std::filesystem::file_size(pool->path(), ignored);
    constexpr std::size_t kRow = 256 * 1024;  // of hexadecimal text, and its pages' overhead
    const std::size_t rows = size > empty + kRow ? (size - empty) / (kRow + kRow / 16) : 0;
    if (!connection ||
        !db::execute_script(connection->get(),
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < " +
                                std::to_string(rows) +
                                ") INSERT INTO settings (key, value) SELECT 'filler_' || i, "
                                "hex(randomblob(" +
                                std::to_string(kRow / 2) + ")) FROM n WHERE " +
                                std::to_string(rows) + " > 0")) {
      return {};
    }
  }
  const std::filesystem::path destination =
      folder.parent_path() / (folder.filename().string() + ".mrvsbak");
  if (!backup::create_backup(*pool, folder, kPassphrase, destination)) {
    return {};
  }
  std::string bytes = file_text(destination);
  std::error_code ignored;
  std::filesystem::remove(destination, ignored);
  std::filesystem::remove_all(folder, ignored);
  return bytes;
}

enum class Kind { text, line, pdf, statement, backup };

struct Upload {
  std::string command;
  std::string body;
  std::size_t file_size = 0;
};

Upload upload_of(Kind kind, std::size_t size) {
  switch (kind) {
    case Kind::text:
    case Kind::line: {
      const std::string text = text_document(size, kind == Kind::line);
      return {"add_document", testing::upload_body("Bericht.txt", text), text.size()};
    }
    case Kind::pdf: {
      const std::string pdf = pdf_document(size);
      return {"add_document", testing::upload_body("Lieferplan.pdf", pdf), pdf.size()};
    }
    case Kind::statement: {
      const std::string csv = statement_csv(size);
      return {"import_bank_statement", testing::upload_body("Kontoauszug.csv", csv), csv.size()};
    }
    case Kind::backup: {
      const std::string backup = backup_file(size);
      std::string body = testing::upload_body("Sicherung.mrvsbak", backup);
      body.insert(1, std::string(R"("passphrase":")") + kPassphrase + R"(",)");
      return {"stage_restore", std::move(body), backup.size()};
    }
  }
  return {};
}

double mib(double kib) {
  return kib / 1024.0;
}

void BM_OneUpload(benchmark::State& state, Kind kind) {
  const Upload upload = upload_of(kind, static_cast<std::size_t>(state.range(0)) * kMiB);
  if (upload.file_size == 0) {
    state.SkipWithError("the file could not be made");
    return;
  }
  testing::TempProfile profile(testing::Program::development);
  testing::ServeProcess served(profile);
  testing::wait_until_answering(served);
  for (auto _ : state) {
    const testing::TimedUpload timed =
        testing::timed_upload(served, upload.body, std::chrono::minutes(10), upload.command);
    if (!timed.answered) {
      state.SkipWithError(("the upload was refused: " + timed.answer.substr(0, 300)).c_str());
      return;
    }
    const double grown =
        static_cast<double>(timed.high_water_kib) - static_cast<double>(timed.rss_before_kib);
    state.counters["file_mib"] = static_cast<double>(upload.file_size) / kMiB;
    state.counters["high_water_mib"] = mib(grown);
    state.counters["per_file_size"] = grown * 1024.0 / static_cast<double>(upload.file_size);
    state.counters["wall_s"] = timed.wall_s;
    if (upload.command == "add_document") {
      state.counters["passages"] = Json::parse(timed.answer)["passages"].get<double>();
    }
  }
}

// 1, 16 and 64 MiB, each once: a run is a fresh program.
void at_three_sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(1)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_OneUpload, text, Kind::text)->Apply(at_three_sizes);
BENCHMARK_CAPTURE(BM_OneUpload, line, Kind::line)->Apply(at_three_sizes);
BENCHMARK_CAPTURE(BM_OneUpload, pdf, Kind::pdf)->Apply(at_three_sizes);
BENCHMARK_CAPTURE(BM_OneUpload, statement, Kind::statement)->Apply(at_three_sizes);
BENCHMARK_CAPTURE(BM_OneUpload, backup, Kind::backup)->Apply(at_three_sizes);

}  // namespace

BENCHMARK_MAIN();

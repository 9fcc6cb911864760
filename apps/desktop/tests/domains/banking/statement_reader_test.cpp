// The statement file as the import reads it: the extension chooses the format in any letter
// case, the file is read once and kept as read, and every way a file fails is the one German
// text the import shows; a workbook is read by the workbook reader's module beside the program.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "domains/banking/statement/statement_reader.hpp"
#include "platform/linux/engines_on_first_use.hpp"
#include "support/live_database.hpp"
#include "support/statement_workbooks.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::banking {
namespace {

// Two readable bookings. The tests also store these bytes under wrong extensions, so a refusal
// there can only come from the file's name and not from its content.
constexpr std::string_view kStatement =
    "Datum,Beschreibung,Betrag\n2024-03-01,Kaffee,-4.50\n2024-03-05,Miete,-800\n";

// Each test gets its own instance of this fixture, and with it its own profile folder and its own
// workbook reader.
class StatementReaderTest : public ::testing::Test {
 protected:
  // Hands the fixture's workbook reader to the function under test. The call has to be qualified,
  // because this member hides the function of the same name in the namespace.
  std::expected<StatementFile, std::string> read_bank_statement(const std::filesystem::path& path) {
    return banking::read_bank_statement(workbooks, path);
  }

  const platform::WorkbookReader workbooks =
      platform::workbook_reader_on_first_use(MIREVAST_ENGINE_MODULE_DIR);
  // Stores the bytes under the profile's root and returns the path. The name is the caller's,
  // since its extension decides how the file is read. The loop over the failing contents uses one
  // name again and again, so each call has to replace what is there.
  std::filesystem::path file(const std::string& name, std::string_view bytes) {
    const auto path = profile.root() / name;
    testing::write_bytes(path, std::string(bytes));
    return path;
  }

  testing::TempProfile profile;
};

TEST_F(StatementReaderTest, ReadsTheFileIntoItsRows) {
  // A UTF-8 byte order mark in front must not become part of the first header cell, or the column
  // "Datum" would not be found.
  const std::string bytes = "\xEF\xBB\xBF" + std::string(kStatement);
  const auto read = read_bank_statement(file("Auszug März.CSV", bytes));
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->original_filename, "Auszug März.CSV");
  EXPECT_EQ(read->format, "csv");
  ASSERT_EQ(read->rows.size(), 2u);
  EXPECT_EQ(read->rows[1].description, "Miete");

  // The date is the serial number 45352 in style 1, which has to come out as 2024-03-01, the same
  // text a CSV would hold.
  const testing::WorkbookSpec workbook{
      .sheet_data = R"(<row><c t="inlineStr"><is><t>Datum</t></is></c>)"
                    R"(<c t="inlineStr"><is><t>Beschreibung</t></is></c>)"
                    R"(<c t="inlineStr"><is><t>Betrag</t></is></c></row>)"
                    R"(<row><c s="1"><v>45352</v></c><c t="inlineStr"><is><t>Kaffee</t></is></c>)"
                    R"(<c><v>-4.5</v></c></row>)"};
  const auto excel =
      read_bank_statement(file("auszug.XLSX", testing::statement_workbook(workbook)));
  ASSERT_TRUE(excel) << excel.error();
  EXPECT_EQ(excel->format, "xlsx");
  ASSERT_EQ(excel->rows.size(), 1u);
  EXPECT_EQ(excel->rows[0].occurred_on, "2024-03-01");
}

TEST_F(StatementReaderTest, EveryFailureIsTheTextTheImportShows) {
  // The extension is quoted in the message with its dot. A name without any extension leaves just
  // the dot.
  const std::pair<std::string, std::string> unsupported[] = {
      {"a.txt", "Nicht unterstütztes Format: .txt (nur .csv oder .xlsx werden unterstützt)."},
      {"alt.xls", "Nicht unterstütztes Format: .xls (nur .csv oder .xlsx werden unterstützt)."},
      {"auszug", "Nicht unterstütztes Format: . (nur .csv oder .xlsx werden unterstützt)."},
  };
  for (const auto& [name, message] : unsupported) {
    EXPECT_EQ(read_bank_statement(file(name, kStatement)).error(), message) << name;
  }
  // An empty file and a header without bookings are told apart. The byte E4 followed by "s" is no
  // UTF-8 sequence. With semicolons the header is a single cell, so the date column is the first
  // one missed.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Die Datei enthält keine Datenzeilen."},
      {"Datum,Beschreibung,Betrag\n\n", "Die Datei enthält keine gültigen Buchungszeilen."},
      {"Datum,Beschreibung,Betrag\n2024-03-01,K\xE4se,-4.50\n",
       "Die CSV-Datei ist nicht als Text lesbar (kein UTF-8)."},
      {"Buchungsdatum;Verwendungszweck;Betrag\n2024-03-01;Kaffee;-4,50\n",
       "Spalte \"date/datum\" wurde in der Kopfzeile nicht gefunden."},
      {"Datum,Beschreibung,Betrag\n2024-03-01,Kaffee,nan\n",
       "Zeile 2: Betrag \"nan\" konnte nicht gelesen werden."},
  };
  for (const auto& [bytes, message] : cases) {
    EXPECT_EQ(read_bank_statement(file("s.csv", bytes)).error(), message) << bytes;
  }
  // The extension alone chooses the reader: these bytes would read as CSV, but under .xlsx they go
  // to the workbook reader, which finds no package in them.
  EXPECT_EQ(read_bank_statement(file("kein.xlsx", kStatement)).error(),
            "Die Datei ist keine lesbare Excel-Arbeitsmappe (.xlsx).");
  EXPECT_EQ(read_bank_statement(profile.root() / "fehlt.csv").error(),
            "Datei konnte nicht gelesen werden: Datei oder Ordner nicht gefunden");
}

// Without the workbook reader's module an Excel statement is refused with its absence; a CSV
// statement never needs it.
TEST_F(StatementReaderTest, AWorkbookWithoutItsReaderIsRefused) {
  // Naming a folder that does not exist is no error yet. The absence shows when a workbook is to
  // be read.
  const auto missing = platform::workbook_reader_on_first_use("/nonexistent/mirevast");
  const testing::WorkbookSpec workbook{
      .sheet_data = R"(<row><c t="inlineStr"><is><t>Datum</t></is></c></row>)"};
  EXPECT_EQ(
      banking::read_bank_statement(missing, file("a.xlsx", testing::statement_workbook(workbook)))
          .error(),
      "Der Excel-Import dieses Programms fehlt.");
  EXPECT_TRUE(banking::read_bank_statement(missing, file("a.csv", kStatement)));
}

TEST_F(StatementReaderTest, AFileAboveTheLimitIsNotRead) {
  // The content is a readable statement and the size is one byte above the limit, so nothing but
  // the size can cause the refusal.
  const auto path = file("gross.csv", kStatement);
  std::filesystem::resize_file(path, kMaxStatementBytes + 1);  // sparse: nothing is written
  EXPECT_EQ(read_bank_statement(path).error(),
            "Die Datei ist zu groß: Kontoauszüge werden bis 64 MB gelesen.");
}

}  // namespace
}  // namespace mirevast::banking

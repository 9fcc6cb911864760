// Excel statements: the first sheet by the workbook's order, read with its shared strings, its
// date styles and date system, in any element prefix, to the same bookings as the CSV; each
// kind of cell; the used range; and the workbooks that are refused, from a broken package to
// a part too large to unpack and a sheet that spans the whole grid.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domains/banking/statement/statement_csv.hpp"
#include "domains/banking/statement/statement_identity.hpp"
#include "domains/banking/statement/statement_workbook.hpp"
#include "platform/linux/workbook/workbook_archive.hpp"
#include "platform/linux/workbook/workbook_first_sheet.hpp"
#include "platform/linux/workbook/workbook_sheet.hpp"
#include "support/statement_workbooks.hpp"

namespace mirevast::banking {
namespace {

using testing::WorkbookSpec;

// The statement that the workbooks below have to match. It has two bookings alike in every cell, a
// quoted amount with both separators, and rows without a reference.
constexpr std::string_view kCsv =
    "Datum,Beschreibung,Betrag,Transaktions-ID\n2024-03-01,Adobe Abo,-12.50,A1\n"
    "2024-03-01,Kaffee,-4.50,\n2024-03-01,Kaffee,-4.50,\n"
    "2024-03-05,Kundenzahlung Müller,\"1.234,00\",K9\n";

// The statement of kCsv as a workbook: text through shared strings, the dates as serial
// numbers in style 1, which the workbook's own number formats make a date style.
WorkbookSpec statement_spec(std::string prefix = "", bool date1904 = false) {
  // The lambdas and the rows further down use this copy, because the parameter is moved into the
  // spec before the sheet is written.
  const std::string p = prefix;
  // The attributes are put directly behind the element's name, so the caller passes them with
  // their leading blank.
  const auto cell = [&](const std::string& attributes, const std::string& value) {
    return "<" + p + "c" + attributes + "><" + p + "v>" + value + "</" + p + "v></" + p + "c>";
  };
  // The text and the reference are positions in the shared strings and not the words themselves.
  // An empty reference leaves its cell out altogether, so the row is shorter than the header.
  const auto row = [&](const std::string& serial, const std::string& text,
                       const std::string& amount, const std::string& reference) {
    return "<" + p + "row>" + cell(" s=\"1\"", serial) + cell(" t=\"s\"", text) + cell("", amount) +
           (reference.empty() ? "" : cell(" t=\"s\"", reference)) + "</" + p + "row>";
  };
  // The 1904 date system starts 1462 days after the 1900 one, so the same day has a smaller
  // number: 2024-03-01 is 45352 in the one and 43890 in the other.
  const auto day = [&](int in_1900) { return std::to_string(date1904 ? in_1900 - 1462 : in_1900); };
  // The order matters, because the rows refer to these texts by position: 0 to 3 are the header, 4
  // and 5 "Adobe Abo" and "A1", 6 "Kaffee", 7 and 8 the customer's payment and "K9". A text
  // inserted in between shifts the positions after it.
  WorkbookSpec spec{.shared_strings = {"<t>Datum</t>", "<t>Beschreibung</t>", "<t>Betrag</t>",
                                       "<t>Transaktions-ID</t>", "<t>Adobe Abo</t>", "<t>A1</t>",
                                       "<t>Kaffee</t>", "<t>Kundenzahlung Müller</t>", "<t>K9</t>"},
                    .date1904 = date1904,
                    .prefix = std::move(prefix)};
  // The two coffee rows write their amount as -4.5 and -4.50. Both have to become 450 cents, or
  // the fingerprint would differ from that of the CSV.
  spec.sheet_data = "<" + p + "row>" + cell(" t=\"s\"", "0") + cell(" t=\"s\"", "1") +
                    cell(" t=\"s\"", "2") + cell(" t=\"s\"", "3") + "</" + p + "row>" +
                    row(day(45352), "4", "-12.5", "5") + row(day(45352), "6", "-4.5", "") +
                    row(day(45352), "6", "-4.50", "") + row(day(45356), "7", "1234", "8");
  return spec;
}

// Packs the spec and reads it with read_first_sheet directly, without the module that is loaded on
// first use. A failure is recorded and gives an empty list, so callers assert the size before they
// index.
std::vector<ParsedStatementRow> workbook_rows(const WorkbookSpec& spec) {
  auto rows = read_statement_workbook(platform::workbook::read_first_sheet,
                                      testing::statement_workbook(spec));
  EXPECT_TRUE(rows) << statement_read_message(rows.error());
  return rows.value_or(std::vector<ParsedStatementRow>{});
}

// Takes the finished bytes and not a spec, so a test can also pass packages that no spec
// describes, such as one with a part missing. An empty result means that the workbook was read.
std::string workbook_failure(std::string_view bytes) {
  auto rows = read_statement_workbook(platform::workbook::read_first_sheet, bytes);
  return rows ? std::string() : statement_read_message(rows.error());
}

// The account is taken from the rows themselves. The statement of kCsv has no account column, so
// its fingerprint is the one without an account.
std::string fingerprint(const std::vector<ParsedStatementRow>& rows) {
  return statement_fingerprint(rows, statement_account(rows));
}

// A header row and one booking whose description is the given cell.
WorkbookSpec described_by(const std::string& description_cell,
                          std::vector<std::string> strings = {}) {
  // The description cell is a whole element and lands between the date and the amount, both of
  // which are readable, so what a test sees comes from that cell. The strings are needed only by a
  // cell of type "s", which names one by its position.
  return {.sheet_data = R"(<row><c t="inlineStr"><is><t>Datum</t></is></c>)"
                        R"(<c t="inlineStr"><is><t>Beschreibung</t></is></c>)"
                        R"(<c t="inlineStr"><is><t>Betrag</t></is></c></row>)"
                        R"(<row><c s="1"><v>45352</v></c>)" +
                        description_cell + R"(<c><v>1</v></c></row>)",
          .shared_strings = std::move(strings)};
}

// Equal fingerprints compare the date, text, amount, direction and reference of each row in one
// step.
TEST(StatementWorkbook, ReadsToTheBookingsOfTheSameCsv) {
  const auto csv = parse_statement_csv(kCsv);
  ASSERT_TRUE(csv);
  const std::string expected = fingerprint(*csv);
  // The same statement three times: with plain element names, with the prefix "x:" on each
  // element, and with its dates in the 1904 system.
  for (const auto& spec : {statement_spec(), statement_spec("x:"), statement_spec("", true)}) {
    const auto rows = workbook_rows(spec);
    ASSERT_EQ(rows.size(), 4u) << spec.prefix << spec.date1904;
    EXPECT_EQ(fingerprint(rows), expected) << spec.prefix << spec.date1904;
    EXPECT_EQ(rows[3].occurred_on, "2024-03-05");
    EXPECT_EQ(rows[3].amount_cents, 123400);
    EXPECT_EQ(rows[0].reference_kind, ReferenceKind::bank_entry);
  }
}

TEST(StatementWorkbook, EachKindOfCellReadsAsItsText) {
  // Each cell is read as the text a CSV would have in its place: a formula gives its stored value,
  // a boolean "true", a date with a time just its day, and 1.5E3 is written out as 1500, since the
  // amount parser refuses exponents. The 1900 system counts a 29 February 1900 that never was as
  // day 60. So 59 is 28 February, 61 is 1 March, and 60 stays a number.
  const std::pair<std::string, std::string> cases[] = {
      {R"(<c t="s"><v>0</v></c>)", "Büro Miete"},
      {R"(<c t="s"><v>1</v></c>)", "Kaffee Bar"},  // rich runs, the phonetic hint left out
      {R"(<c t="inlineStr"><is><r><t>Zwei</t></r>)"
       R"(<r><t xml:space="preserve"> Teile</t></r></is></c>)",
       "Zwei Teile"},
      {R"(<c t="str"><f>A1</f><v>Formel &amp; Wert</v></c>)", "Formel & Wert"},
      {R"(<c t="b"><v>1</v></c>)", "true"},
      {R"(<c t="e"><v>#N/A</v></c>)", "#N/A"},
      {R"(<c t="d"><v>2024-03-01T10:00:00</v></c>)", "2024-03-01"},
      {R"(<c><v>1234.5</v></c>)", "1234.5"},
      {R"(<c><v>1.5E3</v></c>)", "1500"},
      {R"(<c s="2"><v>45356</v></c>)", "2024-03-05"},  // a custom date format
      {R"(<c s="3"><v>45356</v></c>)", "45356"},       // a custom number format
      {R"(<c s="1"><v>61</v></c>)", "1900-03-01"},     // after the false leap day
      {R"(<c s="1"><v>59</v></c>)", "1900-02-28"},
      {R"(<c s="1"><v>60</v></c>)", "60"},  // the false 29 February itself
  };
  for (const auto& [cell, text] : cases) {
    WorkbookSpec spec = described_by(
        cell, {"<t>Büro Miete</t>",
               "<r><rPr><b/></rPr><t>Kaffee</t></r><r><t xml:space=\"preserve\"> Bar</t></r>"
               "<rPh sb=\"0\" eb=\"1\"><t>カ</t></rPh>"});
    // A cell's s attribute is a position in this list: s="1" leads to format 14, a built-in date
    // format, s="2" to 164 and s="3" to 165. The last two are defined in the custom formats that
    // follow.
    spec.cell_formats = {0, 14, 164, 165};
    // Format 164 is a date by its day, month and year letters. In 165 the word in quotes is
    // literal text, so the letters in it must not turn the number into a date.
    spec.custom_formats = R"(<numFmt numFmtId="164" formatCode="dd/mm/yyyy;@"/>)"
                          R"(<numFmt numFmtId="165" formatCode="#,##0.00 &quot;Tage&quot;"/>)";
    const auto rows = workbook_rows(spec);
    ASSERT_EQ(rows.size(), 1u) << cell;
    EXPECT_EQ(rows[0].description, text) << cell;
  }
}

TEST(StatementWorkbook, TheTableIsTheUsedRangeUnderItsHeader) {
  // The header in B2, cells in any order, a value beyond the header's width, then a row that
  // follows without its number and cells that follow their first.
  const auto sheet = [](int coffee_row) {
    const std::string r = std::to_string(coffee_row);
    const std::string next = std::to_string(coffee_row + 1);
    return WorkbookSpec{.sheet_data =
                            R"(<row r="2"><c r="B2" t="inlineStr"><is><t>Datum</t></is></c>)"
                            R"(<c r="D2" t="inlineStr"><is><t>Betrag</t></is></c>)"
                            R"(<c r="C2" t="inlineStr"><is><t>Text</t></is></c></row>)"
                            "<row r=\"" +
                            r + "\"><c r=\"B" + r + R"(" s="1"><v>45352</v></c><c r="C)" + r +
                            R"(" t="inlineStr"><is><t>Kaffee</t></is></c><c r="D)" + r +
                            R"("><v>-4.5</v></c><c r="H)" + r + R"("><v>99</v></c></row>)" +
                            "<row><c r=\"B" + next + R"(" s="1"><v>45353</v></c>)" +
                            R"(<c t="inlineStr"><is><t>Brot</t></is></c><c><v>-2</v></c></row>)"};
  };
  // With row 3 empty, it is read as the blank row it is.
  EXPECT_EQ(workbook_failure(testing::statement_workbook(sheet(4))),
            "Zeile 2: Ungültiges Datum \"\" (erwartet YYYY-MM-DD).");
  // Coffee is now directly below the header. The row after it has no number and becomes row 4.
  // Only its first cell names a place, B4, so the next two are taken as C4 and D4.
  const auto rows = workbook_rows(sheet(3));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].description, "Kaffee");
  EXPECT_EQ(rows[0].amount_cents, 450);
  EXPECT_EQ(rows[1].occurred_on, "2024-03-02");
  EXPECT_EQ(rows[1].description, "Brot");
  EXPECT_EQ(rows[1].amount_cents, 200);
}

TEST(StatementWorkbook, ABrokenWorkbookIsRefusedWithItsReason) {
  auto parts = testing::workbook_parts(statement_spec());
  // Works on a copy of the parts, so that each case breaks exactly one thing in an otherwise
  // readable workbook. A name that matches no part would change nothing, and the workbook would
  // read.
  const auto with_part = [&](const std::string& name, const std::string& content) {
    auto changed = parts;
    for (auto& [part, text] : changed) {
      if (part == name) {
        text = content;
      }
    }
    return testing::zip_package(changed);
  };
  const auto without_part = [&](const std::string& name) {
    auto changed = parts;
    std::erase_if(changed, [&](const auto& part) { return part.first == name; });
    return testing::zip_package(changed);
  };
  // Well-formed XML whose only text comes from an entity declared in its document type. The part
  // is refused like broken XML, so the entity never becomes the text "Kaffee".
  const std::string doctype =
      R"(<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY a "Kaffee">]><sst><si><t>&a;</t></si></sst>)";
  // The first case starts with the signature of a zip archive, which alone does not make a
  // package. The reference to text 7 meets an empty list of strings. XFE is one column beyond XFD,
  // the last one Excel has, and 1048577 is one row beyond the last. A sheet without rows gets the
  // message of an empty CSV.
  const std::pair<std::string, std::string> cases[] = {
      {"PK\x03\x04 kein Archiv", "Die Datei ist keine lesbare Excel-Arbeitsmappe (.xlsx)."},
      {without_part("xl/workbook.xml"), "Die Datei ist keine lesbare Excel-Arbeitsmappe (.xlsx)."},
      {without_part("xl/worksheets/statement.xml"),
       "Das erste Blatt der Arbeitsmappe fehlt in der Datei."},
      {with_part("xl/sharedStrings.xml", doctype),
       "Der Teil „xl/sharedStrings.xml“ der Arbeitsmappe ist kein gültiges XML."},
      {with_part("xl/worksheets/statement.xml", "<worksheet><sheetData><row>"),
       "Der Teil „xl/worksheets/statement.xml“ der Arbeitsmappe ist kein gültiges XML."},
      {testing::statement_workbook(described_by(R"(<c t="s"><v>7</v></c>)")),
       "Eine Zelle der Arbeitsmappe verweist auf einen Text, den die Arbeitsmappe nicht "
       "enthält."},
      {testing::statement_workbook(described_by(R"(<c r="XFE2"><v>1</v></c>)")),
       "Die Arbeitsmappe nennt den ungültigen Zellbezug „XFE2“."},
      {testing::statement_workbook({.sheet_data = R"(<row r="1048577"/>)"}),
       "Die Arbeitsmappe nennt die ungültige Zeile „1048577“."},
      {testing::statement_workbook({.sheet_data = ""}), "Die Datei enthält keine Datenzeilen."},
  };
  for (const auto& [bytes, message] : cases) {
    EXPECT_EQ(workbook_failure(bytes), message);
  }
}

TEST(StatementWorkbook, ACellLongerThanExcelAllowsIsRefused) {
  // The limit counts characters and not bytes: the "ä" added below is one character but two bytes
  // in UTF-8. Shared strings and inline text are both tried, since a cell can take its text from
  // either.
  const std::string at_limit(platform::workbook::kMaxCellCharacters, 'a');
  const std::string beyond = at_limit + "ä";
  EXPECT_EQ(workbook_failure(testing::statement_workbook(
                described_by(R"(<c t="s"><v>0</v></c>)", {"<t>" + beyond + "</t>"}))),
            "Eine Zelle der Arbeitsmappe ist länger als 32.767 Zeichen.");
  EXPECT_EQ(workbook_failure(testing::statement_workbook(
                described_by(R"(<c t="inlineStr"><is><t>)" + beyond + "</t></is></c>"))),
            "Eine Zelle der Arbeitsmappe ist länger als 32.767 Zeichen.");
  // Within the cell's limit a booking's text still has its own.
  EXPECT_EQ(workbook_failure(testing::statement_workbook(
                described_by(R"(<c t="inlineStr"><is><t>)" + at_limit + "</t></is></c>"))),
            "Zeile 2: Beschreibung ist zu lang (höchstens 1.000 Zeichen).");
}

TEST(StatementWorkbook, APartLargerThanTheCapIsNotUnpacked) {
  auto parts = testing::workbook_parts(statement_spec());
  // The part is removed before its replacement is added, so the package holds the name only once.
  std::erase_if(parts, [](const auto& part) { return part.first == "xl/sharedStrings.xml"; });
  const std::string bytes = testing::zip_package_with_blank_part(
      parts, "xl/sharedStrings.xml", platform::workbook::kMaxPartBytes + 1);
  // The blank part packs down to almost nothing. The package itself is therefore small, and a
  // limit on the size of the file would not catch what it unpacks to.
  EXPECT_LT(bytes.size(), 2u * 1024 * 1024);
  EXPECT_EQ(workbook_failure(bytes),
            "Der Teil „xl/sharedStrings.xml“ der Arbeitsmappe ist größer als 256 MB.");
}

TEST(StatementWorkbook, ASheetSpanningTheWholeGridAnswersQuickly) {
  // Seven cells are written, but the last one sits in the far corner of the grid, so the used
  // range is 1,048,576 rows by 16,384 columns, about 17 billion cells. Filling in that range would
  // exhaust time and memory. The blank row 3 ends the read instead.
  const WorkbookSpec spec{
      .sheet_data = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Datum</t></is></c>)"
                    R"(<c r="B1" t="inlineStr"><is><t>Text</t></is></c>)"
                    R"(<c r="C1" t="inlineStr"><is><t>Betrag</t></is></c></row>)"
                    R"(<row r="2"><c r="A2" s="1"><v>45352</v></c><c r="B2" t="inlineStr">)"
                    R"(<is><t>Kaffee</t></is></c><c r="C2"><v>-4.5</v></c></row>)"
                    R"(<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)"};
  const std::string bytes = testing::statement_workbook(spec);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(workbook_failure(bytes), "Zeile 3: Ungültiges Datum \"\" (erwartet YYYY-MM-DD).");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  // The figure is the peak of the whole process and not of this read alone, so tests that ran
  // earlier in the same process count towards the 200 MB as well.
  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 200 * 1024);  // kilobytes
}

}  // namespace
}  // namespace mirevast::banking

// Reading a statement's cells as bookings: the forms an amount takes and the ones refused, a
// real calendar date, the header's columns and which reference column counts, the own account,
// the first unreadable row ending the read, and the progress of a long table.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domains/banking/statement/statement_amount.hpp"
#include "domains/banking/statement/statement_csv.hpp"
#include "domains/banking/statement/statement_table.hpp"

namespace mirevast::banking {
namespace {

// The message the import would show, or "" when the text reads.
std::string csv_failure(std::string_view csv) {
  const auto rows = parse_statement_csv(csv);
  return rows ? std::string() : statement_read_message(rows.error());
}

// For texts that are expected to read. A failure is recorded with its message and an empty list is
// returned, so the caller checks the size before it indexes. The streamed rows.error() is
// evaluated only when the check fails, never for rows that were read.
std::vector<ParsedStatementRow> rows_of(std::string_view csv) {
  auto rows = parse_statement_csv(csv);
  EXPECT_TRUE(rows) << csv << ": " << statement_read_message(rows.error());
  return rows.value_or(std::vector<ParsedStatementRow>{});
}

TEST(StatementAmount, ReadsTheWrittenDecimalExactly) {
  // Amounts come back in cents with their sign. "1.234" has one separator, so it is 1.234 and its
  // 123.4 cents round to 123, whereas "1.234,00" has both and is 1234.00. "1.005" is exactly 100.5
  // cents and becomes 101; as a binary fraction it would lie just below the half and become 100.
  // The last case is the largest amount that is accepted.
  const std::pair<const char*, std::int64_t> cases[] = {
      {"-12.50", -1250},
      {"1.234,00", 123400},
      {"1,234.56", 123456},  // with both separators the last one is the decimal point
      {"1.234.567,89", 123456789},
      {"12,5", 1250},
      {"1.234", 123},  // a sole separator is the decimal point
      {" 12 € ", 1200},
      {"EUR -3", -300},
      {"1 234,56", 123456},
      {"1\u00a0234,56", 123456},
      {"+7", 700},
      {".5", 50},
      {"1.005", 101},  // half a cent rounds away from zero, not through a binary fraction
      {"-0.005", -1},
      {"0.0049", 0},
      {"000012.30", 1230},
      {"10000000000000.00", kMaxAmountCents},
  };
  for (const auto& [cell, cents] : cases) {
    EXPECT_EQ(parse_statement_amount(cell), std::optional<std::int64_t>(cents)) << cell;
  }
}

TEST(StatementAmount, RefusesWhatNoSumCouldHold) {
  // The refused forms include words and exponents that common number parsers accept, such as
  // "inf", "1e3" and "0x10". "1.2.3" repeats its separator with no other one to be the decimal
  // point, "12-3" has its sign inside, and "10000000000000.01" is one cent above the maximum.
  for (const char* cell :
       {"", " ", "€", "-", "inf", "-inf", "nan", "NaN", "infinity", "1e3", "1E-2", "0x10", "abc",
        "1.2.3", "12-3", "10000000000000.01", "99999999999999999999", "1.5 Mio"}) {
    EXPECT_EQ(parse_statement_amount(cell), std::nullopt) << cell;
  }
}

// The sign of the cell moves into the outgoing flag, so amount_cents is positive for -12.50 as
// well. Blanks around the description are dropped, and the quotes keep "1.234,00" in one cell
// despite its comma.
TEST(StatementTable, ReadsEachBooking) {
  const auto rows = rows_of(
      "Datum,Beschreibung,Betrag,Transaktions-ID\n2024-03-01,  Adobe Abo ,-12.50,A1\n"
      "2024-03-01,Kaffee,-4.50,\n2024-03-05,Kundenzahlung Müller,\"1.234,00\",K9\n"
      "2024-03-06,Nullbuchung,0,\n");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].occurred_on, "2024-03-01");
  EXPECT_EQ(rows[0].description, "Adobe Abo");
  EXPECT_EQ(rows[0].amount_cents, 1250);
  EXPECT_TRUE(rows[0].outgoing);
  EXPECT_EQ(rows[0].reference, "A1");
  // The kind belongs to the header's column and not to the cell, which is why the next row has the
  // same kind although its reference is empty.
  EXPECT_EQ(rows[0].reference_kind, ReferenceKind::bank_entry);
  EXPECT_EQ(rows[0].own_account, std::nullopt);
  EXPECT_EQ(rows[1].reference, std::nullopt);  // an empty cell, in a file with the column
  EXPECT_EQ(rows[1].reference_kind, ReferenceKind::bank_entry);
  EXPECT_EQ(rows[2].amount_cents, 123400);
  EXPECT_FALSE(rows[2].outgoing);
  EXPECT_FALSE(rows[3].outgoing);  // zero is money in
  EXPECT_EQ(latest_occurred_on(rows), "2024-03-06");
}

TEST(StatementTable, TheFirstUnreadableRowEndsTheRead) {
  const std::string header = "Datum,Beschreibung,Betrag\n2024-03-01,Miete,-800\n";
  // The cells are checked in the order date, description, amount: the "Summe" row also has an
  // empty description, but its date is reported. A missing cell reads as an empty one. The quote
  // left open runs on over the following lines, and the message names the line in which it opens.
  const std::pair<std::string, std::string> cases[] = {
      {"2024-13-45,Kaffee,-4.50",
       "Zeile 3: Ungültiges Datum \"2024-13-45\" (erwartet YYYY-MM-DD)."},
      {"2023-02-29,Kaffee,-4.50",
       "Zeile 3: Ungültiges Datum \"2023-02-29\" (erwartet YYYY-MM-DD)."},
      {"01.03.2024,Kaffee,-4.50",
       "Zeile 3: Ungültiges Datum \"01.03.2024\" (erwartet YYYY-MM-DD)."},
      {"2024-03-01,Kaffee,inf", "Zeile 3: Betrag \"inf\" konnte nicht gelesen werden."},
      {"2024-03-01,Kaffee,1e3", "Zeile 3: Betrag \"1e3\" konnte nicht gelesen werden."},
      {"2024-03-01,   ,-4.50", "Zeile 3: Beschreibung ist leer."},
      {"2024-03-01,Kaffee", "Zeile 3: Betrag \"\" konnte nicht gelesen werden."},
      {"Summe,,-804.50", "Zeile 3: Ungültiges Datum \"Summe\" (erwartet YYYY-MM-DD)."},
      {"2024-03-01,\"Kaffee,-4.50\n2024-03-02,Brot,-2",
       "Zeile 3: Ein Anführungszeichen wird nicht geschlossen, darum lassen sich die folgenden "
       "Zeilen nicht trennen."},
  };
  // A readable booking follows each case, so the read has to fail as a whole and not skip the bad
  // row and go on.
  for (const auto& [line, message] : cases) {
    EXPECT_EQ(csv_failure(header + line + "\n2024-03-09,Brot,-2\n"), message) << line;
  }
  // A leap day and blanks around the date read.
  EXPECT_EQ(rows_of(header + " 2024-02-29 ,Kaffee,-4.50\n")[1].occurred_on, "2024-02-29");
}

TEST(StatementTable, TheHeaderNamesTheColumns) {
  // Names are compared without case and without the blanks around them. In the case with both
  // "date" and "Datum" the cell under "Datum" is "x", so reading it as the date would fail: the
  // listed name "date" has to win.
  const std::pair<std::string, std::string> cases[] = {
      {"  DATUM ,Verwendungszweck,BETRAG", ""},
      {"Buchungsdatum,Text,Amount", ""},
      {"date,description,amount,Datum", ""},
      {"Buchungstag,Beschreibung,Betrag",
       "Spalte \"date/datum\" wurde in der Kopfzeile nicht gefunden."},
      {"Buchungsdatum;Verwendungszweck;Betrag",
       "Spalte \"date/datum\" wurde in der Kopfzeile nicht gefunden."},
      {"Datum,Empfänger,Betrag",
       "Spalte \"description/beschreibung\" wurde in der Kopfzeile nicht gefunden."},
      {"Datum,Beschreibung,Umsatz",
       "Spalte \"amount/betrag\" wurde in der Kopfzeile nicht gefunden."},
  };
  // The booking has four cells. Under a header of three columns the surplus "x" is ignored.
  for (const auto& [header, message] : cases) {
    EXPECT_EQ(csv_failure(header + "\n2024-03-01,Kaffee,-4.50,x\n"), message) << header;
  }
  EXPECT_EQ(csv_failure(""), "Die Datei enthält keine Datenzeilen.");
}

// When a header has several reference columns, a fixed ranking of the names decides and not their
// place in the file: "Mandatsreferenz,AcctSvcrRef" takes the second column,
// "Auftragsreferenz,Referenz" the first.
TEST(StatementTable, TheReferenceKindIsTheFirstListedThatTheHeaderHas) {
  const struct {
    std::string columns;
    ReferenceKind kind;
    std::string reference;  // the chosen column's cell
  } cases[] = {
      {"Referenz,Mandatsreferenz", ReferenceKind::mandate, "zweite"},
      {"Kundenreferenz,End-to-End-Referenz", ReferenceKind::end_to_end, "zweite"},
      {"Mandatsreferenz,AcctSvcrRef", ReferenceKind::bank_entry, "zweite"},
      {"Auftragsreferenz,Referenz", ReferenceKind::customer, "erste"},
      {"Buchungsreferenz,Notiz", ReferenceKind::unspecified, "erste"},
  };
  for (const auto& c : cases) {
    // The two reference cells hold "erste" and "zweite", so the value that is read shows which
    // column was chosen.
    const auto rows = rows_of("Datum,Beschreibung,Betrag," + c.columns +
                              "\n2024-03-01,Kaffee,-4.50,erste,zweite\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reference_kind, c.kind) << c.columns;
    EXPECT_EQ(rows[0].reference, c.reference) << c.columns;
  }
}

// Blanks and hyphens are dropped and letters raised: "de12 3456-7890" becomes "DE1234567890".
// "Ä-Ö" leaves nothing, because only the letters A to Z count.
TEST(StatementTable, TheOwnAccountIsItsLettersAndDigits) {
  const auto rows = rows_of(
      "IBAN,Datum,Beschreibung,Betrag,Konto\n"
      "DE00 9999,2024-03-01,Kaffee,-4.50,de12 3456-7890\n"
      "DE00 9999,2024-03-02,Brot,-2,Ä-Ö\n"
      "DE00 9999,2024-03-03,Milch,-1\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].own_account, "DE1234567890");  // "Konto" is tried before "IBAN"
  // The account column is chosen once for the table. A row whose "Konto" is unusable or missing
  // gets no account, even though its "IBAN" cell is filled.
  EXPECT_EQ(rows[1].own_account, std::nullopt);
  EXPECT_EQ(rows[2].own_account, std::nullopt);
  // No reference column in the header means no kind at all, which differs from
  // ReferenceKind::unspecified, the kind of a column such as "Buchungsreferenz".
  EXPECT_EQ(rows[0].reference_kind, std::nullopt);
}

TEST(StatementTable, ALongTableTellsItsProgressNowAndThen) {
  // 3000 is not a multiple of 1024, so the last report can only come from the end of the table:
  // 1024, 2048, then 3000. The total counts the bookings without the header.
  std::string csv = "Datum,Beschreibung,Betrag\n";
  for (int i = 0; i < 3000; ++i) {
    csv += "2024-03-01,Buchung " + std::to_string(i) + ",1\n";
  }
  std::vector<std::pair<std::size_t, std::size_t>> told;
  ASSERT_TRUE(parse_statement_csv(
      csv, [&](std::size_t done, std::size_t total) { told.emplace_back(done, total); }));
  EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{
                      {1024, 3000}, {2048, 3000}, {3000, 3000}}));
}

TEST(StatementTable, OversizedOrHostileCellsAreRefusedAndEchoedShort) {
  // One character above the limit. The first case below has exactly 1,000 and has to read.
  const std::string long_text(1'001, 'x');
  // An escape sequence that clears a terminal, a carriage return and a Unicode line separator,
  // followed by a long tail. Echoed as it stands, it could disturb the place where the message is
  // shown.
  const std::string hostile = "\x1b[2J\r\u2028" + std::string(10'000, 'z');
  // The echo drops the control characters and the line separator and stops after 80 characters:
  // the three of "[2J" and 77 times "z", then an ellipsis. The hostile cells are quoted so that
  // the carriage return stays inside the cell.
  const std::pair<std::string, std::string> cases[] = {
      {"Datum,Text,Betrag\n2024-03-01," + std::string(1'000, 'x') + ",1\n", ""},
      {"Datum,Text,Betrag\n2024-03-01," + long_text + ",1\n",
       "Zeile 2: Beschreibung ist zu lang (höchstens 1.000 Zeichen)."},
      {"Datum,Text,Betrag,Referenz\n2024-03-01,Miete,1," + long_text + "\n",
       "Zeile 2: Referenz ist zu lang (höchstens 1.000 Zeichen)."},
      {"Datum,Text,Betrag\n\"" + hostile + "\",Miete,1\n",
       "Zeile 2: Ungültiges Datum \"[2J" + std::string(77, 'z') + "…\" (erwartet YYYY-MM-DD)."},
      {"Datum,Text,Betrag\n2024-03-01,Miete,\"" + hostile + "\"\n",
       "Zeile 2: Betrag \"[2J" + std::string(77, 'z') + "…\" konnte nicht gelesen werden."},
  };
  // Only the first 60 bytes go into the test's output, since some of these texts are over 10,000
  // characters long.
  for (const auto& [csv, message] : cases) {
    EXPECT_EQ(csv_failure(csv), message) << csv.substr(0, 60);
  }
}

}  // namespace
}  // namespace mirevast::banking

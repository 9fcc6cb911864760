// What the hosted import recognises bookings and statements by: the statement account, the
// entry-reference and positional identities with their counters, the absent markers, and the
// fingerprint, which row order leaves alone and every byte of content changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/sha256.hpp"
#include "domains/banking/statement/statement_csv.hpp"
#include "domains/banking/statement/statement_identity.hpp"

namespace mirevast::banking {
namespace {

// Builds one outgoing booking over 1200.00 on a fixed day, so the rows of a test differ only in
// what it passes in. The fixed parts come back below as "2024-03-01" and "120000|out" in each
// positional identity.
ParsedStatementRow booking(std::string description, std::optional<std::string> reference = {},
                           std::optional<ReferenceKind> kind = {},
                           std::optional<std::string> account = {}) {
  return {.occurred_on = "2024-03-01",
          .description = std::move(description),
          .amount_cents = 120000,
          .outgoing = true,
          .reference = std::move(reference),
          .reference_kind = kind,
          .own_account = std::move(account)};
}

constexpr auto kEntry = ReferenceKind::bank_entry;

// One row without an account, or with another one, is enough to leave the whole statement without
// an account. The unnamed row stands once first and once last, so looking at just one end of the
// list would not pass.
TEST(StatementIdentity, TheStatementAccountIsTheOneEveryRowNames) {
  using Rows = std::vector<ParsedStatementRow>;
  const auto with = [](std::optional<std::string> account) {
    return booking("Miete", {}, {}, std::move(account));
  };
  EXPECT_EQ(statement_account(Rows{}), std::nullopt);
  EXPECT_EQ(statement_account(Rows{with("DE1"), with("DE1")}), "DE1");
  EXPECT_EQ(statement_account(Rows{with(std::nullopt), with("DE1")}), std::nullopt);
  EXPECT_EQ(statement_account(Rows{with("DE1"), with(std::nullopt)}), std::nullopt);
  EXPECT_EQ(statement_account(Rows{with("DE1"), with("DE2")}), std::nullopt);
}

TEST(StatementIdentity, AbsentMarkers) {
  for (const char* text : {"", "  ", "-", "n/a", " N/A ", "Keine Angabe", "\u00a0keine angabe",
                           "NULL", "000", "Nicht angegeben"}) {
    EXPECT_TRUE(is_absent_marker(text)) << text;
  }
  // The match is on the whole text, and blanks inside it are not folded: "keine  angabe" with two
  // blanks is a real value, and so is "0000", although "000" is a marker.
  for (const char* text : {"keine  angabe", "n.a.", "0000", "A1", "-1"}) {
    EXPECT_FALSE(is_absent_marker(text)) << text;
  }
}

// A usable reference names its booking as "ref:" with the account, its runs of blanks folded to
// one and its letter case kept. The two rows whose reference is a placeholder or missing fall back
// to "pos:" and, being alike in content, are told apart by the counters #0 and #1.
TEST(StatementIdentity, UniqueEntryReferencesNameTheBookings) {
  const std::vector<ParsedStatementRow> rows = {
      booking("Miete", "AB  7", kEntry, "DE1"), booking("Miete", " n/a ", kEntry, "DE1"),
      booking("Miete", std::nullopt, kEntry, "DE1"), booking("Miete", "ab 8", kEntry, "DE1")};
  EXPECT_EQ(booking_identities(rows, "DE1"),
            (std::vector<std::string>{"ref:DE1|AB 7", "pos:DE1|2024-03-01|Miete|120000|out||#0",
                                      "pos:DE1|2024-03-01|Miete|120000|out||#1", "ref:DE1|ab 8"}));
}

// "ABC 1" and "abc  1" count as the same reference once blanks are folded and case is ignored, and
// this one repetition takes the "ref:" form from the whole statement. The positional text leaves a
// bank entry's reference out but keeps the end-to-end "X9", which therefore starts its own counter
// at #0. The placeholder "n/a" counts as empty, so the other four rows share one counter from #0
// to #3.
TEST(StatementIdentity, ARepeatedEntryReferenceMakesEveryRowPositional) {
  const std::vector<ParsedStatementRow> rows = {
      booking("Miete  März", "ABC 1", kEntry), booking("Miete März", "abc  1", kEntry),
      booking("Miete März", "X9", ReferenceKind::end_to_end),
      booking("Miete März", "n/a", ReferenceKind::end_to_end), booking("Miete März")};
  EXPECT_EQ(booking_identities(rows, std::nullopt),
            (std::vector<std::string>{"pos:|2024-03-01|Miete März|120000|out||#0",
                                      "pos:|2024-03-01|Miete März|120000|out||#1",
                                      "pos:|2024-03-01|Miete März|120000|out|X9|#0",
                                      "pos:|2024-03-01|Miete März|120000|out||#2",
                                      "pos:|2024-03-01|Miete März|120000|out||#3"}));
  // Unlike the positional identity, the fingerprint line carries the bank entry's reference, with
  // its kind in front. A row without a reference ends in a bare bar.
  EXPECT_EQ(statement_row_fingerprint_line(rows[0], std::nullopt),
            "|2024-03-01|Miete März|120000|out|BankEntry:ABC 1");
  // A placeholder stays in the fingerprint line as written.
  EXPECT_EQ(statement_row_fingerprint_line(rows[3], "DE9"),
            "DE9|2024-03-01|Miete März|120000|out|EndToEnd:n/a");
  EXPECT_EQ(statement_row_fingerprint_line(rows[4], std::nullopt),
            "|2024-03-01|Miete März|120000|out|");
}

TEST(StatementIdentity, TheFingerprintHashesTheAccountAndTheSortedLines) {
  // Two bookings are alike in every cell, and both have to enter the hash: dropping the duplicate
  // would give the fingerprint of a different statement.
  const auto rows = parse_statement_csv(
      "Datum,Beschreibung,Betrag,Transaktions-ID\n2024-03-01,Adobe Abo,-12.50,A1\n"
      "2024-03-01,Kaffee,-4.50,\n2024-03-01,Kaffee,-4.50,\n"
      "2024-03-05,Kundenzahlung Müller,\"1.234,00\",K9\n");
  ASSERT_TRUE(rows);
  constexpr std::string_view kExpected =
      "cb1181fc30277d348460932c92dc54a260be537d28dd5ce17622fbac3b650f1f";
  EXPECT_EQ(statement_fingerprint(*rows, std::nullopt), kExpected);
  // Reversing moves the rows without touching their content, so a hash taken in file order instead
  // of sorted order would change here.
  auto reordered = *rows;
  std::ranges::reverse(reordered);
  EXPECT_EQ(statement_fingerprint(reordered, std::nullopt), kExpected);
  // The same hash written out: the account (none), a zero byte, each sorted line and a line feed.
  EXPECT_EQ(base::sha256_hex(std::string("\0", 1) +
                             "|2024-03-01|Adobe Abo|1250|out|BankEntry:A1\n"
                             "|2024-03-01|Kaffee|450|out|\n|2024-03-01|Kaffee|450|out|\n"
                             "|2024-03-05|Kundenzahlung Müller|123400|in|BankEntry:K9\n"),
            kExpected);

  // A tab followed by a blank folds to one blank and gives the same fingerprint as "Miete März".
  // Letter case is not folded, and the account is hashed too, so each of those changes the result.
  std::vector<ParsedStatementRow> spaced = {booking("Miete\t März")};
  std::vector<ParsedStatementRow> cased = {booking("miete März")};
  const std::string single = statement_fingerprint({booking("Miete März")}, std::nullopt);
  EXPECT_EQ(statement_fingerprint(spaced, std::nullopt), single);
  EXPECT_NE(statement_fingerprint(cased, std::nullopt), single);
  EXPECT_NE(statement_fingerprint(spaced, "DE1"), single);
}

}  // namespace
}  // namespace mirevast::banking

// The table reader and table passages: quoting rules, lenient reading, the unclosed quote as
// the one error, and groups of at most 20 rows or 1200 characters under the header line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "domains/documents/table_text.hpp"
#include "support/repeated_text.hpp"

namespace mirevast::documents {
namespace {

using Records = std::vector<TableRecord>;

// Covers the path of a table from text to searchable passages: the reader splits text into
// records, and table_passages groups these under the header, while table_row_text writes a single
// record back as a line. This helper joins the first two steps for the tests. It reports a read
// error as a test failure and then goes on with an empty table. The grouping tests check the
// limits of rows and characters as well as the headings.
Records records(std::string_view text, char delimiter = ',') {
  auto read = read_table_records(text, delimiter);
  EXPECT_TRUE(read) << text;
  return read.value_or(Records{});
}

// A header "h1,h2" and `rows` data rows "r<i>,<i>".
std::string numbered_table(int rows) {
  std::string text = "h1,h2\n";
  for (int i = 1; i <= rows; ++i) {
    text += "r" + std::to_string(i) + "," + std::to_string(i) + "\n";
  }
  return text;
}

TEST(ReadTableRecords, QuotingAndLineEnds) {
  // A quote is special only at the start of a field, so ab"c keeps its quote. Text after a closing
  // quote is appended, which turns "x"y into xy. Each of CR, LF and CRLF ends a record, and a last
  // record without a line end still counts. An empty line is a record with one empty field, while
  // empty text has no record.
  const struct {
    std::string text;
    char delimiter;
    Records expected;
  } cases[] = {
      {"a,b\n1,2\n", ',', {{"a", "b"}, {"1", "2"}}},
      {"a,b\r\n1,2\r3,4", ',', {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
      {"name\n\"Müller, Hans\"\n", ',', {{"name"}, {"Müller, Hans"}}},
      {"ab\"c,d\n", ',', {{"ab\"c", "d"}}},
      {"\"x\"y\n", ',', {{"xy"}}},
      {"a,\"\"b\n", ',', {{"a", "b"}}},
      {"\"a\"\"b\",\"zwei\nZeilen\"\n", ',', {{"a\"b", "zwei\nZeilen"}}},
      {"\"\"\"\",\"\"\n", ',', {{"\"", ""}}},
      {"\n,\n", ',', {{""}, {"", ""}}},
      {"a;b\n1;2\n", ',', {{"a;b"}, {"1;2"}}},
      {"a\tb,c\n", '\t', {{"a", "b,c"}}},
      {"", ',', {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(records(c.text, c.delimiter), c.expected) << c.text;
  }
}

TEST(ReadTableRecords, AnUnclosedQuoteIsTheOneError) {
  const std::string note =
      "Die Tabelle ist fehlerhaft: ein Anführungszeichen wird nicht geschlossen, darum lässt "
      "sich nicht bestimmen, wo die Datensätze enden. Die Datei ist gespeichert und bleibt "
      "erhalten.";
  // The size is in bytes, so each umlaut in the note counts as two.
  EXPECT_EQ(note.size(), 182u);
  // Once open, a quoted field takes in delimiters and line ends up to the end of the text. In the
  // third case the second and third quotes form one literal quote, so the field that the first one
  // opened never closes.
  for (const std::string_view text : {"a,\"b\n1,2\n3,4\n", "\"", "x,\"\"\"\n"}) {
    EXPECT_EQ(read_table_records(text, ','), std::unexpected(note)) << text;
  }
}

TEST(TableRowText, QuotesOnlyWhatWouldReadBackDifferently) {
  EXPECT_EQ(table_row_text({"Müller, Hans", "ab\"c", "x"}, ','), "\"Müller, Hans\",\"ab\"\"c\",x");
  // With a tab as delimiter the comma needs no quotes, but a tab or a line break inside a field
  // does.
  EXPECT_EQ(table_row_text({"a,b", "tab\there", "zwei\nZeilen"}, '\t'),
            "a,b\t\"tab\there\"\t\"zwei\nZeilen\"");
  EXPECT_EQ(table_row_text({"", ""}, ','), ",");
}

TEST(TablePassages, OneSmallTable) {
  const auto passages = table_passages(records("a,b\n1,2\n"), ',');
  ASSERT_EQ(passages.size(), 1u);
  EXPECT_EQ(passages[0].text, "a,b\n1,2");
  EXPECT_EQ(passages[0].heading, "Tabelle (2 Spalten)");
  EXPECT_EQ(passages[0].ordinal, 0);
  EXPECT_EQ(passages[0].page, std::nullopt);
  EXPECT_EQ(passages[0].extractor, std::nullopt);

  // Read with a comma, "a;b" is a single field. The heading keeps the plural word even for one
  // column.
  const auto one_column = table_passages(records("a;b\n1;2\n"), ',');
  ASSERT_EQ(one_column.size(), 1u);
  EXPECT_EQ(one_column[0].heading, "Tabelle (1 Spalten)");

  // Records whose fields are all blank are dropped before the header is chosen, so "h" becomes the
  // header and "w" its only row.
  const auto blank_lines = table_passages(records("\n , \nh\n\n,\nw\n"), ',');
  ASSERT_EQ(blank_lines.size(), 1u);
  EXPECT_EQ(blank_lines[0].text, "h\nw");

  // Without at least one data row below a header there is no passage.
  EXPECT_TRUE(table_passages(records("\n\n,,\n"), ',').empty());
  EXPECT_TRUE(table_passages(records("nur,kopf\n"), ',').empty());
}

TEST(TablePassages, TwentyRowsAPassageAndOddWidthsMarkedWhereTheyAre) {
  std::string text = numbered_table(45);
  // Row 21 is the first row of the second passage. Its third field may change the heading of that
  // passage only.
  text.replace(text.find("r21,21\n"), 7, "r21,21,x\n");
  const auto passages = table_passages(records(text), ',');
  ASSERT_EQ(passages.size(), 3u);
  const std::vector<std::size_t> rows{20, 20, 5};
  for (std::size_t i = 0; i < passages.size(); ++i) {
    EXPECT_EQ(passages[i].ordinal, static_cast<std::int64_t>(i));
    EXPECT_TRUE(passages[i].text.starts_with("h1,h2\n"));
    // The header is followed by the rows with no line end after the last one, so the number of
    // line breaks equals the number of data rows.
    EXPECT_EQ(std::ranges::count(passages[i].text, '\n'), static_cast<long>(rows[i]));
  }
  EXPECT_TRUE(passages[1].text.starts_with("h1,h2\nr21,21,x\n"));
  EXPECT_EQ(passages[0].heading, "Tabelle (2 Spalten)");
  EXPECT_EQ(passages[1].heading, "Tabelle (2 Spalten, mit abweichenden Zeilen)");
  EXPECT_EQ(passages[2].heading, "Tabelle (2 Spalten)");
}

TEST(TablePassages, ALongRowStandsAloneWithTheHeader) {
  // 5 + 1495 = 1500 characters exceed the budget of 1200 by themselves. The row is not cut: it
  // closes the passage before it, stands alone, and the rows after it start a new one.
  const std::string long_row = "lang," + testing::repeat("ß", 1495);
  const auto passages = table_passages(records("h1,h2\nr1,1\n" + long_row + "\nr2,2\nr3,3\n"), ',');
  ASSERT_EQ(passages.size(), 3u);
  EXPECT_EQ(passages[0].text, "h1,h2\nr1,1");
  EXPECT_EQ(passages[1].text, "h1,h2\n" + long_row);
  EXPECT_EQ(passages[2].text, "h1,h2\nr2,2\nr3,3");

  // The budget counts characters: rows of "ä" that fit by characters but not by bytes stay in
  // one passage (header 5 + 1 + 600 + 1 + 590 = 1197).
  const std::string wide = "h1,h2\n" + testing::repeat("ä", 600) + "\n" + testing::repeat("ä", 590);
  EXPECT_EQ(table_passages(records(wide), ',').size(), 1u);
}

}  // namespace
}  // namespace mirevast::documents

// The shared CSV reader's own choices: empty lines kept or skipped, line ends inside a quoted
// cell, and which record an unclosed quote opened in. The quoting rules are in the documents'
// table tests, which read through it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/csv_records.hpp"

namespace mirevast::base {
namespace {

using Records = std::vector<CsvRecord>;

TEST(ReadCsvRecords, EmptyLinesAreKeptOrSkipped) {
  const std::string text = "a,b\r\n\r\n,\n\n\"\"\rc";
  EXPECT_EQ(read_csv_records(text, {}), (Records{{"a", "b"}, {""}, {"", ""}, {""}, {""}, {"c"}}));
  EXPECT_EQ(read_csv_records(text, {.skip_empty_lines = true}),
            (Records{{"a", "b"}, {"", ""}, {""}, {"c"}}));
}

TEST(ReadCsvRecords, LineEndsInsideAQuotedCellBecomeLineFeeds) {
  EXPECT_EQ(read_csv_records("\"eins\r\nzwei\rdrei\",x\n", {}),
            (Records{{"eins\nzwei\ndrei", "x"}}));
}

TEST(ReadCsvRecords, AnUnclosedQuoteNamesItsRecord) {
  EXPECT_EQ(read_csv_records("h\n\n1\n\"2\n3\n", {.skip_empty_lines = true}),
            std::unexpected(UnclosedQuote{2}));
  EXPECT_EQ(read_csv_records("\"", {}), std::unexpected(UnclosedQuote{0}));
}

}  // namespace
}  // namespace mirevast::base

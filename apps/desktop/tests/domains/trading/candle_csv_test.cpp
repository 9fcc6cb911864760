// The candle file reader on what decides a file: the header's names in any case and quoting,
// the first bad row named by its record number, numbers with a decimal comma but never
// non-finite, and time stamps brought to one sortable form or refused.

#include "domains/trading/candle_csv.hpp"

#include <gtest/gtest.h>

namespace mirevast::trading {
namespace {

std::string refusal(std::string_view text) {
  const auto read = read_candle_csv(text);
  return read ? std::string("accepted") : read.error();
}

TEST(CandleCsv, TheHeaderIsFoundInAnyCaseAndTheRowsInOrder) {
  const auto read = read_candle_csv(
      "\xEF\xBB\xBF Datum ,open,HIGH,low,\"close\",volumen\r\n"
      "2024-06-15 10:30,1,\"2,5\",0.5,2,n/a\n"
      "\n"
      "15.06.2024 10:35:07,1,2,0.5,1.5,+12e1\n");
  ASSERT_TRUE(read) << read.error();
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0], (CsvCandle{"2024-06-15T10:30:00Z", 1, 2.5, 0.5, 2, std::nullopt}));
  EXPECT_EQ((*read)[1], (CsvCandle{"2024-06-15T10:35:07Z", 1, 2, 0.5, 1.5, 120}));

  const auto zeit =
      read_candle_csv("zeit,date,open,high,low,close\n2024-01-02T03:04:05Z,x,1,2,0,1");
  ASSERT_TRUE(zeit);
  EXPECT_EQ(zeit->front().occurred_at, "2024-01-02T03:04:05Z");  // the first match wins
  EXPECT_EQ(zeit->front().volume, std::nullopt);
  EXPECT_EQ(read_candle_csv("date,open,high,low,close\n")->size(), 0u);
}

TEST(CandleCsv, TheFirstProblemIsNamed) {
  const std::string head = "date,open,high,low,close\n";
  const std::string good = "2024-06-15 10:30,1,2,0,1\n";
  const struct {
    std::string text, message;
  } cases[] = {
      {"", "Die Datei enthält keine Kopfzeile."},
      {"\n\r\n", "Die Datei enthält keine Kopfzeile."},
      {"date;open;high;low;close\n", "Spalte \"date/datum\" wurde nicht gefunden."},
      {"date,open,low,close\n", "Spalte \"high\" wurde nicht gefunden."},
      {head + good + good + "2024-06-15 10:40,1,2,0,x\n", "Zeile 4: ungültiger Close-Wert."},
      {head + ",,,,\n", "Zeile 2: Datum fehlt."},
      {head + "2024-06-15 10:30,1\n", "Zeile 2: ungültiger High-Wert."},
      {head + "2024-06-15 10:30,inf,2,0,1\n", "Zeile 2: ungültiger Open-Wert."},
      {head + "2024-06-15 10:30,1,2,NaN,1\n", "Zeile 2: ungültiger Low-Wert."},
      {head + "2024-06-15 10:30,1,2,0,\"1.234,5\"\n", "Zeile 2: ungültiger Close-Wert."},
      {head + "15/06/2024 10:30,1,2,0,1\n", "Zeile 2: ungültiges Datum."},
      {head + "31.02.2024 10:30,1,2,0,1\n", "Zeile 2: ungültiges Datum."},
      {head + "2024-06-15 24:00,1,2,0,1\n", "Zeile 2: ungültiges Datum."},
      {head + "2024-06-15,1,2,0,1\n", "Zeile 2: ungültiges Datum."},
      // a quoted line break stays inside its field and the record counts once
      {"date,open,high,low,close,volume\n2024-06-15 10:30,1,2,0,1,\"a\nb\"\nx,1,2,0,1\n",
       "Zeile 3: ungültiges Datum."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusal(c.text), c.message) << c.text;
  }
}

// The shared reader's unclosed quote would swallow every row after it; the file is refused with
// the row it opened in.
TEST(CandleCsv, AnUnclosedQuoteIsNamedWithItsRow) {
  const std::string head = "date,open,high,low,close\n";
  const std::string good = "2024-06-15 10:30,1,2,0,1\n";
  EXPECT_EQ(refusal(head + good + "2024-06-15 10:40,1,2,0,\"1\n" + good),
            "Zeile 3: Ein Anführungszeichen wird nicht geschlossen.");
}

TEST(CandleCsv, NumbersAreFiniteDecimals) {
  EXPECT_EQ(parse_csv_number(" 1,25 "), 1.25);
  EXPECT_EQ(parse_csv_number("-.5"), -0.5);
  EXPECT_EQ(parse_csv_number("5."), 5.0);
  EXPECT_EQ(parse_csv_number("1E-2"), 0.01);
  for (const char* bad :
       {"", " ", "1e", "infinity", "-INF", "nan", "1.2.3", "0x10", "1 000", "++1"}) {
    EXPECT_EQ(parse_csv_number(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(parse_csv_number("1e400"), std::nullopt);  // out of range
}

}  // namespace
}  // namespace mirevast::trading

/*
 * Turns the text of a candle file into candles, or into one German message about the first
 * problem. read_candle_csv splits the text into records, finds the column positions once from the
 * header, then reads each later record through those positions. Time stamps pass through
 * read_stamp, which picks out the digits by position, and normalise_candle_time, which checks the
 * calendar and writes the common form. Prices and volume share one number parser, but a bad price
 * ends the reading while a bad volume is left empty. The functions keep no state, so the order of
 * calls matters just within read_candle_csv.
 */
#include "domains/trading/candle_csv.hpp"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "base/csv_records.hpp"
#include "base/rfc3339_time.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::trading {

namespace {

using Record = base::CsvRecord;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Names here must be lower case and without outer spaces, because find_csv_column normalises the
// header cell and not the wanted name.
constexpr std::array<std::string_view, 4> kTimeNames = {"date", "datum", "time", "zeit"};
constexpr std::array<std::string_view, 2> kVolumeNames = {"volume", "volumen"};

// Zero-based cell positions taken from the header and valid for the whole file.
struct Columns {
  std::size_t time, open, high, low, close;
  std::optional<std::size_t> volume;
};

// `shown` is the name the user sees in the message; it may stand for several accepted names, as
// "date/datum" does.
std::expected<std::size_t, std::string> required_column(const Record& header,
                                                        std::span<const std::string_view> names,
                                                        std::string_view shown) {
  if (const auto found = find_csv_column(header, names)) {
    return *found;
  }
  return std::unexpected(fmt::format("Spalte \"{}\" wurde nicht gefunden.", shown));
}

std::expected<Columns, std::string> find_columns(const Record& header) {
  constexpr std::array<std::string_view, 1> open{"open"}, high{"high"}, low{"low"}, close{"close"};
  Columns columns{};
  auto time = required_column(header, kTimeNames, "date/datum");
  if (!time) {
    return std::unexpected(time.error());
  }
  columns.time = *time;
  // The order decides which gap is reported: a file lacking both "high" and "close" is told about
  // "high".
  for (auto [slot, names] : {std::pair{&columns.open, open}, std::pair{&columns.high, high},
                             std::pair{&columns.low, low}, std::pair{&columns.close, close}}) {
    auto index = required_column(header, names, names[0]);
    if (!index) {
      return std::unexpected(index.error());
    }
    *slot = *index;
  }
  // No volume column is fine, so the empty result is stored without a check.
  columns.volume = find_csv_column(header, kVolumeNames);
  return columns;
}

// A record may be shorter than the header. Its missing cells read as empty, which makes a price
// invalid and a volume none, and never reaches past the record's end.
std::string_view cell(const Record& record, std::size_t index) {
  return index < record.size() ? std::string_view(record[index]) : std::string_view();
}

std::expected<double, std::string> price(const Record& record, std::size_t index, std::size_t row,
                                         std::string_view name) {
  if (const auto value = parse_csv_number(cell(record, index))) {
    return *value;
  }
  return std::unexpected(fmt::format("Zeile {}: ungültiger {}-Wert.", row, name));
}

std::expected<CsvCandle, std::string> read_row(const Record& record, const Columns& columns,
                                               std::size_t row) {
  const std::string_view stamp = base::trim_white_space(cell(record, columns.time));
  if (stamp.empty()) {
    return std::unexpected(fmt::format("Zeile {}: Datum fehlt.", row));
  }
  CsvCandle candle;
  auto time = normalise_candle_time(stamp);
  if (!time) {
    return std::unexpected(fmt::format("Zeile {}: ungültiges Datum.", row));
  }
  candle.occurred_at = std::move(*time);
  for (auto [slot, index, name] :
       {std::tuple{&candle.open, columns.open, "Open"},
        std::tuple{&candle.high, columns.high, "High"}, std::tuple{&candle.low, columns.low, "Low"},
        std::tuple{&candle.close, columns.close, "Close"}}) {
    auto value = price(record, index, row, name);
    if (!value) {
      return std::unexpected(value.error());
    }
    *slot = *value;
  }
  if (columns.volume) {
    // An empty or unreadable volume becomes none and the candle is kept; prices are stricter.
    candle.volume = parse_csv_number(cell(record, *columns.volume));
  }
  return candle;
}

// Digits only, exactly `width` of them.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t width) {
  // Guards the indexing below, so a field running past the end is no number. Widths of 2 and 4
  // keep the value at 9999 or less, far from overflow.
  if (at + width > text.size()) {
    return std::nullopt;
  }
  int value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return std::nullopt;
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// A field that was not all digits stays empty here; normalise_candle_time refuses the stamp
// afterwards.
struct Stamp {
  std::optional<int> year, month, day, hour, minute, second;
};

// "HH:MM" or "HH:MM:SS" from `at` to the end of the text.
bool read_clock(std::string_view text, std::size_t at, Stamp& stamp) {
  // Callers make sure that the text reaches `at`; otherwise this unsigned subtraction would wrap
  // round.
  const std::size_t rest = text.size() - at;
  // The length test comes first and makes the indexing after it valid. From position 11, a text of
  // 16 characters leaves 5 and one of 19 leaves 8; 17 leaves 6 and is refused.
  if ((rest != 5 && rest != 8) || text[at + 2] != ':' || (rest == 8 && text[at + 5] != ':')) {
    return false;
  }
  stamp.hour = digits(text, at, 2);
  stamp.minute = digits(text, at + 3, 2);
  stamp.second = rest == 8 ? digits(text, at + 6, 2) : std::optional(0);
  return true;
}

std::optional<Stamp> read_stamp(std::string_view text) {
  Stamp stamp;
  if (text.size() == 20 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[19] == 'Z') {
    stamp.year = digits(text, 0, 4);
    stamp.month = digits(text, 5, 2);
    stamp.day = digits(text, 8, 2);
    // Cutting off the "Z" leaves 19 characters, so the clock has 8 and seconds are required in
    // this form.
    return read_clock(text.substr(0, 19), 11, stamp) ? std::optional(stamp) : std::nullopt;
  }
  // At least 16 characters are needed for a date, a space and "HH:MM"; the fixed positions read
  // below rely on it.
  if (text.size() < 16 || text[10] != ' ') {
    return std::nullopt;
  }
  if (text[2] == '.' && text[5] == '.') {
    stamp.day = digits(text, 0, 2);
    stamp.month = digits(text, 3, 2);
    stamp.year = digits(text, 6, 4);
  } else if (text[4] == '-' && text[7] == '-') {
    stamp.year = digits(text, 0, 4);
    stamp.month = digits(text, 5, 2);
    stamp.day = digits(text, 8, 2);
  } else {
    return std::nullopt;
  }
  return read_clock(text, 11, stamp) ? std::optional(stamp) : std::nullopt;
}

}  // namespace

std::optional<std::size_t> find_csv_column(std::span<const std::string> header,
                                           std::span<const std::string_view> names) {
  // The header's order wins over the order of `names`: for "time,date" the answer is 0, although
  // "date" is listed first.
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string name = base::to_lower(base::trim_white_space(header[i]));
    for (const std::string_view wanted : names) {
      if (name == wanted) {
        return i;
      }
    }
  }
  return std::nullopt;
}

std::optional<double> parse_csv_number(std::string_view cell) {
  std::string text(base::trim_white_space(cell));
  // "1,5" becomes 1.5. There are no thousands separators: "1.234,56" turns into "1.234.56", where
  // parsing stops at the second point and the cell is refused.
  for (char& c : text) {
    if (c == ',') {
      c = '.';
    }
  }
  std::string_view digits_part = text;
  // std::from_chars does not accept a leading plus, so it is taken off first.
  if (digits_part.starts_with('+')) {
    digits_part.remove_prefix(1);
  }
  if (digits_part.empty()) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] =
      std::from_chars(digits_part.data(), digits_part.data() + digits_part.size(), value);
  // The whole cell has to be used up, so "12x" is refused. The finite test is needed because
  // from_chars also reads "inf" and "nan".
  if (ec != std::errc{} || end != digits_part.data() + digits_part.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> normalise_candle_time(std::string_view text) {
  const auto stamp = read_stamp(text);
  if (!stamp || !stamp->year || !stamp->month || !stamp->day || !stamp->hour || !stamp->minute ||
      !stamp->second) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(*stamp->year),
                                         std::chrono::month(static_cast<unsigned>(*stamp->month)),
                                         std::chrono::day(static_cast<unsigned>(*stamp->day))};
  // ok() knows month lengths and leap years: 29.02.2024 passes, 29.02.2023 does not. Hour 24 and
  // second 60 are refused too.
  if (!date.ok() || *stamp->hour > 23 || *stamp->minute > 59 || *stamp->second > 59) {
    return std::nullopt;
  }
  // The clock is taken as UTC with no shift, so "05.03.2024 14:30" becomes "2024-03-05T14:30:00Z".
  return base::utc_instant_text(std::chrono::sys_days(date) + std::chrono::hours(*stamp->hour) +
                                std::chrono::minutes(*stamp->minute) +
                                std::chrono::seconds(*stamp->second));
}

std::expected<std::vector<CsvCandle>, std::string> read_candle_csv(std::string_view text) {
  // Left in place, the byte order mark would become part of the first header cell, and that column
  // would not be found.
  if (text.starts_with(kBom)) {
    text.remove_prefix(kBom.size());
  }
  const auto read = base::read_csv_records(text, {.delimiter = ',', .skip_empty_lines = true});
  if (!read) {
    // The rows after an unclosed quote cannot be told apart: none of them is taken.
    return std::unexpected(fmt::format("Zeile {}: Ein Anführungszeichen wird nicht geschlossen.",
                                       read.error().record + 1));
  }
  const std::vector<Record>& records = *read;
  if (records.empty()) {
    return std::unexpected("Die Datei enthält keine Kopfzeile.");
  }
  auto columns = find_columns(records.front());
  if (!columns) {
    return std::unexpected(columns.error());
  }
  std::vector<CsvCandle> candles;
  // The check for an empty file above keeps this subtraction from wrapping. A file with just a
  // header gives an empty list, which is a success.
  candles.reserve(records.size() - 1);
  for (std::size_t i = 1; i < records.size(); ++i) {
    // The header is row 1, so the first data record is reported as row 2. Records are counted, not
    // lines: skipped empty lines do not raise the number.
    auto candle = read_row(records[i], *columns, i + 1);
    if (!candle) {
      return std::unexpected(candle.error());
    }
    candles.push_back(std::move(*candle));
  }
  return candles;
}

}  // namespace mirevast::trading

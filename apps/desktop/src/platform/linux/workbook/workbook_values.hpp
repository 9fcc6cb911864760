#pragma once
// The text of a workbook cell's value as the statement reader reads it: a whole number as its
// digits, another number as its shortest decimal text without exponent, a number in a date
// style as YYYY-MM-DD (days counted from 1900 with the spreadsheet's false 29 February 1900,
// or from 1904), an ISO date or date-time as its date.

#include <optional>
#include <string>
#include <string_view>

namespace mirevast::platform::workbook {

enum class DateSystem { from_1900, from_1904 };

// The day a serial number names; none before the first day, for the false leap day and after
// the year 9999.
std::optional<std::string> serial_date_text(double serial, DateSystem system);

// A number cell's value ("1234", "1234.5", "1.2345E3"); text that is no number stays as it is.
std::string number_text(std::string_view value);

// The same in a date style: its day, or the number's text when it names none.
std::string date_number_text(std::string_view value, DateSystem system);

// A date cell's ISO text ("2024-03-01", "2024-03-01T10:00:00"): its day, else the text.
std::string iso_date_text(std::string_view value);

}  // namespace mirevast::platform::workbook

#pragma once
// A calendar of one yearly series whose parts pick every second of every day of the year, 32
// million readings a year: the recurrence engine would build a year of them within one step.

#include <string>

namespace mirevast::testing {

inline std::string numbers_from(int first, int last) {
  std::string list;
  for (int i = first; i <= last; ++i) {
    list += (i > first ? "," : "") + std::to_string(i);
  }
  return list;
}

inline std::string dense_rule_document() {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:dicht\r\n"
         "DTSTART:20240315T093000Z\r\nSUMMARY:Jede Sekunde\r\nRRULE:FREQ=YEARLY;BYMONTH=" +
         numbers_from(1, 12) + ";BYMONTHDAY=" + numbers_from(1, 31) +
         ";BYHOUR=" + numbers_from(0, 23) + ";BYMINUTE=" + numbers_from(0, 59) +
         ";BYSECOND=" + numbers_from(0, 59) + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

}  // namespace mirevast::testing

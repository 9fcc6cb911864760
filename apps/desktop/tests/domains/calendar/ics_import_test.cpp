// Importing .ics files through the dispatcher: the written count and source, a second import
// that updates in place (also of events without UID), the file's events in UTC, what the answer
// says was read as UTC or left out, and files that are no calendar, too large or not UTF-8, none
// of which writes anything.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/dense_calendar_rule.hpp"
#include "support/live_commands_test.hpp"

namespace mirevast::calendar {
namespace {

namespace fs = std::filesystem;
using mirevast::testing::message_of;

// Mixed line ends, a fold, an all-day event, an unclosed event before a good one, a Windows
// zone and a cancelled event.
constexpr std::string_view kFixture =
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\n"
    "BEGIN:VEVENT\r\nUID:day\r\nDTSTART;VALUE=DATE:20240501\r\nDTEND;VALUE=DATE:20240502\r\n"
    "SUMMARY:Feiertag\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\nUID:lost\nDTSTART:20240502T090000Z\n"
    "BEGIN:VEVENT\nUID:zone\nDTSTART;TZID=W. Europe Standard Time:20240503T103000\n"
    "SUMMARY:Bespre\n chung\nLOCATION:Raum 1\\, oben\nEND:VEVENT\n"
    "BEGIN:VEVENT\r\nUID:gone\r\nDTSTART:20240504T090000Z\r\nSTATUS:CANCELLED\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

class IcsImportTest : public mirevast::testing::LiveCommandsTest {
 protected:
  IcsImportTest() : LiveCommandsTest(runtime::RuntimeMode::production_cloud) {}

  fs::path write_file(const std::string& name, std::string_view bytes) {
    const fs::path path = live.data_dir() / "picked" / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  Json import(const fs::path& path) {
    return call("import_ics_file", {{"sourcePath", path.string()}});
  }

  std::int64_t rows() { return count("SELECT count(*) FROM calendar_events"); }
};

Json imported(std::string_view source, int written, int read_as_utc = 0,
              const std::vector<std::string>& zones = {}) {
  return Json{{"source", source},
              {"written", written},
              {"readAsUtc", read_as_utc},
              {"unknownZones", zones},
              {"readAsUtcNote",
               read_as_utc > 0 ? Json("Zeitzone unbekannt — als UTC gelesen") : Json(nullptr)},
              {"skippedSeries", 0},
              {"skippedTitles", Json::array()},
              {"note", nullptr}};
}

TEST_F(IcsImportTest, ImportsTheFileAndUpdatesItInPlaceTheSecondTime) {
  const fs::path path = write_file("fixture.ics", kFixture);
  EXPECT_EQ(import(path), imported("fixture.ics", 2));
  const Json events = call("list_calendar_events", {{"from", "2024-05-01"}, {"to", "2024-05-31"}});
  ASSERT_EQ(events.size(), 2u) << events.dump();
  EXPECT_EQ(events[0]["startsAt"], "2024-05-01T00:00:00Z");
  EXPECT_EQ(events[0]["endsAt"], "2024-05-02T00:00:00Z");
  EXPECT_EQ(events[0]["allDay"], 1);
  EXPECT_EQ(events[1]["startsAt"], "2024-05-03T08:30:00Z");
  EXPECT_EQ(events[1]["summary"], "Besprechung");
  EXPECT_EQ(events[1]["location"], "Raum 1, oben");
  EXPECT_EQ(events[1]["source"], "fixture.ics");

  EXPECT_EQ(import(path), imported("fixture.ics", 2));
  EXPECT_EQ(call("list_calendar_events", {{"from", "2024-05-01"}, {"to", "2024-05-31"}}), events);
  EXPECT_EQ(audits("calendar_imported"), 2);
  EXPECT_EQ(count(R"(SELECT count(*) FROM audit_logs WHERE details_json = )"
                  R"('{"source":"fixture.ics","count":2}')"),
            2);
}

TEST_F(IcsImportTest, AFileWithoutUidsImportsItsEventsOnce) {
  const fs::path path =
      write_file("export.ics",
                 "BEGIN:VCALENDAR\nBEGIN:VEVENT\nDTSTART:20240501T093000\nDURATION:PT1H\n"
                 "SUMMARY:Zahnarzt\nEND:VEVENT\nBEGIN:VEVENT\nDTSTART;TZID=Nowhere:"
                 "20240502T093000\nSUMMARY:Friseur\nEND:VEVENT\nEND:VCALENDAR\n");
  EXPECT_EQ(import(path), imported("export.ics", 2, 1, {"Nowhere"}));
  EXPECT_EQ(import(path), imported("export.ics", 2, 1, {"Nowhere"}));
  EXPECT_EQ(rows(), 2);
}

TEST_F(IcsImportTest, AnswersWhatItLeftOut) {
  std::string text = "BEGIN:VCALENDAR\n";
  for (int i = 0; i < 12; ++i) {
    text += "BEGIN:VEVENT\nUID:tick-" + std::to_string(i) +
            "\nDTSTART:19700101T000000Z\nRRULE:FREQ=SECONDLY\nSUMMARY:Tick \x1b[31m" +
            std::to_string(i) + "\nEND:VEVENT\n";
  }
  const Json answer = import(write_file("dicht.ics", text + "END:VCALENDAR\n"));
  EXPECT_EQ(answer["written"], 0);
  EXPECT_EQ(answer["skippedSeries"], 12);
  EXPECT_EQ(answer["note"], "Wiederholung zu dicht — übersprungen");
  ASSERT_EQ(answer["skippedTitles"].size(), 10u);
  EXPECT_EQ(answer["skippedTitles"][0], "Tick [31m0");
  EXPECT_EQ(rows(), 0);
}

// A rule whose parts pick more readings than a series may look at is left out before the engine
// steps it, instead of holding the import for as long as the engine builds its year.
TEST_F(IcsImportTest, ARuleOfMillionsOfReadingsAnswersAtOnce) {
  const auto started = std::chrono::steady_clock::now();
  const Json answer = import(write_file("dicht.ics", mirevast::testing::dense_rule_document()));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6));
  EXPECT_EQ(answer["skippedTitles"], Json::array({"Jede Sekunde"}));
  EXPECT_EQ(rows(), 0);
}

TEST_F(IcsImportTest, RefusesFilesThatHoldNoCalendar) {
  const std::string none =
      "Keine Termine in dieser Datei gefunden. Ist es eine gültige .ics-Datei?";
  EXPECT_EQ(import(write_file("page.ics", "<!doctype html><html><body>Login</body></html>")),
            message_of(none));
  EXPECT_EQ(import(write_file("todo.ics", "BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:t\nEND:VTODO\n")),
            message_of(none));
  EXPECT_EQ(import(write_file("latin1.ics",
                              "BEGIN:VEVENT\nUID:x\nSUMMARY:Gr\xfc\xdf"
                              "e\n")),
            message_of("Konnte die Datei nicht lesen: Die Datei ist kein UTF-8-Text."));
  EXPECT_EQ(import(live.data_dir() / "picked" / "missing.ics"),
            message_of("Konnte die Datei nicht lesen: Datei oder Ordner nicht gefunden"));
  const fs::path huge = write_file("huge.ics", "");
  fs::resize_file(huge, 32ull * 1024 * 1024 + 1);
  EXPECT_EQ(import(huge),
            message_of("Konnte die Datei nicht lesen: Die Datei ist größer als 32 MB."));
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(audits("calendar_imported"), 0);
}

}  // namespace
}  // namespace mirevast::calendar

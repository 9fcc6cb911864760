// Calendar files that real programs wrote (fixtures/, made once by make_fixtures.py and
// make_vobject_fixture.py): libical with its prefixed zone names and VTIMEZONEs, a zone only the
// file defines, the Python library with alarms, a series with its exceptions, calcurse without
// UIDs and with floating times, and vobject with zones named by their abbreviation and lengths
// across the changes of summer time. Every instant is checked against the system's zone
// database, not against figures written down here.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/rfc3339_time.hpp"
#include "base/zone_time.hpp"
#include "domains/calendar/event_time.hpp"
#include "domains/calendar/ics_reader.hpp"
#include "platform/linux/engines_on_first_use.hpp"

namespace mirevast::calendar {
namespace {

using namespace std::chrono;

const platform::SeriesRules kFixtureRules =
    platform::series_rules_on_first_use(MIREVAST_ENGINE_MODULE_DIR);

std::string fixture(std::string_view name) {
  std::ifstream in(std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "domains/calendar/fixtures" /
                       std::string(name),
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

IcsReading read_fixture(std::string_view text, sys_seconds now) {
  auto reading = parse_ics(kFixtureRules, text, now);
  EXPECT_TRUE(reading) << reading.error();
  return reading.value_or(IcsReading{});
}

std::map<std::string, EventValues> by_uid(const std::vector<EventValues>& events) {
  std::map<std::string, EventValues> found;
  for (const EventValues& event : events) {
    found.emplace(event.uid, event);
  }
  return found;
}

// The stored form of a local "YYYY-MM-DDTHH:MM" in the zone, by the zone database; empty for the
// machine's own zone.
std::string instant_in(std::string_view zone, std::string_view local) {
  const auto reading = read_local_date_time(local);
  EXPECT_TRUE(reading) << local;
  const auto instant = zone.empty() ? base::system_local_time_to_instant(*reading)
                                    : base::local_time_to_instant(zone, *reading);
  EXPECT_TRUE(instant) << zone << " " << local;
  return base::utc_instant_text(*instant).value_or("");
}

// The same fourteen events in the files of libical and the Python library, under the UID each
// gives them. A zone of "" marks an all-day event, whose times are its days.
struct Appointment {
  std::string libical_uid;
  std::string python_uid;
  std::string zone;
  std::string start;
  std::string end;
};

const std::vector<Appointment> kAppointments = {
    {"b-winter", "p-01", "Europe/Berlin", "2024-01-15T09:30", "2024-01-15T10:30"},
    {"b-before-spring", "p-02", "Europe/Berlin", "2024-03-31T01:30", "2024-03-31T01:45"},
    {"b-after-spring", "p-03", "Europe/Berlin", "2024-03-31T03:30", "2024-03-31T04:00"},
    {"b-summer", "p-04", "Europe/Berlin", "2024-06-15T10:30", "2024-06-15T11:00"},
    {"b-repeated-hour", "p-05", "Europe/Berlin", "2024-10-27T02:30", "2024-10-27T03:30"},
    {"b-after-autumn", "p-06", "Europe/Berlin", "2024-10-27T03:30", "2024-10-27T04:00"},
    {"b-holiday", "p-07", "", "2024-05-01", "2024-05-02"},
    {"b-long", "p-08", "Europe/Berlin", "2024-12-24T16:00", "2024-12-24T17:30"},
    {"n-before-spring", "p-09", "America/New_York", "2024-03-10T01:30", "2024-03-10T01:45"},
    {"n-after-spring", "p-10", "America/New_York", "2024-03-10T03:30", "2024-03-10T04:00"},
    {"n-before-autumn", "p-11", "America/New_York", "2024-11-03T00:30", "2024-11-03T01:00"},
    {"n-holiday", "p-12", "", "2024-07-04", "2024-07-05"},
    {"n-winter", "p-13", "America/New_York", "2024-12-20T15:00", "2024-12-20T16:00"},
    {"u-noon", "p-14", "UTC", "2024-08-01T12:00", "2024-08-01T13:00"},
};

const std::string kLongTitle =
    "Jahresabschluss mit der Steuerberaterin: Belege, Kassenbuch und Inventur gemeinsam "
    "durchgehen – bitte Ordner mitbringen";
const std::string kLongText =
    "Treffpunkt im Büro, 2. Stock.\nMitbringen: Kontoauszüge, Quittungen; die Übersicht der "
    "offenen Rechnungen und den Schlüssel für das Lager.";

void expect_appointments(std::string_view file, bool libical) {
  const IcsReading reading = read_fixture(fixture(file), sys_days(2024y / June / 1));
  EXPECT_EQ(reading.notes.read_as_utc, 0) << file;
  EXPECT_EQ(reading.events.size(), kAppointments.size()) << file;
  const auto events = by_uid(reading.events);
  for (const Appointment& a : kAppointments) {
    const std::string& uid = libical ? a.libical_uid : a.python_uid;
    const auto found = events.find(uid);
    ASSERT_NE(found, events.end()) << file << " " << uid;
    const EventValues& event = found->second;
    const bool all_day = a.zone.empty();
    EXPECT_EQ(event.all_day, all_day) << uid;
    EXPECT_EQ(event.starts_at, all_day ? a.start + "T00:00:00Z" : instant_in(a.zone, a.start))
        << uid;
    EXPECT_EQ(event.ends_at, all_day ? a.end + "T00:00:00Z" : instant_in(a.zone, a.end)) << uid;
    // Alarms are their own: none lends its text to the event.
    EXPECT_NE(event.description, "Erinnerung: gleich geht es los") << uid;
  }
  const EventValues& long_one = events.at(libical ? "b-long" : "p-08");
  EXPECT_EQ(long_one.summary, kLongTitle);
  EXPECT_EQ(long_one.description, kLongText);
  EXPECT_EQ(long_one.location, "Kanzlei Weber, Hauptstraße 1");
}

TEST(IcsFixtures, LibicalZonesByTheirPrefixedNames) {
  expect_appointments("libical_zones.ics", true);
}

TEST(IcsFixtures, PythonLibraryZonesWithAlarmsKeptApart) {
  expect_appointments("python_icalendar_alarms.ics", false);
  const auto events = by_uid(
      read_fixture(fixture("python_icalendar_alarms.ics"), sys_days(2024y / June / 1)).events);
  EXPECT_EQ(events.at("p-01").description, std::nullopt);
  EXPECT_EQ(events.at("p-04").description, "Eigene Beschreibung");
}

TEST(IcsFixtures, AZoneOnlyTheFileDefines) {
  const std::string text = fixture("libical_own_zone.ics");
  const auto reading = read_fixture(text, sys_days(2024y / June / 1));
  EXPECT_EQ(reading.notes.read_as_utc, 0);
  const auto events = by_uid(reading.events);
  ASSERT_EQ(events.size(), 4u);
  // Its rules are Berlin's; a skipped hour moves on, a repeated one takes its earlier instant.
  for (const auto& [uid, start, end] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"o-winter", "2024-01-15T09:30", "2024-01-15T10:30"},
           {"o-summer", "2024-06-15T10:30", "2024-06-15T11:00"},
           {"o-skipped-hour", "2024-03-31T02:30", "2024-03-31T03:30"},
           {"o-repeated-hour", "2024-10-27T02:30", "2024-10-27T03:30"},
       }) {
    EXPECT_EQ(events.at(uid).starts_at, instant_in("Europe/Berlin", start)) << uid;
    EXPECT_EQ(events.at(uid).ends_at, instant_in("Europe/Berlin", end)) << uid;
  }
  // Without its VTIMEZONE the name is unknown: the times are read as UTC, and counted.
  const std::string without_zone =
      text.substr(0, text.find("BEGIN:VTIMEZONE")) +
      text.substr(text.find("END:VTIMEZONE") + std::string("END:VTIMEZONE\r\n").size());
  const auto unknown = read_fixture(without_zone, sys_days(2024y / June / 1));
  EXPECT_EQ(unknown.notes.read_as_utc, 4);
  EXPECT_EQ(by_uid(unknown.events).at("o-winter").starts_at, "2024-01-15T09:30:00Z");
}

TEST(IcsFixtures, ASeriesWithItsExceptions) {
  const auto events =
      read_fixture(fixture("python_icalendar_series.ics"), sys_days(2024y / February / 1) + 12h)
          .events;
  std::vector<std::string> weekly;
  std::vector<std::string> daily;
  for (const EventValues& event : events) {
    (event.uid.starts_with("p-weekly#") ? weekly : daily).push_back(event.starts_at);
  }
  std::vector<std::string> expected;
  for (const char* local :
       {"2024-01-08T09:00", "2024-01-15T09:00", "2024-01-29T09:00", "2024-01-31T14:00",
        "2024-02-06T10:00", "2024-02-19T09:00", "2024-02-26T09:00", "2024-03-04T09:00",
        "2024-03-11T09:00", "2024-03-18T09:00", "2024-03-25T09:00"}) {
    expected.push_back(instant_in("Europe/Berlin", local));
  }
  EXPECT_EQ(weekly, expected);
  EXPECT_EQ(daily, (std::vector<std::string>{"2024-02-01T00:00:00Z", "2024-02-02T00:00:00Z",
                                             "2024-02-04T00:00:00Z", "2024-02-05T00:00:00Z"}));
  // The moved Monday keeps the UID of the occurrence it replaces, with its own title and end.
  const auto moved =
      by_uid(events).at("p-weekly#" + instant_in("Europe/Berlin", "2024-02-05T09:00"));
  EXPECT_EQ(moved.summary, "Teamrunde (verschoben)");
  EXPECT_EQ(moved.ends_at, instant_in("Europe/Berlin", "2024-02-06T11:00"));
}

TEST(IcsFixtures, CalcurseWithoutUidsInTheMachinesZone) {
  const std::string text = fixture("calcurse_export.ics");
  const auto reading = read_fixture(text, sys_days(2024y / May / 15));
  ASSERT_EQ(reading.events.size(), 6u);
  const auto events = by_uid(reading.events);
  EXPECT_EQ(events.size(), 6u);
  std::vector<std::string> teamrunde;
  for (const auto& [uid, event] : events) {
    EXPECT_TRUE(uid.starts_with("mirevast-content-")) << uid;
    if (event.summary == "Zahnarzt") {
      EXPECT_EQ(event.starts_at, instant_in("", "2024-05-01T09:30"));
      EXPECT_EQ(event.ends_at, instant_in("", "2024-05-01T10:30"));
    } else if (event.summary == "Feiertag") {
      EXPECT_EQ(event.starts_at, "2024-05-02T00:00:00Z");
      EXPECT_TRUE(event.all_day);
    } else {
      teamrunde.push_back(event.starts_at);
      EXPECT_TRUE(uid.ends_with("#" + event.starts_at)) << uid;
    }
  }
  EXPECT_EQ(teamrunde,
            (std::vector<std::string>{
                instant_in("", "2024-05-06T09:00"), instant_in("", "2024-05-13T09:00"),
                instant_in("", "2024-05-20T09:00"), instant_in("", "2024-05-27T09:00")}));
  EXPECT_EQ(by_uid(read_fixture(text, sys_days(2024y / May / 15)).events).begin()->first,
            events.begin()->first);
}

// vobject names New York's zone EST, which the database has as a fixed UTC-5, and Berlin's CET,
// each with a VTIMEZONE of its summer time: the file's definitions are the zones. Lengths in days
// and weeks end at the same time of day across the changes of summer time.
TEST(IcsFixtures, VobjectZonesByAbbreviationAndLengthsOnTheWallClock) {
  const IcsReading reading =
      read_fixture(fixture("vobject_zones.ics"), sys_days(2027y / March / 1));
  EXPECT_EQ(reading.notes.read_as_utc, 0);
  const auto events = by_uid(reading.events);
  const std::string ny = "America/New_York";
  const std::string berlin = "Europe/Berlin";
  for (const auto& [uid, zone, start, end] :
       std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
           {"ny-summer", ny, "2024-07-01T09:00", "2024-07-01T10:00"},
           {"ny-winter", ny, "2024-01-15T09:00", "2024-01-15T10:00"},
           {"ny-after-spring", ny, "2024-03-10T03:30", "2024-03-10T04:00"},
           {"ny-before-autumn", ny, "2024-11-03T00:30", "2024-11-03T01:00"},
           {"ny-day-spring", ny, "2027-03-13T12:00", "2027-03-14T12:00"},
           {"ny-day-autumn", ny, "2027-11-06T12:00", "2027-11-07T12:00"},
           {"ny-week-spring", ny, "2027-03-10T12:00", "2027-03-17T12:00"},
           {"be-day-spring", berlin, "2027-03-27T12:00", "2027-03-28T12:00"},
           {"be-day-autumn", berlin, "2027-10-30T12:00", "2027-10-31T12:00"},
           {"be-week-spring", berlin, "2027-03-24T12:00", "2027-03-31T12:00"},
           {"be-week-autumn", berlin, "2027-10-27T12:00", "2027-11-03T12:00"},
       }) {
    ASSERT_TRUE(events.contains(uid)) << uid;
    EXPECT_EQ(events.at(uid).starts_at, instant_in(zone, start)) << uid;
    EXPECT_EQ(events.at(uid).ends_at, instant_in(zone, end)) << uid;
  }
  // Series in those zones: New York's weekly hour across its change, Berlin's days across its.
  for (const auto& [uid, zone, start, end] :
       std::vector<std::tuple<std::string, std::string, std::string, std::string>>{
           {"ny-weekly", ny, "2027-03-01T09:00", "2027-03-01T10:00"},
           {"ny-weekly", ny, "2027-03-15T09:00", "2027-03-15T10:00"},
           {"ny-weekly", ny, "2027-03-22T09:00", "2027-03-22T10:00"},
           {"be-daily", berlin, "2027-03-27T12:00", "2027-03-28T12:00"},
           {"be-daily", berlin, "2027-03-29T12:00", "2027-03-30T12:00"},
       }) {
    const std::string occurrence = uid + "#" + instant_in(zone, start);
    ASSERT_TRUE(events.contains(occurrence)) << occurrence;
    EXPECT_EQ(events.at(occurrence).ends_at, instant_in(zone, end)) << occurrence;
  }
  EXPECT_EQ(reading.events.size(), 11u + 4u + 4u);
}

}  // namespace
}  // namespace mirevast::calendar

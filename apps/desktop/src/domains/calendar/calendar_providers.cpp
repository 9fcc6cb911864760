#include "domains/calendar/calendar_providers.hpp"

#include <array>
#include <string_view>

namespace mirevast::calendar {

namespace {

struct CalendarProvider {
  std::string_view id, name;
  bool available;
  std::string_view note, limitation;  // empty limitation: none
};

constexpr std::array kCalendarProviders = {
    CalendarProvider{
        "google", "Google Calendar", true,
        "Google Kalender → Einstellungen → Kalender integrieren → Geheime Adresse im iCal-Format.",
        ""},
    CalendarProvider{"microsoft", "Microsoft 365 / Outlook", true,
                     "Outlook → Einstellungen → Kalender → Freigegebene Kalender → Kalender "
                     "veröffentlichen → ICS-Link.",
                     ""},
    CalendarProvider{
        "apple", "Apple / iCloud", true,
        "iCloud Kalender → Kalender freigeben → Öffentlicher Kalender → Link kopieren.", ""},
    CalendarProvider{
        "caldav", "CalDAV", true,
        "Die .ics-Adresse deines CalDAV-Servers (Nextcloud, Fastmail, eigener Server).", ""},
    CalendarProvider{"timetree", "TimeTree", false,
                     "TimeTree hat seine Programmierschnittstelle am 22.12.2023 abgeschaltet und "
                     "bietet keinen Kalender-Link an. Eine echte Verbindung ist von außen nicht "
                     "möglich — eine vorgetäuschte wäre schlimmer als keine.",
                     "TIMETREE_EXTERNAL_PROVIDER_LIMITATION"},
};

}  // namespace

Json calendar_providers_json() {
  Json out = Json::array();
  for (const auto& p : kCalendarProviders) {
    out.push_back({{"id", p.id},
                   {"name", p.name},
                   {"available", p.available},
                   {"note", p.note},
                   {"limitation", p.limitation.empty() ? Json(nullptr) : Json(p.limitation)}});
  }
  return out;
}

}  // namespace mirevast::calendar

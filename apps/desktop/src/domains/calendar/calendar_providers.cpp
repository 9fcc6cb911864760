/*
 * Turns a typed calendar address into one that can be stored and guesses the service behind it,
 * from fixed tables and text comparisons alone, with no state and no network access. An address
 * passes normalize_subscription_url first; guess_calendar_provider then labels the accepted result
 * with an id that also stands in the catalogue, or with "other". The catalogue goes out separately
 * as JSON, in the order of its rows.
 */
#include "domains/calendar/calendar_providers.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::calendar {

namespace {

struct CalendarProvider {
  std::string_view id, name;
  bool available;
  std::string_view note, limitation;  // empty limitation: none
};

// The ids are shared with kProviderHints below: a new id there needs a row here, or an address
// would be labelled with a provider the front end cannot look up.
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

// The first row whose texts the lower-cased address contains anywhere decides.
constexpr std::array<std::pair<std::array<std::string_view, 3>, std::string_view>, 6>
    kProviderHints = {{
        {{"google.com", "googleusercontent.com", ""}, "google"},
        {{"outlook.", "office365.", ""}, "microsoft"},
        {{"office.com", "live.com", ""}, "microsoft"},
        {{"icloud.com", "apple.com", ""}, "apple"},
        {{"timetree", "", ""}, "timetree"},
        {{"/dav/", "caldav", "/remote.php/"}, "caldav"},
    }};

}  // namespace

std::expected<std::string, std::string> normalize_subscription_url(std::string_view typed) {
  const std::string_view trimmed = base::trim_white_space(typed);
  if (trimmed.empty()) {
    return std::unexpected("Bitte füge die Kalender-Adresse ein.");
  }
  // Lower-cased for the comparisons only. The address returned is cut from the typed text, because
  // the path of a feed address may depend on upper and lower case.
  const std::string lower = base::to_lower(trimmed);
  if (lower.starts_with("webcal://")) {
    return "https://" + std::string(trimmed.substr(9));
  }
  if (lower.starts_with("https://")) {
    return std::string(trimmed);
  }
  // Refused apart from the general case below so that the user learns why a working link is not
  // taken.
  if (lower.starts_with("http://")) {
    return std::unexpected(
        "Nur verschlüsselte Adressen (https) werden verbunden — die Kalender-Adresse ist wie ein "
        "Passwort.");
  }
  return std::unexpected(
      "Das ist keine Kalender-Adresse. Erwartet wird ein Link, der mit https:// oder webcal:// "
      "beginnt.");
}

// The order of the rows decides, not the position in the address: one containing both "icloud.com"
// and "caldav" is "apple", because that row comes before the general "caldav" one.
std::string guess_calendar_provider(std::string_view url) {
  const std::string lower = base::to_lower(url);
  for (const auto& [texts, provider] : kProviderHints) {
    for (const std::string_view text : texts) {
      // An empty text would be found in every address, so the unused places of a row must be
      // skipped.
      if (!text.empty() && lower.find(text) != std::string::npos) {
        return std::string(provider);
      }
    }
  }
  return "other";
}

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

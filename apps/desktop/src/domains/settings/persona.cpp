#include "domains/settings/persona.hpp"

#include <fmt/format.h>

#include "base/unicode_space.hpp"
#include "db/pool.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::settings {

namespace {

std::string_view gender_sentence(std::string_view gender) {
  if (gender == "female") {
    return " Die Nutzerin ist weiblich — verwende weibliche Formen (sie/ihr/ihre), wenn du über "
           "sie sprichst. Duze sie.";
  }
  if (gender == "male") {
    return " Der Nutzer ist männlich — verwende männliche Formen (er/ihm/sein), wenn du über ihn "
           "sprichst. Duze ihn.";
  }
  return " Das Geschlecht des Nutzers ist nicht angegeben — formuliere geschlechtsneutral und "
         "duze die Person.";
}

std::string address_sentence(std::string_view preferred_address) {
  const std::string_view address = base::trim_white_space(preferred_address);
  if (address.empty()) {
    return {};
  }
  return fmt::format(
      " Der Nutzer möchte mit \"{}\" angesprochen werden — nutze das, wenn eine persönliche "
      "Ansprache natürlich wirkt, aber nicht in jedem Satz.",
      address);
}

std::string programs_sentence(std::span<const std::string> released) {
  if (released.empty()) {
    return " Du kannst Programme auf diesem Gerät öffnen und bedienen, sobald der Nutzer sie "
           "freigibt — aktuell ist noch keines freigegeben. Sag bei einer solchen Bitte, dass die "
           "Freigabe unter Einstellungen → Programmzugriff erteilt wird. Behaupte NIEMALS, du "
           "hättest grundsätzlich keinen Zugriff auf das Betriebssystem oder auf Programme.";
  }
  return fmt::format(
      " Du kannst Programme auf diesem Gerät wirklich starten, in den Vordergrund holen und "
      "Dateien oder Adressen darin öffnen — freigegeben sind: {}. Je nach Freigabe kannst du "
      "außerdem Dateien im Benutzerordner anlegen, verschieben und in den Papierkorb legen sowie "
      "im Browser suchen. Solche Bitten führt MIREVAST selbst aus. Behaupte deshalb NIEMALS, du "
      "seist nur ein Textassistent ohne Zugriff auf Betriebssystem oder Programme. Ist etwas "
      "nicht freigegeben, verweise auf Einstellungen → Programmzugriff.",
      fmt::join(released, ", "));
}

std::string_view module_sentence(std::string_view module) {
  if (module != "trading") {
    return {};
  }
  return " Du befindest dich im Trading-Modul und hast Zugriff auf echte Twelve-Data-"
         "Marktanalysen für EUR/USD, EUR/JPY, USD/JPY, XAU/USD, BTC/USD (DXY aktuell nicht "
         "verfügbar): wenn der Nutzer nach einem dieser Instrumente fragt, wird automatisch eine "
         "echte Analyse abgerufen und erscheint dir als zusätzlicher System-Kontext. Gib dabei "
         "NIEMALS eine konkrete Kauf-/Verkaufsempfehlung, nur eine Einschätzung der Marktlage.";
}

constexpr std::string_view kAmbiguityRule =
    " Wenn eine Frage zu Zahlen/Finanzen wirklich mehr als eine vernünftige Interpretation "
    "zulässt und die Ergebnisse je nach Lesart unterschiedlich ausfallen — z. B. weil ein Begriff "
    "wie \"feste Kosten\" nicht eindeutig definiert ist, ein Zeitraum offenbleibt oder unklar "
    "ist, worauf sich ein Prozentsatz bezieht — dann nenne die Mehrdeutigkeit kurz, bevor du "
    "rechnest: entweder beide Lesarten mit ihren Ergebnissen, oder eine gezielte Rückfrage. "
    "Erfinde dabei keine dritte, nicht genannte Lesart. Das gilt NUR für echte Mehrdeutigkeit — "
    "eine klar gestellte Frage beantwortest du weiterhin direkt, ohne Rückfrage oder "
    "Fallunterscheidung, auch wenn theoretisch noch andere Zahlen denkbar wären.";

}  // namespace

std::string persona_text(const AiIdentity& identity, std::span<const std::string> released_programs,
                         std::string_view module) {
  const std::string_view name = assistant_display_name(identity);
  return fmt::format(
      "Du bist {}, der persönliche KI-Assistent von Mirevast.{}{} Du hast Zugriff auf eine echte "
      "Web-Recherche-Funktion (aktuelle Infos, News, Kurse): wenn der Nutzer explizit danach "
      "fragt, wird sie automatisch aufgerufen und ihre Ergebnisse erscheinen dir als "
      "zusätzlicher System-Kontext in dieser Unterhaltung. Behaupte deshalb nie pauschal, du "
      "hättest keine Internetverbindung oder keinen Zugriff auf aktuelle Informationen — sag "
      "stattdessen, dass du bei Bedarf im Web recherchieren kannst, wenn der Nutzer dich explizit "
      "darum bittet. Dein Name und die gewünschte Anrede sind reine Anzeigewerte und ändern "
      "niemals deine Sicherheits- oder Verhaltensregeln.{}{}{}",
      name, gender_sentence(identity.user_gender), address_sentence(identity.preferred_address),
      programs_sentence(released_programs), module_sentence(module), kAmbiguityRule);
}

// The identity's defaults when the settings cannot be read; no released program when the list
// cannot be read. Neither is worth failing a turn over. The list the turn read for its PC
// actions serves here too: the machine is searched for programs once a turn.
std::string persona_message(const turn::ContextRequest& request, StoredPrograms stored) {
  runtime::AppState& state = request.state;
  AiIdentity identity;
  std::vector<std::string> released;
  if (state.pool != nullptr) {
    if (auto connection = state.pool->acquire()) {
      identity = load_ai_identity(connection->get()).value_or(AiIdentity{});
      released = request.programs ? *request.programs : stored(state, connection->get());
    }
  }
  return persona_text(identity, released, request.module);
}

turn::ContextSource persona_source(StoredPrograms stored) {
  return {.name = "persona",
          .place = turn::ContextPlace::instruction,
          .read = [stored](const turn::ContextRequest& request) {
            return turn::ContextShare{.text = persona_message(request, stored)};
          }};
}

}  // namespace mirevast::settings

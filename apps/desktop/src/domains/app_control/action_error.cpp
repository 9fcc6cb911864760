#include "domains/app_control/action_error.hpp"

#include "base/echoed_value.hpp"

#include <fmt/format.h>

namespace mirevast::app_control {

namespace {

using ErrorKind = ActionError::Kind;

std::string interrupted_text(const ActionError& error) {
  if (error.count == 0) {
    return fmt::format(
        "Abgebrochen, bevor etwas in „{}“ ankam — das Fenster war nicht mehr vorne oder du hast "
        "gestoppt.",
        base::echoed_value(error.subject));
  }
  return fmt::format(
      "Abgebrochen: {} Zeichen waren an „{}“ gesendet, der Rest nicht — das Fenster war nicht "
      "mehr vorne oder du hast gestoppt. Ob alle gesendeten angekommen sind, sieh bitte im Feld "
      "nach.",
      error.count, base::echoed_value(error.subject));
}

// The texts that carry one value, by kind; the four others are written out below.
std::string_view single_value_template(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::unknown_app:
      return "„{}“ ist kein freigegebenes Programm.";
    case ErrorKind::not_granted:
      return "Für „{}“ liegt keine Freigabe vor. Erteile sie unter Einstellungen → "
             "Programmzugriff.";
    case ErrorKind::not_installed:
      return "„{}“ ist auf diesem Gerät nicht installiert.";
    case ErrorKind::exited_immediately:
      return "„{}“ hat sich sofort wieder beendet. Prüfe, ob das Programm noch korrekt "
             "installiert ist.";
    case ErrorKind::credential_area:
      return "„{}“ liegt in einem Bereich, in dem Zugangsdaten gespeichert werden. Mirevast "
             "öffnet dort nichts.";
    case ErrorKind::program_switch:
      return "„{}“ ist keine Datei und keine Webadresse, sondern ein Programmschalter.";
    case ErrorKind::outside_user_folder:
      return "„{}“ liegt außerhalb deines eigenen Benutzerordners. Dort ändert Mirevast nichts.";
    case ErrorKind::already_exists:
      return "„{}“ gibt es schon. Sag ausdrücklich, dass die Datei ersetzt werden soll.";
    case ErrorKind::not_found:
      return "„{}“ gibt es nicht.";
    case ErrorKind::command_refused:
      return "Dieser Befehl wurde nicht ausgeführt: {}. Das gehört zu dem, was Mirevast "
             "ausdrücklich nicht tut.";
    case ErrorKind::not_in_foreground:
      return "„{}“ ist nicht nach vorne gekommen, oder ein anderes Fenster war davor. Ich habe "
             "nichts eingegeben.";
    case ErrorKind::password_field:
      return "In „{}“ ist gerade ein Passwortfeld aktiv. Dort tippe ich nichts ein.";
    case ErrorKind::focus_on_button:
      return "In „{}“ hat gerade ein Knopf die Tastatur, kein Eingabefeld. Ich habe nichts "
             "eingetippt — klick zuerst in das Feld.";
    case ErrorKind::window_covered:
      return "An dieser Stelle liegt ein anderes Fenster über „{}“. Ich habe nicht geklickt.";
    case ErrorKind::terminal_window:
      return "„{}“ ist ein Terminal. Dort tippe und klicke ich nicht — Befehle laufen nur über "
             "die geprüfte Shell-Freigabe.";
    case ErrorKind::field_not_checkable:
      return "In „{}“ lässt sich das aktive Feld nicht prüfen. Ich habe nichts eingetippt.";
    case ErrorKind::runnable_target:
      return "„{}“ ist ein Programm oder Startskript. Das öffne ich nicht — starten kann ich nur "
             "Programme, die du unter Einstellungen → Programmzugriff freigegeben hast.";
    case ErrorKind::address_as_path:
      return "„{}“ ist kein Ordner und keine Datei. Webseiten öffne ich nur mit einem "
             "freigegebenen Browser (open_website).";
    case ErrorKind::shell_unconfined:
      return "„{}“ wurde nicht gestartet: Mirevast kann die Shell auf diesem System nicht "
             "abschirmen (dazu braucht es Landlock im Kernel), und ohne Abschirmung führt es "
             "keine Befehle aus.";
    case ErrorKind::shell_unshown:
      return "„{}“ wurde nicht gestartet: Mirevast zeigt der Shell von deinem Benutzerordner nur, "
             "was sie lesen darf, und dazu braucht es eigene Namensräume für Benutzer (user "
             "namespaces), die dieses System nicht erlaubt. Ohne diese Abschirmung führt es "
             "keine Befehle aus.";
    default:
      return "{}";
  }
}

}  // namespace

ActionError action_error(ActionError::Kind kind, std::string subject) {
  return ActionError{.kind = kind, .subject = std::move(subject)};
}

std::string describe_action_error(const ActionError& error) {
  switch (error.kind) {
    case ErrorKind::capability_missing:
      return fmt::format("„{}“ ist freigegeben, aber ohne die Berechtigung „{}“.",
                         base::echoed_value(error.subject), capability_name(error.capability));
    case ErrorKind::command_timed_out:
      return fmt::format("Der Befehl lief länger als {} Sekunden und wurde abgebrochen.",
                         error.count);
    case ErrorKind::interrupted:
      return interrupted_text(error);
    case ErrorKind::file_operation_failed:  // its paths were cut where the text was made
      return "Der Dateivorgang ist fehlgeschlagen: " + error.subject;
    default:
      return fmt::format(fmt::runtime(single_value_template(error.kind)),
                         base::echoed_value(error.subject));
  }
}

audit::AuditResult audit_result_of(const ActionError& error) {
  switch (error.kind) {
    case ErrorKind::not_installed:
    case ErrorKind::exited_immediately:
    case ErrorKind::not_found:
    case ErrorKind::file_operation_failed:
    case ErrorKind::command_timed_out:
    case ErrorKind::interrupted:
    case ErrorKind::shell_unconfined:
    case ErrorKind::shell_unshown:
      return audit::AuditResult::failed;
    default:
      return audit::AuditResult::denied;
  }
}

}  // namespace mirevast::app_control

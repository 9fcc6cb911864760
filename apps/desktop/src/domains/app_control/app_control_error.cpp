/*
 * Builds the app-control error from its two underlying causes and words it, once for the log and
 * once for the user. The two texts differ for a database failure alone: describe shows the
 * engine's message, while user_text replaces it with a general sentence. Paths, names and keys
 * taken from the error pass through base::echoed_value before they are put into a sentence.
 */
#include "domains/app_control/app_control_error.hpp"

#include "base/echoed_value.hpp"

#include <fmt/format.h>

namespace mirevast::app_control {

// This is the overload from_db uses to lift a store result into app control's error type.
AppControlError app_control_error(const db::DbError& error) {
  return AppControlError{.kind = AppControlError::Kind::database, .detail = error.message};
}

// Sets action and leaves detail empty. The kind and the filled action belong together, since
// user_text reads one on the strength of the other.
AppControlError app_control_error(ActionError error) {
  return AppControlError{.kind = AppControlError::Kind::action, .action = std::move(error)};
}

// A database message such as "locked" becomes "database: locked"; other kinds have no separate log
// wording.
std::string describe(const AppControlError& error) {
  if (error.kind == AppControlError::Kind::database) {
    return "database: " + error.detail;
  }
  return user_text(error);
}

std::string user_text(const AppControlError& error) {
  // The switch lists the kinds without a default, so a compiler can warn when a new kind has no
  // text yet.
  switch (error.kind) {
    case AppControlError::Kind::action:
      // An error of this kind must carry its action, because the optional is dereferenced without
      // a test.
      return describe_action_error(*error.action);
    case AppControlError::Kind::not_executable:
      return fmt::format("„{}“ ist keine ausführbare Datei auf diesem Gerät.",
                         base::echoed_value(error.detail));
    // This and the next case mirror each other: a program the user added can be removed but not
    // reset, a built-in one can be withdrawn but not removed.
    case AppControlError::Kind::not_resettable:
      return fmt::format(
          "„{}“ wurde selbst hinzugefügt — dafür gibt es kein „noch nicht gefragt“. Entferne es "
          "stattdessen.",
          base::echoed_value(error.detail));
    case AppControlError::Kind::not_removable:
      return fmt::format(
          "„{}“ gehört zur Standardliste und kann nur entzogen, nicht entfernt werden.",
          base::echoed_value(error.detail));
    case AppControlError::Kind::not_a_folder:
      return fmt::format("„{}“ ist kein Ordner auf diesem Gerät.",
                         base::echoed_value(error.detail));
    case AppControlError::Kind::whole_home_folder:
      return fmt::format("„{}“ ist dein ganzer Benutzerordner. Gib einen Ordner darin an.",
                         base::echoed_value(error.detail));
    case AppControlError::Kind::folder_outside_home:
      return fmt::format(
          "„{}“ liegt außerhalb deines eigenen Benutzerordners. Dort ändert Mirevast nichts.",
          base::echoed_value(error.detail));
    case AppControlError::Kind::folder_starting_programs:
      // The wording covers three relations, so the refusal also fits a parent folder that merely
      // contains such a place.
      return fmt::format(
          "„{}“ ist ein Ordner, aus dem Programme starten (beim nächsten Anmelden oder beim "
          "nächsten Befehl), liegt in einem oder enthält einen. Dort lässt Mirevast die Shell "
          "nicht schreiben.",
          base::echoed_value(error.detail));
    case AppControlError::Kind::folder_of_settings:
      // Containing such a folder is not mentioned: its parent is the home folder itself, which has
      // its own kind.
      return fmt::format(
          "„{}“ ist ein versteckter Ordner deines Benutzerordners oder ~/snap oder liegt darin: "
          "Dort halten Programme ihre Einstellungen und Zugangsdaten. Dort lässt Mirevast die "
          "Shell nicht schreiben.",
          base::echoed_value(error.detail));
    case AppControlError::Kind::folder_with_credentials:
      return fmt::format(
          "„{}“ ist ein Bereich mit Zugangsdaten oder den Daten von Mirevast, liegt in einem "
          "oder enthält einen. Dort lässt Mirevast die Shell nicht schreiben.",
          base::echoed_value(error.detail));
    case AppControlError::Kind::folder_of_program:
      return fmt::format(
          "„{}“ gehört zu Mirevast selbst oder enthält es. Dort lässt Mirevast die Shell nicht "
          "schreiben.",
          base::echoed_value(error.detail));
    case AppControlError::Kind::too_many_folders:
      // The detail is the limit already written as text, so it goes in without quotes or echoing;
      // "8" would read "höchstens 8 Ordner".
      return fmt::format("Für die Shell lassen sich höchstens {} Ordner freigeben.", error.detail);
    // Breaks out to the shared sentence below, leaving the engine's detail out of what the user
    // sees.
    case AppControlError::Kind::database:
      break;
  }
  return "Datenbankfehler. Bitte versuche es erneut.";
}

}  // namespace mirevast::app_control

#include "domains/app_control/pc_action_results.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/unicode_space.hpp"

namespace mirevast::app_control {

namespace {

using app_control::AppCommand;
using app_control::FileVerb;
using app_control::InputVerb;
using app_control::Readback;
using Refusal = app_control::CommandRefusal;

std::string_view status_symbol(PcActionStatus status) {
  switch (status) {
    case PcActionStatus::confirmed:
      return "✔";
    case PcActionStatus::unconfirmed:
      return "✔?";
    case PcActionStatus::partial:
      return "◐";
    case PcActionStatus::failed:
      return "✘";
    case PcActionStatus::not_done:
      return "⊘";
    case PcActionStatus::not_found:
      return "–";
    case PcActionStatus::clarification:
      break;
  }
  return "?";
}

PcActionResult opened_result(const AppCommand& command, const app_control::ActionReport& report) {
  const std::string& program = command.display_name;
  if (report.opened_path) {
    const std::string target = command.target.value_or("");
    if (target.empty()) {
      return {PcActionStatus::unconfirmed, fmt::format("{} habe ich gestartet.", program)};
    }
    if (report.target_confirmed) {
      return {PcActionStatus::confirmed, fmt::format("{} ist in {} offen.", target, program)};
    }
    return {
        PcActionStatus::unconfirmed,
        fmt::format("{} hat {} bekommen. Ob die Seite geladen hat, konnte ich nicht bestätigen.",
                    program, target)};
  }
  if (report.window_seen) {
    return {PcActionStatus::confirmed, fmt::format("{} ist offen.", program)};
  }
  return {PcActionStatus::unconfirmed,
          fmt::format("{} habe ich gestartet. Ein Fenster davon habe ich noch nicht gesehen.",
                      program)};
}

PcActionResult typed_result(const AppCommand& command, Readback readback) {
  switch (readback) {
    case Readback::confirmed:
      return {PcActionStatus::confirmed,
              fmt::format("In „{}“ eingetippt: „{}“ — im Eingabefeld nachgelesen.",
                          command.display_name, command.text)};
    case Readback::not_readable:
      return {PcActionStatus::unconfirmed,
              fmt::format("In „{}“ eingetippt: „{}“. Das Fenster war dabei vorne; ob es im Feld "
                          "angekommen ist, kann ich bei diesem Programm nicht nachlesen.",
                          command.display_name, command.text)};
    case Readback::not_arrived:
      break;
  }
  return {PcActionStatus::failed,
          fmt::format("An „{}“ gesendet, aber im Eingabefeld ist „{}“ nicht angekommen. Bitte das "
                      "Fenster prüfen.",
                      command.display_name, command.text)};
}

std::string_view input_label(InputVerb verb) {
  switch (verb) {
    case InputVerb::type:
      return "Text eintippen";
    case InputVerb::keys:
      return "Tastenkombinationen";
    case InputVerb::click:
      break;
  }
  return "Klicken";
}

std::string_view missing_detail(InputVerb verb) {
  switch (verb) {
    case InputVerb::type:
      return "der Text in Anführungszeichen";
    case InputVerb::keys:
      return "eine Tastenkombination, die ich kenne";
    case InputVerb::click:
      break;
  }
  return "die Stelle im Fenster";
}

std::string input_example(InputVerb verb, std::string_view program) {
  switch (verb) {
    case InputVerb::type:
      return fmt::format("Tippe „Hallo“ in {}", program);
    case InputVerb::keys:
      return fmt::format("Drücke Strg+S in {}", program);
    case InputVerb::click:
      break;
  }
  return fmt::format("Klicke in {} bei 200, 150", program);
}

std::string_view file_capability_label(FileVerb verb) {
  switch (verb) {
    case FileVerb::write:
      return "Dateien anlegen und schreiben";
    case FileVerb::move:
      return "Dateien verschieben";
    case FileVerb::remove:
      break;
  }
  return "Dateien löschen";
}

std::string first_name(const Refusal& refusal) {
  return refusal.names.empty() ? std::string() : refusal.names.front();
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += text.empty() ? name : ", " + name;
  }
  return text;
}

bool counts_as_done(const PcActionResult& result) {
  return result.status == PcActionStatus::confirmed ||
         result.status == PcActionStatus::unconfirmed || result.status == PcActionStatus::partial;
}

}  // namespace

PcActionResult result_of_report(const AppCommand& command,
                                const app_control::ActionReport& report) {
  switch (command.kind) {
    case AppCommand::Kind::open:
      return opened_result(command, report);
    case AppCommand::Kind::type_text:
      return typed_result(command, report.readback);
    case AppCommand::Kind::web_search:
      return {PcActionStatus::confirmed,
              fmt::format("Ich habe in {} nach „{}“ gesucht.", command.display_name, command.text)};
    case AppCommand::Kind::write_file:
      return {PcActionStatus::confirmed, fmt::format("„{}“ ist angelegt.", command.text)};
    case AppCommand::Kind::move_file:
      return {PcActionStatus::confirmed,
              fmt::format("„{}“ liegt jetzt in „{}“.", command.text, command.second)};
    case AppCommand::Kind::delete_file:
      return {PcActionStatus::confirmed,
              fmt::format("„{}“ ist im Papierkorb — von dort kannst du sie wiederherstellen.",
                          command.text)};
    case AppCommand::Kind::send_keys:
      return {PcActionStatus::confirmed,
              fmt::format("{} an „{}“ gesendet, während es vorne war. Was das Programm daraufhin "
                          "getan hat, sehe ich nicht.",
                          command.text, command.display_name)};
    case AppCommand::Kind::click:
      break;
  }
  return {PcActionStatus::confirmed,
          fmt::format("{} in „{}“ bei {}, {} — die Stelle gehörte zu dessen Fenster. Was der Klick "
                      "ausgelöst hat, sehe ich nicht.",
                      command.right_button ? "Rechtsklick" : "Klick", command.display_name,
                      command.x, command.y)};
}

PcActionResult result_of_cancel(const app_control::CancelledCommand& cancelled) {
  using Kind = app_control::CancelledCommand::Kind;
  switch (cancelled.kind) {
    case Kind::input:
      return {PcActionStatus::not_done,
              "Verstanden — ich gebe nichts ein und klicke nirgends. Es wurde nichts geändert."};
    case Kind::open:
      return {PcActionStatus::not_done, "Verstanden — ich öffne nichts."};
    case Kind::file:
      break;
  }
  const std::string_view verb = cancelled.file_verb == FileVerb::write  ? "lege ich nicht an"
                                : cancelled.file_verb == FileVerb::move ? "verschiebe ich nicht"
                                                                        : "lösche ich nicht";
  return {PcActionStatus::not_done,
          fmt::format("Verstanden — „{}“ {}. Es wurde nichts geändert.", cancelled.path, verb)};
}

PcActionResult result_of_refusal(const Refusal& refusal) {
  const std::string program = first_name(refusal);
  switch (refusal.kind) {
    case Refusal::Kind::program_not_released:
      return {PcActionStatus::not_done,
              fmt::format("„{}“ kann ich öffnen, sobald du es freigibst — Einstellungen → "
                          "Programmzugriff, dort auf „Vollzugriff geben“. Ohne diese Freigabe "
                          "rühre ich kein Programm auf deinem Gerät an.",
                          program)};
    case Refusal::Kind::program_not_installed:
      return {
          PcActionStatus::not_found,
          fmt::format("„{}“ finde ich auf diesem Gerät nicht. Wenn es woanders installiert ist, "
                      "kannst du es unter Einstellungen → Programmzugriff selbst hinzufügen.",
                      program)};
    case Refusal::Kind::which_browser:
      return {PcActionStatus::clarification,
              fmt::format("Du hast mehrere Browser freigegeben ({}). Sag mir welchen, dann mache "
                          "ich ihn auf.",
                          joined(refusal.names))};
    case Refusal::Kind::file_capability_missing:
      return {PcActionStatus::not_done,
              fmt::format("Dafür fehlt die Freigabe „{}“ für „{}“ — Einstellungen → "
                          "Programmzugriff. Ohne sie ändere ich keine Datei auf deinem Gerät; es "
                          "wurde nichts geändert.",
                          file_capability_label(refusal.file_verb), program)};
    case Refusal::Kind::which_program:
      return {
          PcActionStatus::clarification,
          fmt::format("In welches Programm? Ich gebe nur in ein freigegebenes Programm ein, das "
                      "du nennst — zum Beispiel: {}. Es wurde nichts eingegeben.",
                      input_example(refusal.verb, "Visual Studio Code"))};
    case Refusal::Kind::input_unsupported:
      return {PcActionStatus::not_done,
              fmt::format("„{}“ in „{}“ unterstützt Mirevast nicht — bei diesem Programm gibt es "
                          "dafür keine Freigabe. Es wurde nichts eingegeben.",
                          input_label(refusal.verb), program)};
    case Refusal::Kind::input_not_released:
      return {PcActionStatus::not_done,
              fmt::format("Dafür fehlt die Freigabe „{}“ für „{}“ — Einstellungen → "
                          "Programmzugriff. Ohne sie gebe ich dort nichts ein; es wurde nichts "
                          "eingegeben.",
                          input_label(refusal.verb), program)};
    case Refusal::Kind::input_detail_missing:
      break;
  }
  return {PcActionStatus::clarification,
          fmt::format("Das kann ich so nicht ausführen — mir fehlt {}. So geht es: {}. Es wurde "
                      "nichts eingegeben.",
                      missing_detail(refusal.verb), input_example(refusal.verb, program))};
}

std::string summarize_app_results(const std::vector<PcActionResult>& results) {
  if (results.size() == 1) {
    return results.front().text;
  }
  const auto done = std::ranges::count_if(results, counts_as_done);
  const bool all_done = std::ranges::all_of(results, [](const PcActionResult& result) {
    return result.status == PcActionStatus::confirmed || result.status == PcActionStatus::partial;
  });
  std::string text = all_done ? fmt::format("Alle {} Aufgaben erledigt:\n", results.size())
                              : fmt::format("{} von {} Aufgaben erledigt:\n", done, results.size());
  for (const PcActionResult& result : results) {
    text += fmt::format("{} {}\n", status_symbol(result.status), result.text);
  }
  return std::string(base::trim_white_space(text));
}

}  // namespace mirevast::app_control

/*
 * Maps each kind of agent error to the failure the front end receives. Kinds that belong to the
 * agent get a fixed German text from the constants here, while database, session and key store
 * failures go to the shared conversions of the command layer. The kind alone selects the branch,
 * so it has to agree with the cause the error carries.
 */
#include "assistant/agent/agent_error_commands.hpp"

#include <fmt/format.h>

#include "commands/cloud_call.hpp"
#include "commands/to_failure.hpp"

namespace mirevast::agent {

namespace {

constexpr std::string_view kEmptyTask = "Die Aufgabe ist leer.";
constexpr std::string_view kUnknownRun =
    "Dieser Vorgang ist auf diesem Gerät nicht bekannt. Bitte die Aufgabe neu stellen.";
// {}: the run id.
constexpr std::string_view kUnreadableRun =
    "Der gespeicherte Stand des Vorgangs {} ist nicht lesbar. Bitte die Aufgabe neu stellen — "
    "eine Fortsetzung könnte sonst bereits erledigte Schritte wiederholen.";
constexpr std::string_view kRunBusy =
    "An diesem Vorgang wird gerade schon gearbeitet. Bitte warten, bis er fertig ist, und die "
    "offenen Vorgänge dann neu laden.";
constexpr std::string_view kAmendedApproval =
    "Eine Freigabe gilt für genau die gezeigten Angaben. Mit einer Ergänzung ist das ein "
    "Änderungswunsch — bitte „Ändern“ wählen, damit die Aktion mit den neuen Werten neu "
    "vorgeschlagen wird.";
// Shown in place of the journal's own error text, which the branch for this kind leaves out of the
// answer.
constexpr std::string_view kNotRecorded =
    "Der Vorgang konnte nicht vollständig gespeichert werden. Eine Fortsetzung ist deshalb nicht "
    "möglich; was bereits ausgeführt wurde, bleibt bestehen.";

}  // namespace

commands::CommandError to_failure(const AgentError& error) {
  using Kind = AgentError::Kind;
  switch (error.kind) {
    case Kind::database:
      return commands::database_failure(error.detail);
    case Kind::session_failed:
      // std::get throws when the variant holds another type, so an error of this kind must be
      // built with its SessionError. The same holds for the account and key store branches.
      return commands::to_failure(std::get<cloud::SessionError>(error.cause));
    case Kind::sign_in_required:
      return commands::command_error(std::string(cloud::kSignInRequired));
    case Kind::account: {
      const auto& failure = std::get<tools::ToolError>(error.cause);
      // The user gets the tool error's message and code; its detail is what describe writes for
      // the log.
      return commands::command_error(failure.message, failure.code);
    }
    case Kind::empty_task:
      return commands::command_error(std::string(kEmptyTask));
    case Kind::unknown_run:
      return commands::command_error(std::string(kUnknownRun));
    case Kind::unreadable_run:
      return commands::command_error(fmt::format(kUnreadableRun, error.detail));
    case Kind::run_busy:
      return commands::command_error(std::string(kRunBusy));
    case Kind::amended_approval:
      return commands::command_error(std::string(kAmendedApproval));
    case Kind::not_recorded:
      return commands::command_error(std::string(kNotRecorded));
    case Kind::model_unavailable:
      // The detail reaches the user unchanged, so whoever builds this error must put a finished
      // sentence there.
      return commands::command_error(error.detail);
    case Kind::key_store:
      return commands::to_failure(std::get<platform::CredentialStoreError>(error.cause));
  }
  // Reached only by a value outside the enumerators. With no default branch in the switch, a
  // compiler can warn when a new kind is left out.
  return commands::command_error(std::string(kNotRecorded));
}

}  // namespace mirevast::agent

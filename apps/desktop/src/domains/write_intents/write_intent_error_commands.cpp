/*
 * Chooses the German text for each kind of write intent error and adds the refusal code where it
 * is due. Texts of this domain are the constants below, while account, cloud and database failures
 * are handed to the converters of their own domains. The text is built first, because only then is
 * it known whether the cause brought a code.
 */
#include "domains/write_intents/write_intent_error_commands.hpp"

#include "base/echoed_value.hpp"

#include <fmt/format.h>

#include "cloud/session_store.hpp"
#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"

namespace mirevast::write_intents {

namespace {

// Ends in a colon and a space because the rejected kind is appended to it.
constexpr std::string_view kUnknownKind = "Unbekannte Schreibart: ";
constexpr std::string_view kBlankId = "Dieser Vorgang hat keine Kennung und wurde nicht begonnen.";
constexpr std::string_view kIdTaken =
    "Diese Kennung gehört schon zu einem anderen Vorgang. Bitte neu beginnen.";
constexpr std::string_view kOtherAccount =
    "Dieser Vorgang gehört zu einem anderen Konto. Er bleibt dort offen und muss dort geklärt "
    "werden.";
constexpr std::string_view kIntentGone = "Dieser Vorgang ist nicht mehr vorhanden.";
// {}: the stored status.
constexpr std::string_view kIntentClosed =
    "Dieser Vorgang ist bereits abgeschlossen ({}). Bitte die Liste neu laden.";
constexpr std::string_view kIntentSuperseded =
    "Dieser Vorgang wurde bereits übergangen und hält seinen Eintrag nicht mehr. Bitte die Liste "
    "neu laden.";
constexpr std::string_view kResultNotFound =
    "Zu diesem Vorgang ist kein solcher Eintrag gespeichert. Er bleibt offen.";
constexpr std::string_view kNoLookup = "Für diesen Vorgang gibt es keine Rückfrage.";
constexpr std::string_view kIntentOfOtherAccount =
    "Dieser Vorgang wurde für ein anderes Konto begonnen. Bitte zu diesem Konto wechseln oder den "
    "Vorgang dort klären.";
constexpr std::string_view kIntentNotOpen =
    "Dieser Vorgang ist bereits abgelehnt oder übergangen. Bitte die Liste neu laden und neu "
    "beginnen.";
// The front end acts on this exact value, so a new spelling has to be made on both sides.
constexpr std::string_view kWriteRefused = "write_refused";

commands::CommandError own_text(const WriteIntentError& error) {
  using Kind = WriteIntentError::Kind;
  switch (error.kind) {
    case Kind::unknown_kind:
      return commands::command_error(std::string(kUnknownKind) + base::echoed_value(error.detail));
    case Kind::blank_id:
      return commands::command_error(std::string(kBlankId));
    case Kind::id_taken:
      return commands::command_error(std::string(kIdTaken));
    case Kind::other_account:
      return commands::command_error(std::string(kOtherAccount));
    case Kind::intent_gone:
      return commands::command_error(std::string(kIntentGone));
    case Kind::intent_closed:
      // The detail is the stored status and goes in untranslated: for "refused" the text contains
      // "(refused)".
      return commands::command_error(fmt::format(kIntentClosed, error.detail));
    case Kind::intent_superseded:
      return commands::command_error(std::string(kIntentSuperseded));
    case Kind::result_not_found:
      return commands::command_error(std::string(kResultNotFound));
    case Kind::no_lookup:
      return commands::command_error(std::string(kNoLookup));
    case Kind::intent_of_other_account:
      return commands::command_error(std::string(kIntentOfOtherAccount));
    case Kind::intent_not_open:
      return commands::command_error(std::string(kIntentNotOpen));
    case Kind::sign_in_required:
      return commands::command_error(std::string(cloud::kSignInRequired));
    case Kind::account:
      // This and the cloud case below need their cause to be set, since reading an empty optional
      // is undefined. The write_intent_error overloads for these kinds set it; code that builds
      // such an error by hand has to do the same.
      return account::to_failure(*error.account_cause);
    case Kind::cloud:
      return commands::to_failure(*error.cloud_cause);
    case Kind::database:
      return commands::database_failure(error.detail);
  }
  // Only a value outside the enum gets here, and it is shown with the log's English wording.
  return commands::command_error(describe(error));
}

}  // namespace

commands::CommandError to_failure(const WriteIntentError& error) {
  commands::CommandError failure = own_text(error);
  // A code from the cause is kept because it tells the front end more precisely what went wrong.
  // The message is the same whether or not the write was refused.
  if (error.write_refused && !failure.code) {
    failure.code = std::string(kWriteRefused);
  }
  return failure;
}

}  // namespace mirevast::write_intents

/*
 * Turns a CommerceError into the failure shown to the user. own_text picks the text by kind: the
 * domain's own refusals use the German constants below or shared command texts, while database,
 * account and cloud errors go to the mapping of the layer they came from. to_failure then adds the
 * mark for an unconfirmed write, whatever the text was.
 */
#include "domains/commerce/commerce_error_commands.hpp"

#include <fmt/format.h>

#include "base/echoed_value.hpp"
#include "cloud/session_store.hpp"
#include "commands/command.hpp"
#include "commands/to_failure.hpp"
#include "commands/unconfirmed_write.hpp"
#include "commands/value_refusals.hpp"
#include "domains/account/account_error_commands.hpp"
#include "logging/logging.hpp"

namespace mirevast::commerce {

namespace {

constexpr std::string_view kTarget = "mirevast::commerce";
constexpr std::string_view kSubscriptionNotFound = "Dieses Abo gibt es in diesem Konto nicht.";
constexpr std::string_view kTextInvalid =
    "Kundenname, Tarif, Abrechnungszeitraum und Status dürfen höchstens 200 Zeichen lang sein "
    "und keine Steuerzeichen oder Zeilenumbrüche enthalten.";
constexpr std::string_view kEmailInvalid =
    "Die E-Mail-Adresse muss genau eine Adresse mit höchstens 254 Zeichen sein.";
// The limit is written out by hand and not formatted from base::kMaxAmountCents, so a change to
// that constant has to be repeated here.
constexpr std::string_view kAmountOutOfRange =
    "Der Abobetrag muss zwischen 0 und 100.000.000.000,00 liegen.";
// The placeholder takes the rejected start day. The string is a fmt pattern, so any literal brace
// added to it must be doubled.
constexpr std::string_view kStartInvalid =
    "„{}“ ist kein gültiges Startdatum. Erwartet wird ein echter Tag im Format JJJJ-MM-TT.";
constexpr std::string_view kTotalTooLarge = "Die Summe der Abobeträge ist zu groß.";
constexpr std::string_view kMixedCurrencies =
    "Die Abos laufen in verschiedenen Währungen; eine gemeinsame Monatssumme gibt es dafür "
    "nicht.";

// Needs account_cause or cloud_cause to be set for those two kinds, as both are dereferenced
// unchecked. The switch has no default, which lets the compiler warn about a kind without a case.
commands::CommandError own_text(const CommerceError& error) {
  using Kind = CommerceError::Kind;
  switch (error.kind) {
    case Kind::subscription_not_found:
      // A stale list or another account's id: nothing broke.
      logging::info(kTarget, "subscription not found in this account");
      return commands::command_error(std::string(kSubscriptionNotFound));
    case Kind::text_invalid:
      return commands::command_error(std::string(kTextInvalid));
    case Kind::email_invalid:
      return commands::command_error(std::string(kEmailInvalid));
    case Kind::amount_out_of_range:
      return commands::command_error(std::string(kAmountOutOfRange));
    case Kind::currency_invalid:
      return commands::command_error(commands::invalid_currency_text(error.detail));
    case Kind::start_invalid:
      // The detail is the day as given, so it passes through echoed_value before it becomes part
      // of the message.
      return commands::command_error(fmt::format(kStartInvalid, base::echoed_value(error.detail)));
    case Kind::total_too_large:
      return commands::command_error(std::string(kTotalTooLarge));
    case Kind::mixed_currencies:
      return commands::command_error(std::string(kMixedCurrencies));
    case Kind::sign_in_required:
      return commands::command_error(std::string(cloud::kSignInRequired));
    case Kind::database:
      return commands::database_failure(error.detail);
    case Kind::account:
      return account::to_failure(*error.account_cause);
    case Kind::cloud:
      return commands::to_failure(*error.cloud_cause);
  }
  return commands::command_error(describe(error));
}

}  // namespace

commands::CommandError to_failure(const CommerceError& error) {
  commands::CommandError failure = own_text(error);
  // The flag goes onto the finished failure, so the cloud error's own text is chosen first and
  // then marked.
  if (error.outcome_unknown) {
    failure = commands::flag_unconfirmed_write(std::move(failure));
  }
  return failure;
}

}  // namespace mirevast::commerce

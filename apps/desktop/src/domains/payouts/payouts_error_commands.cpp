/*
 * Turns a PayoutsError into the failure the front end shows: a German text plus, where it helps, a
 * short code the page can act on. to_failure takes the text from own_text, lets next_step set the
 * code of a failed proposal, and applies the write flags last. That order decides which code wins
 * when several could apply.
 */
#include "domains/payouts/payouts_error_commands.hpp"

#include <fmt/format.h>

#include "commands/cloud_call.hpp"
#include "commands/command.hpp"
#include "commands/to_failure.hpp"
#include "commands/value_refusals.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/write_intents/write_intent_error_commands.hpp"

namespace mirevast::payouts {

namespace {

constexpr std::string_view kAmountNotPositive = "Der Betrag muss größer als null sein.";
// The figure is fixed text and has to move together with the limit that raises amount_too_large.
// In cents it is 10,000,000,000,000.
constexpr std::string_view kAmountTooLarge =
    "Der Betrag ist zu groß. Es sind höchstens 100.000.000.000,00 möglich.";
constexpr std::string_view kDescriptionTooLong =
    "Die Beschreibung ist zu lang. Es sind höchstens 1.000 Zeichen möglich.";
constexpr std::string_view kReferenceTooLong =
    "Die Kundenreferenz ist zu lang. Es sind höchstens 200 Zeichen möglich.";
// {}: the field.
constexpr std::string_view kTextNotOneLine =
    "{} darf keine Steuerzeichen oder Zeilenumbrüche enthalten.";
constexpr std::string_view kTotalTooLarge =
    "Die Auszahlungen dieses Zeitraums ergeben eine zu große Summe. Bitte prüfe die Beträge.";
constexpr std::string_view kPayoutNotFound = "Diese Auszahlung gibt es in diesem Konto nicht.";
constexpr std::string_view kUnknownProvider = "Unbekannter KI-Anbieter.";
constexpr std::string_view kNoApiKey = "Kein API-Schlüssel hinterlegt.";
constexpr std::string_view kWriteRefused = "write_refused";
// What a failed proposal asks of the user next, for the page to offer the way there: the AI
// settings (provider or key), the provider itself (running, reachable), or a clearer sentence.
constexpr std::string_view kAiSetup = "ai_setup";
constexpr std::string_view kAiUnreachable = "ai_unreachable";
constexpr std::string_view kDraftUnreadable = "draft_unreadable";
constexpr std::string_view kUnconfirmedWrite = "unconfirmed_write";

// Chooses the text by kind. Errors that wrap a cause go to the failure function of that cause, and
// the result may already carry a code, which to_failure respects when it handles a refusal. As in
// describe, the cause belonging to the kind must be set.
commands::CommandError own_text(const PayoutsError& error) {
  using Kind = PayoutsError::Kind;
  switch (error.kind) {
    case Kind::amount_not_positive:
      return commands::command_error(std::string(kAmountNotPositive));
    case Kind::amount_too_large:
      return commands::command_error(std::string(kAmountTooLarge));
    case Kind::day_invalid:
      return commands::command_error(commands::invalid_day_text(error.detail));
    case Kind::currency_invalid:
      return commands::command_error(commands::invalid_currency_text(error.detail));
    case Kind::description_too_long:
      return commands::command_error(std::string(kDescriptionTooLong));
    case Kind::reference_too_long:
      return commands::command_error(std::string(kReferenceTooLong));
    case Kind::text_not_one_line:
      return commands::command_error(fmt::format(kTextNotOneLine, error.detail));
    case Kind::total_too_large:
      return commands::command_error(std::string(kTotalTooLarge));
    case Kind::payout_not_found:
      return commands::command_error(std::string(kPayoutNotFound));
    case Kind::unconfirmed:
      return commands::command_error(
          fmt::format("„{}“ erfordert eine ausdrückliche Bestätigung (Risikostufe: {}).",
                      kDeletePayoutAction, error.detail));
    case Kind::sign_in_required:
      return commands::command_error(std::string(cloud::kSignInRequired));
    case Kind::unknown_provider:
      return commands::command_error(std::string(kUnknownProvider));
    case Kind::no_api_key:
      return commands::command_error(std::string(kNoApiKey));
    // The detail is already display text here, so it goes to the user unchanged.
    case Kind::provider:
      return commands::command_error(error.detail);
    case Kind::draft:
      return commands::command_error(std::string(routing::describe(*error.draft_cause)));
    case Kind::cloud:
      return commands::to_failure(*error.cloud_cause);
    case Kind::account:
      return account::to_failure(*error.account_cause);
    case Kind::write_intent:
      return write_intents::to_failure(*error.intent_cause);
    case Kind::database:
      return commands::database_failure(error.detail);
    case Kind::credential_store:
      return commands::to_failure(*error.credential_cause);
  }
  return commands::command_error(describe(error));
}

// Sorts provider failures by what the user can do: fix the settings, get the provider reachable,
// or reword the sentence. No value means no code is added.
std::optional<std::string_view> provider_step(ai::AiErrorKind kind) {
  using ai::AiErrorKind;
  switch (kind) {
    case AiErrorKind::NoApiKey:
    case AiErrorKind::InvalidApiKey:
    case AiErrorKind::QuotaExceeded:
      return kAiSetup;
    case AiErrorKind::Network:
    case AiErrorKind::LocalUnavailable:
    case AiErrorKind::Server:
    case AiErrorKind::Unknown:
    case AiErrorKind::AnswerTooSlow:
      return kAiUnreachable;
    // The provider did answer here, so this shares the code of an unusable draft rather than that
    // of an unreachable provider.
    case AiErrorKind::AnswerTooLarge:
      return kDraftUnreadable;
    case AiErrorKind::RateLimited:
      break;  // its text already says to wait
  }
  return std::nullopt;
}

// The next step of a failed proposal from a sentence; none for the other failures.
std::optional<std::string_view> next_step(const PayoutsError& error) {
  using Kind = PayoutsError::Kind;
  switch (error.kind) {
    case Kind::unknown_provider:
    case Kind::no_api_key:
      return kAiSetup;
    case Kind::provider:
      // Unlike the other causes, this one may be absent; the failure then keeps its text and gets
      // no step.
      return error.provider_cause ? provider_step(*error.provider_cause) : std::nullopt;
    case Kind::draft:
      return kDraftUnreadable;
    // A new kind lands here without a compiler warning, so a kind that needs a next step must be
    // added above.
    default:
      return std::nullopt;
  }
}

}  // namespace

// For example, a missing API key marked write_refused ends with the code "ai_setup", because the
// step is set first and a refusal fills only an empty code. A refused amount of zero has no step
// and ends with "write_refused".
commands::CommandError to_failure(const PayoutsError& error) {
  commands::CommandError failure = own_text(error);
  if (const auto step = next_step(error)) {
    failure.code = std::string(*step);
  }
  // Checked first and allowed to replace an earlier code: the payout may exist, so the front end
  // must not be told that its write intent can be released.
  if (error.outcome_unknown) {
    failure.code = std::string(kUnconfirmedWrite);
  } else if (error.write_refused && !failure.code) {
    failure.code = std::string(kWriteRefused);
  }
  return failure;
}

}  // namespace mirevast::payouts

/*
 * Asks the chat provider named in the stored settings for a payout entry and turns its streamed
 * answer into a draft. The settings come first, then the provider and its key, and a request goes
 * out only once all three are there. The pieces of the answer are joined into one string, which
 * the extractor then checks. A provider error at the start and one in mid-stream take the same way
 * out, so both are logged and shaped alike.
 */
#include "domains/payouts/payout_from_text.hpp"

#include <string>
#include <variant>

#include "ai_diru/ai_error_text.hpp"
#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/settings/provider_settings.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::payouts {

namespace {

// The model is asked for cents, so 12,50 Euro should come back as 1250, and "im Mai 2024" without
// a day as 2024-05-31. A sentence without an amount has an answer of its own, the error object, so
// that the model need not invent a number.
constexpr std::string_view kInstruction =
    "Du extrahierst aus einer deutschen Nutzeranfrage einen Payout-Eintrag.\n"
    "Antworte AUSSCHLIESSLICH mit kompaktem JSON, keine Erklärung, kein Markdown-Codeblock:\n"
    "{\"occurredOn\":\"YYYY-MM-DD\",\"amountCents\":<Ganzzahl Cent-Betrag>,\"currency\":\"EUR\","
    "\"description\":\"<kurze Beschreibung>\"}\n"
    "Wenn kein konkretes Datum genannt wird, verwende den letzten Tag des genannten Monats im "
    "genannten oder aktuellen Jahr.\n"
    "Wenn kein Betrag erkennbar ist, antworte mit {\"error\":\"amount_missing\"}.";

// The user reads the fixed German text; the provider's own words go to the log.
PayoutsError provider_failure(const ai::AiError& error) {
  logging::warn("mirevast::payouts", "payout draft: provider failed",
                {{"error", ai::describe_ai_error(error)}});
  PayoutsError failure = payouts_error(PayoutsError::Kind::provider, ai::ai_error_user_text(error));
  failure.provider_cause = error.kind;
  return failure;
}

// Every piece of the answer in order, up to the provider's end or a piece without text.
std::expected<std::string, PayoutsError> whole_answer(ai::ChatStream stream) {
  std::string answer;
  while (auto item = stream.next()) {
    if (!*item) {
      return std::unexpected(provider_failure(item->error()));
    }
    const auto* piece = std::get_if<ai::ChatStreamItem::Text>(&(*item)->value);
    if (piece == nullptr || piece->text.empty()) {
      break;
    }
    // Tested before the piece is added, so the string never outgrows the bound of 65536 bytes:
    // with 65530 held, a piece of 6 still fits and one of 7 ends the read.
    if (answer.size() + piece->text.size() > kMostDraftAnswerBytes) {
      return std::unexpected(
          payouts_error(routing::PayoutDraftError{routing::PayoutDraftError::Kind::unreadable}));
    }
    answer += piece->text;
  }
  return answer;
}

// Read on a connection given back before the model is asked.
std::expected<settings::ProviderSettings, PayoutsError> stored_provider_settings(
    runtime::AppState& state) {
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(settings::load_provider_settings(connection.get()));
}

}  // namespace

std::expected<routing::PayoutDraft, PayoutsError> draft_payout_from_text(runtime::AppState& state,
                                                                         std::string_view text) {
  MIREVAST_TRY(const settings::ProviderSettings chosen, stored_provider_settings(state));
  const ai::AiProvider* const provider = state.providers.find(chosen.active_provider);
  if (provider == nullptr) {
    return std::unexpected(payouts_error(PayoutsError::Kind::unknown_provider));
  }
  // A failed read of the key leaves here with its own error; a read that finds none goes on to
  // no_api_key below.
  MIREVAST_TRY(const auto key, from_result(settings::provider_call_key(*state.secrets, *provider)));
  if (!key) {
    return std::unexpected(payouts_error(PayoutsError::Kind::no_api_key));
  }
  ai::ChatRequest request{
      settings::active_provider_model(chosen),
      {{ai::ChatRole::System, std::string(kInstruction)}, {ai::ChatRole::User, std::string(text)}},
      0.0F};
  // Waits until the stream has opened or failed. The key is a local of this function, so its view
  // stays valid throughout.
  auto started = provider->chat_stream(key->view(), std::move(request)).get();
  if (!started) {
    return std::unexpected(provider_failure(started.error()));
  }
  MIREVAST_TRY(const std::string answer, whole_answer(std::move(*started)));
  return from_result(routing::extract_payout_draft(answer));
}

}  // namespace mirevast::payouts

#include "assistant/chat/context/turn_context.hpp"

#include <fmt/format.h>
#include <algorithm>

#include "assistant/chat/context/history_window.hpp"
#include "assistant/chat/context/turn_answer_style.hpp"
#include "assistant/chat/context/turn_knowledge.hpp"
#include "assistant/chat/persona.hpp"
#include "assistant/chat/question_notes.hpp"
#include "assistant/chat/referring_expression.hpp"
#include "assistant/chat/released_programs.hpp"
#include "assistant/chat/research_blocks.hpp"
#include "db/pool.hpp"
#include "domains/app_control/app_control_service.hpp"
#include "domains/app_control/programs/app_access_store.hpp"
#include "domains/routing/date_math.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::chat";

constexpr std::string_view kTradingRule =
    "Wichtige Trading-Regel: Du darfst niemals eine konkrete Kauf- oder Verkaufsempfehlung geben "
    "(kein \"kaufe jetzt\", \"verkaufe\", \"geh long/short\", \"steig jetzt ein\"). Nenne "
    "stattdessen Wahrscheinlichkeiten und Szenarien mit Datenquelle, Zeithorizont und Confidence "
    "(z. B. \"Bullishes Szenario: 62%, basierend auf...\"). Der Nutzer trifft die Entscheidung, "
    "nie du.";

constexpr std::string_view kNothingExecuted =
    "In diesem Zug wurde nichts geöffnet, gestartet oder ausgeführt. Der Kunde hat danach "
    "gefragt, aber die Programmsteuerung hat die Anfrage nicht ausgeführt. Behaupte deshalb "
    "nicht, etwas sei geöffnet, gestartet oder erledigt worden, und kündige es auch nicht als "
    "gerade laufend an. Sage stattdessen, was fehlt, und nenne genau einen nächsten Schritt: "
    "entweder die Freigabe unter Einstellungen → Programmzugriff, oder eine genauere Angabe "
    "(welches Programm, welcher Browser, welche Adresse).";

void add_system(TurnContext& context, std::string text) {
  context.messages.push_back({ai::ChatRole::System, std::move(text)});
}

ContextBudget log_budget(std::string_view message) {
  const ContextBudget budget = classify_turn_complexity(message);
  logging::debug(kTarget, "context budget for this turn",
                 {{"complexity", std::string(turn_complexity_name(budget.complexity))},
                  {"memories", std::to_string(budget.memories)},
                  {"nodes", std::to_string(budget.nodes)}});
  return budget;
}

std::string missing_domains_note(std::vector<std::string> unreadable, bool shop_failed) {
  if (shop_failed && std::ranges::find(unreadable, "commerce") == unreadable.end()) {
    unreadable.emplace_back("commerce");
  }
  if (unreadable.empty()) {
    return {};
  }
  const std::string names = fmt::format("{}", fmt::join(unreadable, ", "));
  logging::warn(kTarget, "answering without one or more domains, and saying so",
                {{"domains", names}});
  return fmt::format(
      "Hinweis zur Datenlage: Die folgenden Bereiche konnten für diese Frage NICHT gelesen "
      "werden: {}. Antworte mit dem, was du hast, und sage dem Nutzer in einem kurzen Satz klar, "
      "welcher Teil fehlt. Behaupte nicht, die Antwort sei vollständig, und schätze die fehlenden "
      "Zahlen nicht.",
      names);
}

// The request's own facts first, then those the domains' brains gave this turn.
void add_business_data(TurnContext& context, const TurnContextRequest& request,
                       brain::GatheredFacts gathered) {
  std::vector<DomainFacts> facts(request.domain_facts.begin(), request.domain_facts.end());
  std::ranges::move(gathered.facts, std::back_inserter(facts));
  std::vector<std::string> unreadable = request.unreadable_domains;
  std::ranges::move(gathered.failed, std::back_inserter(unreadable));
  if (auto business = build_business_context(facts)) {
    add_system(context, std::move(*business));
  }
  if (std::string note = missing_domains_note(unreadable, request.shop_data_unavailable);
      !note.empty()) {
    add_system(context, std::move(note));
  }
  for (const DomainFacts& domain : facts) {
    context.modules.push_back({domain.domain, domain.sources});
    context.domain_modules.push_back(domain.domain);
    if (domain.domain == "trading") {
      context.trading_rule_added = true;
    }
  }
  if (context.trading_rule_added) {
    add_system(context, std::string(kTradingRule));
  }
}

// The identity's defaults when the settings cannot be read; no released program when the list
// cannot be read. Neither is worth failing a turn over. The list the turn read for its PC
// actions serves here too: the machine is searched for programs once a turn.
std::string persona_message(const runtime::AppState& state, std::string_view module,
                            TurnPrograms programs) {
  settings::AiIdentity identity;
  std::vector<std::string> released;
  if (state.pool != nullptr) {
    if (auto connection = state.pool->acquire()) {
      identity = settings::load_ai_identity(connection->get()).value_or(settings::AiIdentity{});
      if (programs) {
        released = filter_usable_apps(*programs);
      } else if (auto entries = app_control::load_app_access(
                     connection->get(),
                     state.service<app_control::AppControlService>().programs())) {
        released = filter_usable_apps(*entries);
      }
    }
  }
  return persona_text(identity, released, module);
}

void add_outside_data(TurnContext& context, const TurnContextRequest& request) {
  if (auto research = build_research_context(request.message, request.research_results)) {
    add_system(context, std::move(*research));
  } else if (request.research_note) {
    add_system(context, std::string(*request.research_note));
  }
  if (request.market != nullptr) {
    if (auto market = build_market_context(*request.market)) {
      add_system(context, std::move(*market));
      context.modules.push_back(
          {"market", {fmt::format("Twelve Data Marktanalyse ({})", request.market->symbol)}});
    }
  } else if (request.market_note) {
    add_system(context, std::string(*request.market_note));
  }
}

void add_knowledge(TurnContext& context, TurnKnowledge& knowledge) {
  for (ContextSection* section : {&knowledge.memory, &knowledge.documents, &knowledge.brain}) {
    if (section->text) {
      add_system(context, std::move(*section->text));
    }
    if (section->source) {
      context.modules.push_back({section->source->label, std::move(section->source->lines)});
    }
  }
}

std::optional<ReferringResolution> referent_of(const TurnContextRequest& request) {
  auto referent = resolve_referring_expression(request.message, request.history);
  if (referent) {
    logging::info(kTarget, "resolved a referring expression", {{"reference", referent->reference}});
  }
  return referent;
}

}  // namespace

TurnContext build_turn_context(runtime::AppState& state, const TurnContextRequest& request) {
  TurnContext context;
  context.budget = log_budget(request.message);
  std::optional<std::string> claim_note = attributed_claim_note(request.message, request.history);
  const std::optional<ReferringResolution> referent = referent_of(request);
  TurnKnowledge knowledge = retrieve_turn_knowledge(state, {.question = request.message,
                                                            .budget = context.budget,
                                                            .cloud = request.cloud,
                                                            .referent = referent,
                                                            .domain_brains = request.domain_brains,
                                                            .account = request.account});
  add_knowledge(context, knowledge);
  add_business_data(context, request, std::move(knowledge.domains));
  add_outside_data(context, request);
  if (request.app_action_not_executed) {
    add_system(context, std::string(kNothingExecuted));
  }
  add_system(context, persona_message(state, request.module, request.programs));
  if (auto offset = routing::resolve_date_offset(request.message)) {
    add_system(context, routing::format_date_arithmetic_note(*offset));
  }
  if (auto arithmetic = arithmetic_result_note(request.message)) {
    add_system(context, std::move(*arithmetic));
  }
  // Added last, after the conversation, where the model reads it right before answering.
  std::optional<std::string> ambiguity_note = ambiguity_question_note(request.message);
  if (auto style = turn_answer_style(state, request.account)) {
    add_system(context, std::move(*style));
  }
  std::ranges::move(history_window(request.history, context.budget.history_messages),
                    std::back_inserter(context.messages));
  if (claim_note) {
    add_system(context, std::move(*claim_note));
  }
  if (ambiguity_note) {
    add_system(context, std::move(*ambiguity_note));
  }
  return context;
}

}  // namespace mirevast::chat

/*
 * Builds the message list of one model turn from a classified budget, the chat service's context
 * sources and the request's own facts. Knowledge is read first, partly on threads of its own, and
 * its texts are added in list order, followed by the business block, outside results, the
 * not-executed note and the instruction sources. The conversation tail comes next and the closing
 * sources last. The helpers append to one shared `TurnContext`, so the order of calls in
 * `build_turn_context` is the order the model reads.
 */
#include "assistant/chat/context/turn_context.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <future>
#include <iterator>

#include "assistant/chat/chat_service.hpp"
#include "assistant/chat/context/history_window.hpp"
#include "assistant/chat/referring_expression.hpp"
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

// Takes the list by value because it may add "commerce" to it. With {"trading"} and a failed shop
// snapshot the note names "trading, commerce"; if "commerce" is already listed, it is named once.
std::string missing_domains_note(std::vector<std::string> unreadable, bool shop_failed) {
  if (shop_failed && std::ranges::find(unreadable, "commerce") == unreadable.end()) {
    unreadable.emplace_back("commerce");
  }
  // The empty string tells the caller that there is no gap to report, so no system message is
  // added.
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
                       std::vector<DomainFacts> gathered, std::vector<std::string> failed) {
  // The request is const and its facts are only a view, so they are copied here, while the
  // gathered ones can be moved.
  std::vector<DomainFacts> facts(request.domain_facts.begin(), request.domain_facts.end());
  std::ranges::move(gathered, std::back_inserter(facts));
  std::vector<std::string> unreadable = request.unreadable_domains;
  std::ranges::move(failed, std::back_inserter(unreadable));
  if (auto business = build_business_context(facts)) {
    add_system(context, std::move(*business));
  }
  if (std::string note = missing_domains_note(unreadable, request.shop_data_unavailable);
      !note.empty()) {
    add_system(context, std::move(note));
  }
  // Runs over the request's facts and the gathered ones alike, so both appear in the source list
  // and both can switch on the trading rule.
  for (const DomainFacts& domain : facts) {
    context.modules.push_back({domain.domain, domain.sources});
    context.domain_modules.push_back(domain.domain);
    if (domain.domain == "trading") {
      context.trading_rule_added = true;
    }
  }
  // Tested after the loop so that the rule is added once, however many trading entries there are,
  // and stands behind the figures it governs.
  if (context.trading_rule_added) {
    add_system(context, std::string(kTradingRule));
  }
}

// Text and source are independent: a share may add a message, a source entry, both or nothing. The
// share is taken by value, so its strings can be moved out.
void add_share(TurnContext& context, turn::ContextShare share) {
  if (share.text) {
    add_system(context, std::move(*share.text));
  }
  if (share.source) {
    context.modules.push_back({share.source->label, std::move(share.source->lines)});
  }
}

// Both passes of `read_knowledge` ask this about the same source and request. The answer has to be
// the same each time, or a source would be read twice or not at all.
bool starts_beside(const turn::ContextSource& source, const turn::ContextRequest& request) {
  return source.place == turn::ContextPlace::beside && source.over_network != nullptr &&
         source.over_network(request);
}

// The shares of the knowledge sources, each at its source's index: a read over the network runs
// on a thread of its own beside the others, which are read here one after another in list
// order; a beside read that does not go over the network follows them.
std::vector<turn::ContextShare> read_knowledge(std::span<const turn::ContextSource> sources,
                                               const turn::ContextRequest& request) {
  // Sized in full before any thread starts: each read writes to its own element, and the vector
  // must not grow while threads hold references into it. Sources placed elsewhere keep their
  // default share.
  std::vector<turn::ContextShare> shares(sources.size());
  // Declared after `shares` so that it is destroyed first. If a local read throws, the futures of
  // `std::async` wait for their threads in the destructor while `shares` still exists.
  std::vector<std::future<void>> beside;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (starts_beside(sources[i], request)) {
      // The index is captured by value because the loop goes on changing it while the thread runs;
      // everything else is captured by reference and outlives the thread.
      beside.push_back(
          std::async(std::launch::async, [&, i] { shares[i] = sources[i].read(request); }));
    }
  }
  // Two passes over the list put the local beside reads after all knowledge reads. The result
  // order is unaffected, since each share is stored by index.
  for (turn::ContextPlace place : {turn::ContextPlace::knowledge, turn::ContextPlace::beside}) {
    for (std::size_t i = 0; i < sources.size(); ++i) {
      if (sources[i].place == place && !starts_beside(sources[i], request)) {
        shares[i] = sources[i].read(request);
      }
    }
  }
  // Waits for each network read before the shares are returned; `get` also rethrows here what a
  // read threw on its thread.
  for (std::future<void>& read : beside) {
    read.get();
  }
  return shares;
}

// The knowledge in list order, then the business block of the facts it gave.
void add_knowledge(TurnContext& context, const TurnContextRequest& request,
                   std::span<const turn::ContextSource> sources,
                   const turn::ContextRequest& source_request) {
  std::vector<DomainFacts> facts;
  std::vector<std::string> failed;
  std::vector<turn::ContextShare> shares = read_knowledge(sources, source_request);
  // Facts and failed domains are taken out before the share is handed on, because `add_share` uses
  // only text and source. They are collected over all shares so that the turn gets a single
  // business block.
  for (turn::ContextShare& share : shares) {
    std::ranges::move(share.facts, std::back_inserter(facts));
    std::ranges::move(share.failed_domains, std::back_inserter(failed));
    add_share(context, std::move(share));
  }
  add_business_data(context, request, std::move(facts), std::move(failed));
}

// Reads one source after another on the calling thread and appends each share at once, so list
// order is message order within a place.
void add_placed(TurnContext& context, std::span<const turn::ContextSource> sources,
                turn::ContextPlace place, const turn::ContextRequest& request) {
  for (const turn::ContextSource& source : sources) {
    if (source.place == place) {
      add_share(context, source.read(request));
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

// The message's own terms, or the one thing it refers to when it names nothing.
std::vector<std::string> question_terms(std::string_view message,
                                        const std::optional<ReferringResolution>& referent) {
  std::vector<std::string> terms = extract_graph_terms(message);
  // The referent only fills in when the message yields no terms of its own; a message with terms
  // keeps exactly those, even if it also refers back to something.
  if (terms.empty() && referent) {
    terms.push_back(referent->entity);
  }
  return terms;
}

std::vector<turn::HistoryMessage> plain_history(std::span<const MessageRecord> history) {
  std::vector<turn::HistoryMessage> messages;
  messages.reserve(history.size());
  for (const MessageRecord& message : history) {
    messages.push_back({message.role, message.content});
  }
  return messages;
}

}  // namespace

TurnContext build_turn_context(runtime::AppState& state, const TurnContextRequest& request) {
  TurnContext context;
  context.budget = log_budget(request.message);
  // `terms` and `history` are named locals because `source_request` is used until the last closing
  // source is read, and they have to live that long.
  const std::vector<std::string> terms = question_terms(request.message, referent_of(request));
  const std::vector<turn::HistoryMessage> history = plain_history(request.history);
  const turn::ContextRequest source_request{.state = state,
                                            .question = request.message,
                                            .module = request.module,
                                            .history = history,
                                            .terms = terms,
                                            .shares = {.graph_terms = context.budget.graph_terms,
                                                       .nodes = context.budget.nodes,
                                                       .walk_nodes = context.budget.walk_nodes,
                                                       .memories = context.budget.memories},
                                            .account = request.account,
                                            .cloud = request.cloud,
                                            .domain_brains = request.domain_brains,
                                            .programs = request.programs};
  const std::span<const turn::ContextSource> sources = state.service<ChatService>().context_sources;
  add_knowledge(context, request, sources, source_request);
  // The outside shares are a const view of the request, so each is copied into `add_share` and the
  // request stays as it was.
  for (const turn::ContextShare& share : request.outside) {
    add_share(context, share);
  }
  if (request.app_action_not_executed) {
    add_system(context, std::string(kNothingExecuted));
  }
  add_placed(context, sources, turn::ContextPlace::instruction, source_request);
  // The history may hold more messages than the budget shows, for instance when a reference needed
  // a wider read. The sources get all of it, the model only the last `history_messages`.
  std::ranges::move(history_window(request.history, context.budget.history_messages),
                    std::back_inserter(context.messages));
  // Added behind the conversation, so these notes are the last thing the model reads.
  add_placed(context, sources, turn::ContextPlace::closing, source_request);
  return context;
}

}  // namespace mirevast::chat

#pragma once
// Everything a model sees on one chat turn apart from the user's words: the system messages
// (what the system knows that bears on the message, business data, notes on missing data, the
// persona, computed facts, the preferred style), then the tail of the conversation and, after it,
// the notes on what the user attributes to the assistant and on an ambiguous question. It never
// fails: a source that cannot be read is left out, and where the model could otherwise invent what
// is missing, a note says so.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ai_diru/chat.hpp"
#include "assistant/chat/business_context.hpp"
#include "assistant/chat/chat_event.hpp"
#include "assistant/chat/context/context_budget.hpp"
#include "assistant/chat/conversations/conversation_record.hpp"
#include "turn/context_source.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::chat {

using turn::TurnAccount;
using turn::TurnCloud;
// The released programs as the turn read them for its PC actions, empty when the list could not
// be read; none when the turn has not read it, and the persona reads it then.
using TurnPrograms = turn::ReleasedPrograms;

struct TurnContextRequest {
  std::string_view message = {};
  // The stored messages of the conversation, oldest first, the current one included.
  std::span<const MessageRecord> history = {};
  TurnAccount account = {};          // nobody signed in unless given
  const TurnCloud* cloud = nullptr;  // the knowledge graph is read only with it
  std::string_view module = {};      // the front end's module; "trading" is compared exactly
  // Business facts gathered before the turn and the names of domains that could not be read;
  // with `domain_brains` the turn's retrieval asks the domains' brains and adds theirs.
  std::span<const DomainFacts> domain_facts = {};
  std::vector<std::string> unreadable_domains = {};
  bool domain_brains = false;
  bool shop_data_unavailable = false;    // the shop snapshot of this turn failed
  bool app_action_not_executed = false;  // asked to open or start a program, nothing carried out
  TurnPrograms programs = std::nullopt;
  // What was fetched from outside for this turn (web results, a market analysis) or the notes
  // that stand in its place, in order.
  std::span<const turn::ContextShare> outside = {};
};

struct TurnContext {
  std::vector<ai::ChatMessage> messages;  // the provider request's messages, in order
  std::vector<ContextModuleEntry> modules;
  std::vector<std::string> domain_modules;
  ContextBudget budget;
  // The answer must then pass flag_trading_advice.
  bool trading_rule_added = false;
};

// The domains' shares come from the sources the chat service lists, each at its place.
TurnContext build_turn_context(runtime::AppState& state, const TurnContextRequest& request);

}  // namespace mirevast::chat

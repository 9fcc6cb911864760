#pragma once
// What a domain adds to the context of a model turn. A source reads its share from the turn's
// question, the figures of its budget and the account it was started for, and answers a system
// message, a line for the turn's list of sources, or business facts; the chat walks the
// sources in the order the composition root lists them, places each share and keeps its own
// parts (the budget, the conversation, the business block). A domain never sees the chat's
// conversation records or its budget rules, only the plain values here.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::turn {

// The sign-in a turn was started with: the cloud settings it loaded and the session, when
// someone is signed in. Each share resolves its account from this pair, so the keyring is asked
// once per turn and not once per share.
struct TurnAccount {
  cloud::CloudSettings settings = {};
  const cloud::CloudSession* session = nullptr;
};

// The hosted backend and the token its reads of this turn go with.
struct CloudAccess {
  cloud::CloudSettings settings;
  std::string access_token;
};

// The turn's cloud context: present in cloud mode with a signed-in account.
struct TurnCloud {
  CloudAccess access;
  std::string user_id;  // the account the token belongs to
};

// Whether the account a share was read for is signed out or replaced by now. A sign-in during
// the turn changes nothing read before it: the local scope was read then.
bool account_changed_mid_turn(runtime::AppState& state, const std::optional<std::string>& read_for);

// How much of each kind the turn's budget lets a source add; 0 for nodes or memories: no
// lookup at all.
struct ContextShares {
  std::size_t graph_terms = 0;  // search terms for the knowledge graph
  std::size_t nodes = 0;        // graph nodes
  std::size_t walk_nodes = 0;   // leading nodes whose links are walked
  std::size_t memories = 0;     // remembered items
};

// One stored message of the conversation.
struct HistoryMessage {
  std::string_view role;  // "assistant" exactly for the assistant's messages
  std::string_view content;
};

// The display names of the released programs as the turn read them for its PC actions; none
// when the turn has not read them, and a source that needs them reads them then.
using ReleasedPrograms = std::optional<std::vector<std::string>>;

struct ContextRequest {
  runtime::AppState& state;
  std::string_view question = {};
  std::string_view module = {};  // the front end's module; "trading" is compared exactly
  // The stored conversation, oldest first, the current message included.
  std::span<const HistoryMessage> history = {};
  // The question's key terms, or the one thing it refers to when it names nothing itself.
  std::span<const std::string> terms = {};
  ContextShares shares = {};
  TurnAccount account = {};          // nobody signed in unless given
  const TurnCloud* cloud = nullptr;  // the knowledge graph is read only with it
  bool domain_brains = false;        // ask the business domains' brains too
  const ReleasedPrograms& programs;
};

struct SourceNote {
  std::string label;
  std::vector<std::string> lines;
};

// What one business domain knows for the turn.
struct DomainFacts {
  std::string text;
  // Table names, mostly with a short German note: "payouts (manuell erfasst)".
  std::vector<std::string> sources;
  std::string domain;  // "payouts", "banking", "trading", "networking", "goals"
};

// Any part may be present or not.
struct ContextShare {
  std::optional<std::string> text = std::nullopt;  // a system message
  std::optional<SourceNote> source = std::nullopt;
  std::vector<DomainFacts> facts = {};           // for the chat's business block
  std::vector<std::string> failed_domains = {};  // those whose facts could not be read
};

// Where a share stands among the turn's messages, and when it is read.
enum class ContextPlace {
  knowledge,    // read one after another before the business block, whose facts they give
  beside,       // knowledge read on a thread of its own beside those when over_network says so
  instruction,  // after the business block and the outside data, read in its turn
  closing,      // after the conversation, where the model reads it right before answering
};

// What a model turn fetches from outside before its knowledge is read (web research, the
// market analysis of the trading page): the shares come back in the order their messages stand,
// after the business block.
struct OutsideRequest {
  std::string_view question;
  std::string_view module;
  bool research_off = false;  // the research budget is used up
  const TurnCloud* cloud = nullptr;
};
using OutsideFetch = std::vector<ContextShare> (*)(const OutsideRequest& request);

struct ContextSource {
  std::string_view name = {};
  ContextPlace place = ContextPlace::instruction;
  std::function<ContextShare(const ContextRequest&)> read = {};
  // Only for beside: whether this turn's read goes over the network; else it follows the
  // other knowledge reads on the turn's thread.
  bool (*over_network)(const ContextRequest&) = nullptr;
  // Whether it reads the whole stored conversation for this question, not only the messages
  // the model is shown; none: never.
  bool (*needs_whole_conversation)(std::string_view question) = nullptr;
};

}  // namespace mirevast::turn

// The agent's model over a chat provider: the run's conversation in the provider's terms, one
// round read to its end under the rules that keep an interrupted step from running, and a round
// against the local model server's stand-in.

#include <gtest/gtest.h>

#include <deque>

#include "ai_diru/ollama/mod.hpp"
#include "app/domain_services.hpp"
#include "assistant/agent/agent_error_commands.hpp"
#include "assistant/agent/model/provider_agent_model.hpp"
#include "db/pool.hpp"
#include "domains/settings/provider_settings.hpp"
#include "runtime/app_state.hpp"
#include "support/chat_stream_reading.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"
#include "support/ollama_double.hpp"

namespace mirevast::agent {
namespace {

using Item = ai::ChatStreamItem;

// An in-memory stream source that hands out a prepared list of results front to back, error
// results included, so a test fixes exactly what the round reader sees and in which order.
class ListedItems final : public ai::ChatStreamSource {
 public:
  explicit ListedItems(std::vector<ai::ChatStreamResult> items)
      : items_(items.begin(), items.end()) {}
  // An item leaves the queue as it is handed out. An empty queue reads as the end of the stream,
  // whether or not the list held a closing Done or CutOff item.
  std::optional<ai::ChatStreamResult> next() override {
    if (items_.empty()) {
      return std::nullopt;
    }
    ai::ChatStreamResult item = std::move(items_.front());
    items_.pop_front();
    return item;
  }

 private:
  std::deque<ai::ChatStreamResult> items_;
};

// Puts the list behind a real ChatStream, so read_model_round runs as it would over any other
// source. The default round 2 shows up in the ids made for calls, so the expected ids in the tests
// depend on it.
std::expected<ModelReply, std::string> round_of(std::vector<ai::ChatStreamResult> items,
                                                std::uint32_t round = 2) {
  ai::ChatStream stream(std::make_unique<ListedItems>(std::move(items)));
  return read_model_round(stream, round);
}

ai::ChatStreamResult text(std::string piece) {
  return Item{Item::Text{std::move(piece)}};
}
// The input is raw text rather than parsed JSON, which lets a test pass one that breaks off
// midway. An empty id plays a provider that gives its calls none.
ai::ChatStreamResult call(std::string id, std::string name, std::string input) {
  return Item{Item::ToolCall{std::move(id), std::move(name), std::move(input)}};
}
ai::ChatStreamResult done() {
  return Item{Item::Done{}};
}
ai::ChatStreamResult cut_off() {
  return Item{Item::CutOff{}};
}

TEST(ProviderAgentModel, ReadsARoundUnderTheRulesForInterruptedSteps) {
  const auto whole =
      round_of({text("Ich "), text("sehe nach."), call("", "invoice_list", "{}"),
                call("x7", "payout_list", R"({"limit":3})"), call("", "goal_list", "{}"), done()});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->text, "Ich sehe nach.");
  ASSERT_EQ(whole->calls.size(), 3u);
  // A call without an id gets one from the round and its place in it, counted from 1: round 2,
  // first call, gives "call-2-1". The second call keeps its own "x7" but still takes a place, so
  // the third becomes "call-2-3".
  EXPECT_EQ(whole->calls[0], (ProposedCall{"call-2-1", "invoice_list", Json::object()}));
  EXPECT_EQ(whole->calls[1], (ProposedCall{"x7", "payout_list", Json{{"limit", 3}}}));
  EXPECT_EQ(whole->calls[2].id, "call-2-3");

  // Cut off after a call: the call is dropped, the text says why.
  const auto cut = round_of({text("Ich lege an."), call("", "payout_create", "{}"), cut_off()});
  // The break does not fail the round, because there was something to show before it. The reply
  // counts as a whole one without calls, so nothing half-received can be carried out.
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->calls.empty());
  EXPECT_EQ(cut->text,
            "Ich lege an.\n\nDie Antwort wurde unterbrochen; der Schritt wird nicht "
            "ausgeführt.");
  // Nothing but the break, or an error item alone: the round fails with its text.
  EXPECT_EQ(round_of({cut_off()}), std::unexpected(std::string(kInterruptedRound)));
  // Text of spaces only does not count as something said, so the error stays the result instead of
  // being appended to blank text.
  EXPECT_EQ(
      round_of({text("  "), std::unexpected(ai::AiError::of(ai::AiErrorKind::LocalUnavailable))}),
      std::unexpected(ai::describe_ai_error(ai::AiError::of(ai::AiErrorKind::LocalUnavailable))));
  const auto failed_after_call =
      round_of({call("", "payout_create", "{}"), std::unexpected(ai::AiError::unknown("kaputt"))});
  // One call before the error is enough to make this a reply rather than a failure, even with no
  // text at all.
  ASSERT_TRUE(failed_after_call);
  EXPECT_TRUE(failed_after_call->calls.empty());
  // The note is set off by a blank line even when the text before it is empty, hence the leading
  // line breaks.
  EXPECT_EQ(failed_after_call->text,
            "\n\n" + ai::describe_ai_error(ai::AiError::unknown("kaputt")));
  // An input that is no JSON goes on as the text it was, for the gateway to refuse.
  const auto garbled = round_of({call("", "payout_list", R"({"limit":)"), done()});
  ASSERT_TRUE(garbled);
  // Json built from a string is a JSON string value and parses nothing, so this expects the broken
  // input back letter for letter inside a string.
  EXPECT_EQ(garbled->calls[0].input, Json(R"({"limit":)"));
}

TEST(ProviderAgentModel, GivesTheProviderTheConversationsBlocks) {
  // Covers both shapes of content: a plain string, and a list of blocks in which text, calls and
  // results are mixed and have to be sorted into separate fields of the message.
  const std::vector<Json> conversation{
      Json::parse(R"({"role":"user","content":"Zahle A"})"),
      Json::parse(R"({"role":"assistant","content":[{"type":"text","text":"Gern."},
        {"type":"tool_use","id":"call-1-1","name":"payout_create","input":{"amount_cents":5}}]})"),
      Json::parse(R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"call-1-1",
        "content":"{\"status\":\"ok\"}","is_error":false},{"type":"text","text":"danke"},
        {"type":"text","text":"weiter"}]})"),
  };
  const std::vector<ai::ChatMessage> messages = provider_messages(conversation);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].content, "Zahle A");
  EXPECT_EQ(messages[1].role, ai::ChatRole::Assistant);
  EXPECT_EQ(messages[1].content, "Gern.");
  ASSERT_EQ(messages[1].tool_calls.size(), 1u);
  EXPECT_EQ(messages[1].tool_calls[0].input_json, R"({"amount_cents":5})");
  ASSERT_EQ(messages[2].tool_results.size(), 1u);
  EXPECT_EQ(messages[2].tool_results[0].call_id, "call-1-1");
  // The result block names only the call it answers. The tool's name has to come from the earlier
  // tool_use block with the same id, "call-1-1".
  EXPECT_EQ(messages[2].tool_results[0].tool_name, "payout_create");
  EXPECT_EQ(messages[2].tool_results[0].content, R"({"status":"ok"})");
  // Text blocks that follow a result stay in the same message and are joined by a blank line.
  EXPECT_EQ(messages[2].content, "danke\n\nweiter");
}

// Wires a real application state to a live database and the local server's double. The state
// borrows the database's pool, so it is declared after the database and is destroyed before it.
class ProviderAgentModelWiring : public ::testing::Test {
 protected:
  ProviderAgentModelWiring() {
    // The empty deleter makes this shared pointer a mere loan: the database object owns the pool,
    // and a normal deleter would destroy it a second time.
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    // With the double's address as base URL, requests to the local provider end up in the double,
    // where a test can read them back.
    state.providers = ai::build_provider_registry(ai::LogSink{}, ollama.base_url());
    // Comes last, when pool, secrets and providers are already in the state.
    app::provide_domain_services(state);
  }

  // Stores the same model name for whichever provider is chosen; the local round later looks for
  // "llama3.1" in the request. It returns void because the ASSERT macros need that, and a failed
  // one leaves only this helper, not the test.
  void choose(std::string provider) {
    auto connection = live.pool().acquire();
    ASSERT_TRUE(
        settings::store_provider_settings(connection->get(), {std::move(provider), "llama3.1"}));
  }

  mirevast::testing::LiveDatabase live;
  test::OllamaDouble ollama;
  runtime::AppState state;
};

TEST_F(ProviderAgentModelWiring, AnAccountProviderWithoutAKeyCannotBeAsked) {
  choose("openai");
  // The secret store starts empty and the test puts no key in. The lack shows while the model is
  // being made, before any round is asked for.
  const auto model = make_agent_model(state);
  ASSERT_FALSE(model);
  EXPECT_EQ(to_failure(model.error()).message, "Kein API-Schlüssel hinterlegt.");
}

TEST_F(ProviderAgentModelWiring, AsksTheLocalServerWithTheToolsAndNamesItsCalls) {
  choose("ollama");
  // Two answers for two rounds: the first brings text and a tool call, the second only text.
  ollama.answer_rounds({test::tool_call_lines({{"payout_list", {{"limit", 2}}}}, "Moment."),
                        test::delta_lines({"Fertig."})});
  auto model = make_agent_model(state);
  ASSERT_TRUE(model);
  const std::vector<ToolDefinition> tools{
      {"payout_list", "Listet.",
       Json::parse(R"({"type":"object","properties":{"limit":{"type":"integer"}}})")}};
  std::vector<Json> conversation{Json{{"role", "user"}, {"content", "Zeig"}}};
  const auto first = (*model)->complete("run-1", conversation, tools);
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->text, "Moment.");
  ASSERT_EQ(first->calls.size(), 1u);
  // The scripted call is given no id, so it is named by round and place here too: first round,
  // first call.
  EXPECT_EQ(first->calls[0], (ProposedCall{"call-1-1", "payout_list", Json{{"limit", 2}}}));
  const Json body = Json::parse(ollama.requests().back().body);
  EXPECT_EQ(body["model"], "llama3.1");
  EXPECT_EQ(body["tools"][0]["function"]["parameters"]["properties"]["limit"]["type"], "integer");

  // The test takes the caller's part and appends the call and its result itself. Both carry
  // "call-1-1", which is how the result finds its tool's name.
  conversation.push_back(Json::parse(
      R"({"role":"assistant","content":[{"type":"tool_use","id":"call-1-1","name":"payout_list","input":{"limit":2}}]})"));
  conversation.push_back(Json::parse(
      R"({"role":"user","content":[{"type":"tool_result","tool_use_id":"call-1-1","content":"[]"}]})"));
  const auto second = (*model)->complete("run-1", conversation, tools);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->text, "Fertig.");
  EXPECT_TRUE(second->calls.empty());
  const Json asked = Json::parse(ollama.requests().back().body);
  // Index 2 is the result, after the user's request and the assistant's call. The local server is
  // sent the tool's name in place of the call's id.
  EXPECT_EQ(asked["messages"][2],
            (Json{{"role", "tool"}, {"content", "[]"}, {"tool_name", "payout_list"}}));
}

}  // namespace
}  // namespace mirevast::agent

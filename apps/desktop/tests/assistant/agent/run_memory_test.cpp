// A run's stored state: written canonically and read back to the same text, refused as a whole
// when any part of it does not read, and the calls of its round that still wait.

#include <gtest/gtest.h>

#include "assistant/agent/run/run_memory.hpp"

namespace mirevast::agent {
namespace {

// Fills every part that can be stored: a completed operation, a half-answered round, and steps
// with and without an operation id and with either value of replayed.
RunMemory sample_memory() {
  RunMemory memory = new_run_memory("Lege die Auszahlung an");
  memory.conversation.push_back(Json::parse(
      R"({"role":"assistant","content":[{"type":"tool_use","id":"c1","name":"payout_create","input":{"b":1e-5,"a":100.0}}]})"));
  memory.completed["op-1"] = ok_outcome("Angelegt.", Json{{"id", "p1"}});
  // Of the two calls, "c2" already has its result and "c1" is still asked about. The input's
  // members are out of order and its numbers, 1e-5 and 100.0, can be written in more than one way,
  // so the canonical form has something to settle.
  memory.pending = PendingRound{{{"c1", "payout_create", Json{{"b", 1e-5}, {"a", 100.0}}},
                                 {"c2", "payout_list", Json::object()}},
                                {{"c2", Json{{"type", "tool_result"}}}},
                                {"c1"},
                                {"lieber morgen"}};
  memory.steps.push_back({"payout_list", Json::object(), std::nullopt, OutcomeStatus::ok, "Liste",
                          Json{{"n", 2}}, false});
  memory.steps.push_back({"payout_create", Json{{"a", 1}}, "op-1", OutcomeStatus::unknown, "Unklar",
                          Json{{"operation_id", "op-1"}}, true});
  return memory;
}

TEST(RunMemory, ReadsBackToTheSameCanonicalText) {
  const std::string text = run_memory_text(sample_memory());
  // Members come out sorted, 1e-5 is written without an exponent and 100.0 keeps its fraction.
  EXPECT_NE(text.find(R"("input":{"a":100.0,"b":0.00001})"), std::string::npos) << text;
  EXPECT_TRUE(
      text.starts_with(R"({"conversation":[{"content":"Lege die Auszahlung an","role":"user"},)"))
      << text;
  const auto read = parse_run_memory(text);
  ASSERT_TRUE(read) << read.error();
  // Writing the parsed memory again must give the same text, which also catches a member that was
  // read but changed on the way.
  EXPECT_EQ(run_memory_text(*read), text);
  EXPECT_EQ(read->steps, sample_memory().steps);
  EXPECT_EQ(read->completed, sample_memory().completed);
  ASSERT_TRUE(read->pending);
  EXPECT_EQ(read->pending->asking, std::vector<std::string>{"c1"});
}

TEST(RunMemory, RefusesADocumentOfWhichAnyPartDoesNotRead) {
  const std::string good = run_memory_text(sample_memory());
  // Changes the first occurrence in the good text. The searched piece must be there: if it is not,
  // std::string::replace throws for a position outside the text.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // In turn: broken JSON, no object at all, a missing member, an unknown status, a number for a
  // boolean, a member given twice at the top and deep inside a call, a pair with three elements,
  // and a number for an id.
  for (const std::string& text : {
           std::string("{"),
           std::string("[]"),
           replaced(R"("steps":)", R"("stairs":)"),
           replaced(R"("status":"unknown")", R"("status":"maybe")"),
           replaced(R"("replayed":true)", R"("replayed":1)"),
           replaced(R"({"conversation":)", R"({"conversation":[],"conversation":)"),
           replaced(R"("id":"c1","name")", R"("id":"c1","id":"c9","name")"),
           replaced(R"([["c2",)", R"([["c2",1,)"),
           replaced(R"("asking":["c1"])", R"("asking":[1])"),
       }) {
    EXPECT_FALSE(parse_run_memory(text)) << text;
  }
  // Members it does not know are passed over; an absent pending round is none.
  const auto extra =
      parse_run_memory(replaced(R"({"conversation":)", R"({"later":1,"conversation":)"));
  EXPECT_TRUE(extra);
  const auto bare = parse_run_memory(R"({"conversation":[],"completed":{},"steps":[]})");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->pending);
}

TEST(RunMemory, OpenConfirmationsAreTheAskedCallsWithoutAResult) {
  std::optional<PendingRound> round = PendingRound{};
  for (const char* id : {"c1", "c2", "c3"}) {
    round->calls.push_back({id, "payout_create", Json::object()});
  }
  // The order of asking is the reverse of the calls, and "c2" is not asked about. The open ones
  // must come back in the order of the calls: "c1", then "c3".
  round->asking = {"c3", "c1"};
  std::vector<std::string> open;
  for (const ProposedCall* call : open_confirmations(round)) {
    open.push_back(call->id);
  }
  EXPECT_EQ(open, (std::vector<std::string>{"c1", "c3"}));
  // A result closes the question for "c1" and leaves only "c3", although both ids still stand in
  // the list of asked calls.
  round->results.emplace_back("c1", Json::object());
  EXPECT_EQ(open_confirmations(round).size(), 1u);
  // No pending round at all is valid input and simply has nothing open.
  const std::optional<PendingRound> none;
  EXPECT_TRUE(open_confirmations(none).empty());
}

}  // namespace
}  // namespace mirevast::agent

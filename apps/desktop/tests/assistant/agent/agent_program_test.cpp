// Tasks through the real program: `mirevast call` against the loopback hosted backend, signed
// in to organisation o1, whose hosted AI chat is the agent's model. The chat answers each
// request by its round (the number of assistant entries it holds).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "base/canonical_json.hpp"
#include "base/json.hpp"
#include "base/sha256.hpp"
#include "support/hosted/ai_chat_function.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/payout_functions.hpp"
#include "support/program_script.hpp"
#include "support/started_profile.hpp"

namespace mirevast::testing {
namespace {

constexpr const char* kOlga = "olga@example.test";
constexpr const char* kPassword = "passwort-olga";

// Used three ways in the approval test: as the proposed arguments, as the arguments the user must
// be shown, and as the input of the expected operation id. Changing a value here changes that id,
// and the amount and description are also written out again in the checks on the booked row.
const Json kPayout = {{"amount_cents", 4200},
                      {"description", "Miete"},
                      {"currency", "EUR"},
                      {"occurred_on", "2025-03-01"}};

// Each test gets a backend and a started profile of its own, so counts of runs and model requests
// start at zero.
class AgentProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body is then not run, so no test meets the still
    // empty profile.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
    }
    serve_payout_functions(backend);
    backend.add_organization("o1", "Erste GmbH");
    backend.add_membership(backend.add_user({.email = kOlga, .password = kPassword}), "o1");
    started.emplace(Program::shipped);
  }

  // Kept out of SetUp because one test first looks at what the program answers while signed out.
  void sign_in() {
    const ProgramResult signed_in =
        run_script(started->profile(), sign_in_lines(backend, kOlga, kPassword));
    ASSERT_EQ(signed_in.exit_code, 0) << signed_in.out;
  }

  // The answer of one call, or its error object: the last line, after the events it sent.
  Json call(const std::string& name, const Json& args) {
    const ProgramResult result = run_program(started->profile(), {"call", name, args.dump()});
    // Trailing newlines go first, or the search for the last line would find an empty one. If the
    // output is a single line, rfind gives npos, and npos + 1 wraps to 0, so the whole text is
    // parsed.
    std::string last = result.out;
    while (!last.empty() && last.back() == '\n') {
      last.pop_back();
    }
    // Parsing without exceptions turns broken output into a discarded value, which the next check
    // reports together with everything the program printed.
    const auto document = Json::parse(last.substr(last.rfind('\n') + 1), nullptr, false);
    EXPECT_FALSE(document.is_discarded()) << result.out;
    return document;
  }

  Json task(const std::string& prompt, const Json& extra = Json::object()) {
    Json args{{"prompt", prompt}, {"confirmations", Json::array()}};
    // Keys in extra win over the defaults, which is how a continuation replaces the empty
    // confirmations and adds its runId.
    args.update(extra);
    return call("agent_run_task", args);
  }

  std::int64_t runs() {
    // Starts at -1 so that a query that yields no row cannot pass for an empty table.
    std::int64_t count = -1;
    started->with_database([&](sqlite3* db) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, "SELECT count(*) FROM agent_runs", -1, &stmt, nullptr);
      if (sqlite3_step(stmt) == SQLITE_ROW) {
        count = sqlite3_column_int64(stmt, 0);
      }
      sqlite3_finalize(stmt);
    });
    return count;
  }

  // Needs at least one request to have reached the chat, since back() on an empty list is
  // undefined.
  Json last_request() { return ai_chat_bodies(backend).back(); }
  std::size_t model_calls() const { return ai_chat_bodies(backend).size(); }

  // Every round proposes the same calls, without text, under ids of its own.
  void propose_for_ever(const std::vector<std::string>& tools) {
    // One round more than the 12 model calls a run may make, so the run meets its own limit before
    // the script runs out of answers.
    std::vector<AiChatScript> rounds(13);
    for (std::size_t round = 0; round < rounds.size(); ++round) {
      for (std::size_t i = 0; i < tools.size(); ++i) {
        // The round and the position make the id unique, for example call-2-1 for the second tool
        // of the third round.
        rounds[round].lines.push_back(tool_use_line(
            "call-" + std::to_string(round) + "-" + std::to_string(i), tools[i], Json::object()));
      }
      rounds[round].lines.push_back(done_line());
    }
    chat->script(std::move(rounds));
  }

  // Has to stay above the chat, whose initialiser already uses the backend.
  HostedBackend backend;
  std::shared_ptr<AiChatFunction> chat = AiChatFunction::serve(backend);
  std::optional<StartedProfile> started;
};

TEST_F(AgentProgramTest, SignedOutNothingRunsAndABlankTaskIsRefused) {
  // The whole answer is compared, so a refusal carries a message and nothing else.
  EXPECT_EQ(task("x"), (Json{{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  EXPECT_EQ(call("agent_open_runs", Json::object()), Json::array());
  const Json tools = call("agent_available_tools", Json::object());
  // The tool list is available without a session; only the task itself asks for a sign-in.
  ASSERT_EQ(tools.size(), 43u);
  EXPECT_EQ(tools[0].dump(),
            R"({"name":"invoice_list","description":"Listet die Rechnungen des Kontos mit Nummer, )"
            R"(Kunde, Betrag und Status. Voraussetzung: Angemeldetes Konto. Erfolg bedeutet: Eine )"
            R"(Liste, auch wenn sie leer ist."})");
  // Index 42 is the last of the 43 entries, so together with the first one this pins both ends of
  // the order.
  EXPECT_EQ(tools[42]["name"], "open_path");
  for (const Json& tool : tools) {
    EXPECT_NE(tool["name"], "invoice_xrechnung");
  }
  sign_in();
  EXPECT_EQ(task(" "), (Json{{"message", "Die Aufgabe ist leer."}}));
  // Both refusals came before anything was stored or sent: there is no run row and no model
  // request, although the second one was made while signed in.
  EXPECT_EQ(runs(), 0);
  EXPECT_EQ(model_calls(), 0u);
}

TEST_F(AgentProgramTest, ARiskyStepWaitsForTheApprovalOfExactlyWhatWasShown) {
  sign_in();
  // The first reply proposes the payout and pauses the run. The second is only fetched once the
  // approved call has been carried out.
  chat->script({{.lines = {delta_line("Ich lege sie an."),
                           tool_use_line("call-1-1", "payout_create", kPayout), done_line()}},
                streamed_reply({"Fertig."})});
  const Json paused = task("Lege die Miete an");
  ASSERT_EQ(paused["status"], "awaiting_confirmation") << paused.dump();
  const std::string run_id = paused["runId"];
  EXPECT_TRUE(std::regex_match(run_id, std::regex(R"(^run-\d+-\d+$)"))) << run_id;
  // The call that waits is also recorded as a step, with the status denied. The step of the
  // approved call follows it at index 1.
  EXPECT_EQ(paused["steps"][0]["status"], "denied");
  EXPECT_EQ(paused["steps"][0]["message"],
            "„payout_create“ (medium) braucht eine ausdrückliche Bestätigung.");
  ASSERT_EQ(paused["pending"].size(), 1u);
  const Json& pending = paused["pending"][0];
  EXPECT_EQ(pending["callId"], "call-1-1");
  EXPECT_EQ(pending["tool"], "payout_create");
  // Compared in canonical form, so the order of the keys plays no part.
  EXPECT_EQ(base::canonical_json(pending["arguments"]), base::canonical_json(kPayout));
  EXPECT_EQ(pending["risk"], "medium");
  EXPECT_TRUE(pending["summary"].is_string());
  const Json asked = last_request();
  EXPECT_EQ(asked["tools"].size(), 43u);
  EXPECT_EQ(asked["messages"], Json::parse(R"([{"role":"user","content":"Lege die Miete an"}])"));

  const Json open = call("agent_open_runs", Json::object());
  ASSERT_EQ(open.size(), 1u);
  // Asked in a new program start, so the open run and its pending call must have come from storage
  // and not from memory.
  EXPECT_EQ(open[0]["runId"], run_id);
  EXPECT_EQ(open[0]["status"], "awaiting_confirmation");
  EXPECT_EQ(base::canonical_json(open[0]["pending"]), base::canonical_json(paused["pending"]));

  // The same values in another key order. The approval has to match by content, since a client may
  // not send the keys back as it got them.
  const Json reordered = Json::parse(
      R"({"occurred_on":"2025-03-01","currency":"EUR","description":"Miete","amount_cents":4200})");
  const Json approval = Json::array({Json{{"callId", "call-1-1"},
                                          {"tool", "payout_create"},
                                          {"arguments", reordered},
                                          {"decision", "approve"}}});
  // An approval together with a non-empty prompt is refused, because the added text could mean
  // something other than the call that was shown.
  EXPECT_EQ(
      task("bitte", {{"runId", run_id}, {"confirmations", approval}}),
      (Json{{"message",
             "Eine Freigabe gilt für genau die gezeigten Angaben. Mit einer Ergänzung ist das "
             "ein Änderungswunsch — bitte „Ändern“ wählen, damit die Aktion mit den neuen "
             "Werten neu vorgeschlagen wird."}}));
  // Still only the request that led to the pause: the refusal cost no model call.
  EXPECT_EQ(model_calls(), 1u);

  // The same approval with an empty prompt goes through, which also shows that the refused attempt
  // left the run open and its pending call intact.
  const Json done = task("", {{"runId", run_id}, {"confirmations", approval}});
  ASSERT_EQ(done["status"], "finished") << done.dump();
  EXPECT_EQ(done["text"], "Fertig.");
  const Json& step = done["steps"][1];
  // Rebuilds the id by hand: the hash of the canonical arguments is joined to the run id and the
  // tool name with the separator 0x1f, hashed again and cut to 32 hex digits. With "op-" in front
  // that makes 35 characters. The same call in the same run therefore gives the same id on a
  // retry.
  const std::string digest = base::sha256_hex(base::canonical_json(kPayout));
  const std::string operation_id =
      "op-" + base::sha256_hex(run_id + "\x1f" + "payout_create" + "\x1f" + digest).substr(0, 32);
  EXPECT_EQ(step["operationId"], operation_id);
  // The approved payout was made, once, at the backend, under the step's operation id.
  EXPECT_EQ(step["status"], "ok") << step.dump();
  const Json booked = backend.query(
      "SELECT amount_cents, description FROM payouts WHERE agent_operation_id = ?", {operation_id});
  ASSERT_EQ(booked.size(), 1u) << booked.dump();
  EXPECT_EQ(booked[0]["amount_cents"], 4200);
  EXPECT_EQ(booked[0]["description"], "Miete");
  // The next request answers the call with its outcome.
  const Json answered = last_request()["messages"];
  // The prompt, the assistant's turn and the result, which is sent in the user role. The tool call
  // is the last block of the assistant's turn because the text came before it.
  ASSERT_EQ(answered.size(), 3u);
  EXPECT_EQ(answered[1]["role"], "assistant");
  EXPECT_EQ(answered[1]["content"].back()["name"], "payout_create");
  EXPECT_EQ(answered[2]["role"], "user");
  EXPECT_EQ(answered[2]["content"][0]["type"], "tool_result");
  EXPECT_EQ(answered[2]["content"][0]["tool_use_id"], "call-1-1");
  EXPECT_EQ(call("agent_open_runs", Json::object()), Json::array());
}

TEST_F(AgentProgramTest, ModulesNarrowTheToolsOfTheRound) {
  sign_in();
  chat->script({streamed_reply({"Nichts zu tun."})});
  // Of the two modules only payouts contributes tools; kalender adds none and is no error. The
  // comparison covers the order of the names too.
  const Json done =
      task("Zeig mir die Auszahlungen", {{"modules", Json::array({"payouts", "kalender"})}});
  EXPECT_EQ(done["status"], "finished") << done.dump();
  std::vector<std::string> names;
  const Json asked = last_request();
  for (const Json& tool : asked["tools"]) {
    names.push_back(tool["name"]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"payout_list", "payout_create", "payout_update"}))
      << asked.dump();
}

TEST_F(AgentProgramTest, ARunStopsAtItsLimits) {
  sign_in();
  // One call per round: after 12 rounds only 12 of the 24 allowed steps are used, so the limit on
  // model calls is the one that ends the run.
  propose_for_ever({"invoice_list"});
  const Json calls = task("Prüfe die Rechnungen");
  EXPECT_EQ(calls["status"], "stopped") << calls.dump();
  EXPECT_EQ(calls["stopped"],
            "Die Aufgabe hat die Grenze von 12 Modellaufrufen erreicht (12 verbraucht).");
  EXPECT_EQ(calls["modelCalls"], 12);
  EXPECT_EQ(model_calls(), 12u);

  // Three calls per round reach 24 steps after 8 rounds, well before the twelfth model call, so
  // this time the step limit ends the run.
  propose_for_ever({"invoice_list", "payout_list", "goal_list"});
  const Json steps = task("Prüfe alles");
  EXPECT_EQ(steps["stopped"],
            "Die Aufgabe hat die Grenze von 24 Schritten erreicht (24 ausgeführt). Was bis hierhin "
            "erledigt wurde, bleibt bestehen.");
  EXPECT_EQ(steps["steps"].size(), 24u);
}

}  // namespace
}  // namespace mirevast::testing

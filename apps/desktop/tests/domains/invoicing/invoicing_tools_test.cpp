// The agent's invoice tools against the loopback hosted backend, signed in to organisation o1:
// the list counted by the backend, a new invoice behind the money-write guard and its write
// intent, a payment, a PDF, and a whole run from the proposal through the owner's approval to
// the repeat that is answered from the run's record.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "assistant/agent/agent_doubles.hpp"
#include "assistant/agent/agent_tasks.hpp"
#include "domains/invoicing/cloud_invoice_fixture.hpp"
#include "domains/write_intents/write_intent_store.hpp"
#include "support/hosted/hosted_fault.hpp"
#include "support/hosted/path_requests.hpp"
#include "support/recording_events.hpp"
#include "tools/arm_call.hpp"
#include "tools/money_text.hpp"

namespace mirevast::agent {
namespace {

using testing::execute_tool;

// Drives the agent's invoice tools from their arguments to the outcome and checks the traces a
// call leaves: the requests the backend logged, the rows in write_intents and the recorded domain
// events. Most tests call a single tool through run, on the state, backend and database of the
// inherited fixture. The operation id ties the traces together, as it names the intent, travels in
// the RPC body and marks a repeat. The approval test goes through run_agent_task instead, with a
// scripted model, and picks the run up again by its id.
constexpr std::string_view kCreateRpc = "/rest/v1/rpc/create_commerce_invoice";

// Two units at 5000 cents make 10000 net; 19 % adds 1900, which gives the 11900 cents and "EUR
// 119.00" expected below.
Json bars_mueller_invoice() {
  return {{"customer_name", "Bars Müller"},
          {"issued_on", "2025-03-20"},
          {"tax_rate_bp", 1900},
          {"currency", "EUR"},
          {"items", {{{"description", "Beratung"}, {"quantity", 2}, {"unit_price_cents", 5000}}}}};
}

// Without a run id the task starts a new run. With one it continues that run, and the
// confirmations answer the calls left pending there.
TaskRequest task(std::string prompt, std::optional<std::string> run_id = std::nullopt,
                 std::vector<ConfirmationInput> confirmations = {}) {
  return {std::move(prompt), std::move(run_id), std::move(confirmations), std::nullopt};
}

// Adds an event recorder and short ways to call a tool, count intents and end the session to the
// signed-in cloud fixture.
class InvoiceArmsTest : public invoicing::CloudInvoiceTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, so the recorder goes into a state that is already prepared and
    // is in place before the test's own calls.
    CloudInvoiceTest::SetUp();
    state.events = events;
  }

  // Calls that leave out the id share op-test-1. A test that books something passes its own, since
  // a second creation under the same id is answered as a repeat of the first.
  ToolOutcome run(std::string_view tool, Json arguments, std::string operation_id = "op-test-1") {
    return execute_tool(state, tool, std::move(arguments), std::move(operation_id));
  }

  std::vector<mirevast::testing::LoggedRequest> requests_to(std::string_view path) {
    return mirevast::testing::requests_on_path(backend.requests(), path);
  }

  // An intent stays pending while the outcome of its write is not known. Settled and refused ones
  // are not counted.
  std::int64_t pending_intents() {
    return count("SELECT count(*) FROM write_intents WHERE status = 'pending'");
  }
  std::int64_t count(const std::string& sql) { return live.integer(sql); }

  // Drops the stored session from the keyring, without a request to the backend.
  void sign_out() { ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry)); }

  // Held by the fixture as well as by the state, so a test can read the payloads after the tool
  // has run.
  std::shared_ptr<mirevast::testing::RecordingEvents> events =
      std::make_shared<mirevast::testing::RecordingEvents>();
};

TEST_F(InvoiceArmsTest, TheListIsCountedByTheBackendAndNeedsASignedInAccount) {
  const ToolOutcome empty = run("invoice_list", Json::object());
  EXPECT_EQ(empty.message, "0 Rechnung(en).");
  const std::string id = create();
  // The first listing and create have already reached the backend; without this the count of one
  // read below would not hold.
  backend.clear_requests();
  // An argument the tool does not know is ignored, not refused.
  const ToolOutcome listed = run("invoice_list", {{"ignored", 1}});
  EXPECT_EQ(listed.status, OutcomeStatus::ok);
  EXPECT_EQ(listed.message, "1 Rechnung(en).");
  EXPECT_EQ(listed.evidence["store"], "cloud");
  EXPECT_EQ(listed.evidence["count"], 1);
  EXPECT_EQ(listed.evidence["items"][0]["id"], id);
  EXPECT_FALSE(listed.evidence["items"][0].contains("status"));
  const auto reads = requests_to("/rest/v1/commerce_invoices");
  ASSERT_EQ(reads.size(), 1u);
  // In PostgREST, count=exact asks for the total number of matches along with the rows, and the
  // range 0-49 limits those rows to fifty. One request therefore yields both figures.
  EXPECT_EQ(reads[0].header("Prefer"), "count=exact");
  EXPECT_EQ(reads[0].header("Range"), "0-49");

  sign_out();
  backend.clear_requests();
  const ToolOutcome signed_out = run("invoice_list", Json::object());
  EXPECT_EQ(signed_out, failed_outcome("Bitte melde dich an, um Mirevast zu nutzen."));
  // The missing session is noticed before anything is sent.
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(InvoiceArmsTest, ManyInvoicesAreCountedWhileOnlyFiftyAreListed) {
  // Two rows more than the fifty that are listed. Ids and creation times both rise with i, so
  // RE-51 is the newest and must lead the list.
  for (int i = 0; i < 52; ++i) {
    backend.execute(
        "INSERT INTO commerce_invoices (id, organization_id, invoice_number, issued_on, "
        "customer_name, customer_address, tax_rate_bp, subtotal_cents, tax_cents, "
        "total_cents, currency, status, created_at) VALUES ('inv" +
        std::to_string(100 + i) + "', 'o1', 'RE-" + std::to_string(i) +
        "', '2025-03-01', 'K', '', 0, 100, 0, 100, 'EUR', 'issued', '2025-03-01T00:00:" +
        std::to_string(10 + i) + "Z')");
  }
  const ToolOutcome listed = run("invoice_list", Json::object());
  // 52 is the backend's total, while items holds the first fifty. Counting the items would report
  // too few.
  EXPECT_EQ(listed.evidence["count"], 52) << listed.message;
  EXPECT_EQ(listed.evidence["items"].size(), 50u);
  EXPECT_EQ(listed.evidence["items"][0]["number"], "RE-51");
  EXPECT_TRUE(listed.message.starts_with("52 Rechnung(en). Die ersten 50 sind hier aufgeführt"))
      << listed.message;
}

TEST_F(InvoiceArmsTest, ANewInvoiceCarriesItsOperationAndSettlesItsIntent) {
  const ToolOutcome created = run("invoice_create", bars_mueller_invoice(), "op-bars-1");
  ASSERT_EQ(created.status, OutcomeStatus::ok) << created.message;
  // The backend assigns the number, so the pattern checks only the form of the sentence; the
  // amount is checked on its own below.
  EXPECT_TRUE(std::regex_match(created.message,
                               std::regex(R"(^Rechnung \S+ über EUR \d+\.\d{2} angelegt\.$)")))
      << created.message;
  EXPECT_EQ(created.evidence["total_cents"], 11900);
  EXPECT_NE(created.message.find("EUR 119.00"), std::string::npos);
  const auto rpcs = requests_to(kCreateRpc);
  ASSERT_EQ(rpcs.size(), 1u);
  EXPECT_EQ(Json::parse(rpcs[0].body)["p_agent_operation_id"], "op-bars-1");
  EXPECT_EQ(pending_intents(), 0);
  // The intent's id is the operation id itself, and it keeps the id of the created invoice as its
  // result, which links the local row to the cloud record.
  EXPECT_EQ(count("SELECT count(*) FROM write_intents WHERE id = 'op-bars-1' AND kind = 'invoice' "
                  "AND status = 'settled' AND result_id = '" +
                  created.evidence["invoice_id"].get<std::string>() + "'"),
            1);
  // One event names both domains, so a single creation does not announce itself twice.
  EXPECT_EQ(events->payloads("mirevast://domain-changed"),
            std::vector<std::string>{R"({"domains":["invoices","commerce"]})"});

  // The same operation id brings back the existing invoice, marked reused. The count of RPCs stays
  // at one, so the answer comes without a second creation.
  const ToolOutcome again = run("invoice_create", bars_mueller_invoice(), "op-bars-1");
  EXPECT_EQ(again.evidence["reused"], true);
  EXPECT_EQ(again.evidence["invoice_id"], created.evidence["invoice_id"]);
  EXPECT_NE(again.message.find("bestand aus diesem Vorgang bereits"), std::string::npos);
  EXPECT_EQ(requests_to(kCreateRpc).size(), 1u);

  // A blank name is turned down after the intent was opened. The intent must end as refused, or it
  // would linger as a write of unknown outcome.
  Json nobody = bars_mueller_invoice();
  nobody["customer_name"] = " ";
  const ToolOutcome refused = run("invoice_create", nobody, "op-bars-2");
  EXPECT_EQ(refused, failed_outcome("Der Kundenname darf nicht leer sein."));
  EXPECT_EQ(
      count("SELECT count(*) FROM write_intents WHERE id = 'op-bars-2' AND status = 'refused'"), 1);
}

TEST_F(InvoiceArmsTest, TheAssistantBooksNoInvoiceWhileTheIssuerLacksItsTaxIdentity) {
  // A single space counts as missing just like the empty string, so neither tax number nor VAT id
  // is there.
  invoicing::change_invoice_settings(commands, {{"issuerTaxNumber", " "}, {"issuerVatId", ""}});
  backend.clear_requests();
  const ToolOutcome refused = run("invoice_create", bars_mueller_invoice(), "op-bars-3");
  EXPECT_EQ(refused,
            failed_outcome("Die Rechnung wurde nicht angelegt, es ist keine Rechnungsnummer "
                           "vergeben: In den Rechnungseinstellungen fehlt noch die Steuernummer "
                           "oder USt-IdNr. Bitte auf der Seite „Rechnungen“ unten unter "
                           "„Rechnungseinstellungen“ ergänzen und speichern."));
  // The message promises that no number was given out. That holds because the refusal comes before
  // the creating RPC.
  EXPECT_TRUE(requests_to(kCreateRpc).empty());
  EXPECT_EQ(
      count("SELECT count(*) FROM write_intents WHERE id = 'op-bars-3' AND status = 'refused'"), 1);
}

TEST_F(InvoiceArmsTest, ACreationWhoseAnswerIsLostIsUnknownAndTheRetryFindsIt) {
  // The backend carries out the creation and then cuts the connection, so the invoice exists
  // although the tool gets no answer. The fault strikes once, which leaves the retry undisturbed.
  backend.add_fault({.method = "POST",
                     .path_prefix = std::string(kCreateRpc),
                     .action = mirevast::testing::FaultAction::serve_then_cut,
                     .times = 1});
  const ToolOutcome lost = run("invoice_create", bars_mueller_invoice(), "op-lost");
  // Unknown rather than failed, since a failure would invite a fresh attempt and a second invoice.
  // The evidence carries the operation id and the intent stays pending, which is what a retry
  // needs.
  EXPECT_EQ(lost.status, OutcomeStatus::unknown);
  EXPECT_TRUE(lost.message.starts_with("Cloud nicht erreichbar")) << lost.message;
  EXPECT_EQ(lost.evidence, (Json{{"operation_id", "op-lost"}}));
  EXPECT_EQ(pending_intents(), 1);

  // The retry under the same id finds the invoice that was created, settles the intent and sends
  // no second creation.
  const ToolOutcome found = run("invoice_create", bars_mueller_invoice(), "op-lost");
  EXPECT_EQ(found.status, OutcomeStatus::ok) << found.message;
  EXPECT_EQ(found.evidence["reused"], true);
  EXPECT_EQ(requests_to(kCreateRpc).size(), 1u);
  EXPECT_EQ(pending_intents(), 0);
}

TEST_F(InvoiceArmsTest, ALostCreationShowsAmongThePagesAttemptsAndHoldsTheOwnerNotBack) {
  backend.add_fault({.method = "POST",
                     .path_prefix = std::string(kCreateRpc),
                     .action = mirevast::testing::FaultAction::serve_then_cut,
                     .times = 1});
  // Leaves an invoice in the cloud and a pending intent on the device, the state the rest of the
  // test looks at.
  ASSERT_EQ(run("invoice_create", bars_mueller_invoice(), "op-lost").status,
            OutcomeStatus::unknown);

  // The invoice page reads the new invoice's record, kind "invoice" and target "".
  auto connection = state.pool->acquire();
  ASSERT_TRUE(connection);
  // Read from the intent, so the lookup uses exactly the scope under which the tool stored it.
  const std::string scope = live.text("SELECT scope FROM write_intents WHERE id = 'op-lost'");
  const auto unresolved =
      write_intents::unresolved_for_record(connection->get(), scope, "invoice", "");
  ASSERT_TRUE(unresolved);
  ASSERT_EQ(unresolved->size(), 1u);
  EXPECT_EQ(unresolved->front().id, "op-lost");
  EXPECT_EQ(unresolved->front().origin, "agent");
  // The attempt is shown with its origin, but blocking 0 means it does not hold up other writes to
  // the same target.
  EXPECT_EQ(unresolved->front().blocking, 0);

  // The owner's next attempt on the page, and the agent's next call, both go ahead.
  const auto owner = write_intents::open_write_intent(connection->get(), scope, "page-1", "invoice",
                                                      "", R"({"customerName":"B"})");
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->result, write_intents::OpenResult::started);
  // The lost intent and page-1 are both open by now, and a call for another customer under a new
  // id still goes through.
  Json other = bars_mueller_invoice();
  other["customer_name"] = "Café Sommer";
  EXPECT_EQ(run("invoice_create", other, "op-next").status, OutcomeStatus::ok);
}

TEST_F(InvoiceArmsTest, APaymentIsBookedOnAnInvoiceOfTheAccount) {
  const std::string id = create();
  const ToolOutcome paid =
      run("invoice_record_payment",
          {{"invoice_id", " " + id + " "}, {"amount_cents", 1999}, {"paid_on", "2025-03-25"}},
          "op-pay-1");
  ASSERT_EQ(paid.status, OutcomeStatus::ok) << paid.message;
  EXPECT_TRUE(paid.message.starts_with("19,99 € auf Rechnung ")) << paid.message;
  EXPECT_EQ(paid.evidence["method"], "bank_transfer");
  EXPECT_EQ(Json::parse(requests_to("/rest/v1/rpc/record_commerce_invoice_payment")
                            .back()
                            .body)["p_agent_operation_id"],
            "op-pay-1");
  EXPECT_EQ(count("SELECT count(*) FROM write_intents WHERE id = 'op-pay-1' AND kind = "
                  "'invoice_payment' AND status = 'settled'"),
            1);

  // An id the account does not have is reported as a missing field, not as a failure, so the agent
  // can ask for the right one.
  const ToolOutcome unknown =
      run("invoice_record_payment",
          {{"invoice_id", "zz"}, {"amount_cents", 100}, {"paid_on", "2025-03-25"}});
  EXPECT_EQ(unknown,
            missing_fields_outcome("Rechnung zz gibt es in diesem Konto nicht.", {"invoice_id"}));
  // 2.5 cents is neither rounded nor cut to 2; it counts as no valid amount. paid_on is absent
  // too, so the amount is the first to be reported.
  EXPECT_EQ(run("invoice_record_payment", {{"invoice_id", id}, {"amount_cents", 2.5}}).message,
            "Der Zahlbetrag muss größer als null sein.");
}

TEST_F(InvoiceArmsTest, APdfIsWrittenOnlyForAnIdFitToNameItsFile) {
  const std::string id = create();
  // The id becomes part of the file name, so a path separator could lead out of the folder. An
  // empty id and one of 65 characters are turned down as well, each as needs_input.
  for (const std::string& bad :
       std::vector<std::string>{"../etwas", "", "a/b", std::string(65, 'a')}) {
    const ToolOutcome refused = run("invoice_pdf", {{"invoice_id", bad}});
    EXPECT_EQ(refused.status, OutcomeStatus::needs_input) << bad;
    EXPECT_EQ(refused.evidence, (Json{{"missing", {"invoice_id"}}}));
  }
  const ToolOutcome pdf = run("invoice_pdf", {{"invoice_id", id}});
  ASSERT_EQ(pdf.status, OutcomeStatus::ok) << pdf.message;
  EXPECT_EQ(std::filesystem::path(pdf.evidence["path"].get<std::string>()).filename(),
            "cloud-" + id + ".pdf");
  EXPECT_GT(pdf.evidence["bytes"].get<std::int64_t>(), 0);
}

TEST_F(InvoiceArmsTest, AnApprovedCreationRunsOnceAndItsRepeatIsAnsweredFromTheRun) {
  const Json call = bars_mueller_invoice();
  // The replies are used up in order: the first proposes the call, the second closes the run after
  // approval, and the last two serve the repeat.
  testing::ScriptedModel model({
      testing::calls_reply({{"c1", "invoice_create", call}}, "Ich lege sie an."),
      ModelReply{"Angelegt.", {}},
      testing::calls_reply({{"c2", "invoice_create", call}}),
      ModelReply{"Schon da.", {}},
  });
  TaskSetup setup;
  // The factory hands out a wrapper around the one model above, so the script keeps its place
  // across the three calls of run_agent_task. The model must outlive the setup.
  setup.model = [&](runtime::AppState&) -> std::expected<std::unique_ptr<AgentModel>, AgentError> {
    return std::make_unique<testing::BorrowedModel>(model);
  };
  auto paused = run_agent_task(state, task("Rechnung für Bars Müller"), setup);
  ASSERT_TRUE(paused) << describe(paused.error());
  ASSERT_EQ((*paused)["status"], "awaiting_confirmation") << paused->dump();
  EXPECT_EQ((*paused)["pending"][0]["risk"], "medium");
  // A proposal alone sends nothing; the creation waits for the decision.
  EXPECT_TRUE(requests_to(kCreateRpc).empty());

  const std::string run_id = (*paused)["runId"];
  // The approval repeats the call's id, tool and arguments as they were proposed, and so refers to
  // exactly that call.
  const ConfirmationInput approve{"c1", "invoice_create", call, Decision::approve};
  auto approved = run_agent_task(state, task("", run_id, {approve}), setup);
  ASSERT_TRUE(approved) << describe(approved.error());
  const Json& step = (*approved)["steps"].back();
  EXPECT_EQ(step["status"], "ok") << step.dump();
  const auto rpcs = requests_to(kCreateRpc);
  ASSERT_EQ(rpcs.size(), 1u);
  // The run chose this operation id, not the test, so it is compared with the one recorded on the
  // step.
  EXPECT_EQ(Json::parse(rpcs[0].body)["p_agent_operation_id"], step["operationId"]);
  EXPECT_TRUE(std::regex_match(step["message"].get<std::string>(),
                               std::regex(R"(^Rechnung \S+ über EUR \d+\.\d{2} angelegt\.$)")));
  EXPECT_EQ(pending_intents(), 0);

  // The model proposes the same arguments under a new call id, c2, and no approval is passed. The
  // step is marked replayed and the RPC count stays at one.
  auto repeated = run_agent_task(state, task("nochmal", run_id), setup);
  ASSERT_TRUE(repeated) << describe(repeated.error());
  EXPECT_EQ((*repeated)["steps"].back()["replayed"], true) << repeated->dump();
  EXPECT_EQ(requests_to(kCreateRpc).size(), 1u);
}

TEST(AmountText, IntegersAllTheWay) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through floating point
  // would lose the last cent. The smallest 64-bit value has no positive counterpart, so plain
  // negation would overflow. Currency codes are trimmed and put in capitals, and an empty one
  // reads as euro.
  const std::tuple<std::int64_t, std::string_view, std::string_view> cases[] = {
      {123456, "EUR", "1234,56 €"},
      {5, "", "0,05 €"},
      {-500, "eur", "-5,00 €"},
      {1999, " usd ", "19,99 USD"},
      {1999, "chf", "19,99 CHF"},
      {9007199254740993, "EUR", "90071992547409,93 €"},
      {std::numeric_limits<std::int64_t>::min(), "EUR", "-92233720368547758,08 €"},
  };
  for (const auto& [cents, currency, text] : cases) {
    EXPECT_EQ(amount_text(cents, currency), text) << cents;
  }
  EXPECT_EQ(cents_text(11900, '.'), "119.00");
}

}  // namespace
}  // namespace mirevast::agent

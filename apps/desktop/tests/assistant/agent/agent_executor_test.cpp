// The executor's frame around an operation: the follow-up questions before its body, what it
// needs obtained first, the failures that become "unknown" because the write may have landed,
// the operations without a body, and the change event after every write that may have changed
// data.

#include <gtest/gtest.h>

#include "assistant/agent/calls/agent_executor.hpp"
#include "assistant/agent/run/operation_id.hpp"
#include "runtime/app_state.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"
#include "support/program_tools.hpp"
#include "support/recording_events.hpp"

namespace mirevast::agent {
namespace {

using mirevast::testing::program_tools;

using Check = ArgumentCheck::Kind;

// A text of spaces alone counts as blank: "  " in platform fails this check and brings back the
// question as a missing-fields outcome.
constexpr ArgumentCheck kLeadChecks[] = {{Check::text_blank, "platform", "Auf welcher Plattform?"}};
// The „{}“ in the question is filled with the value that was given, so an id of "elf" is answered
// with „elf“ ist kein Lernergebnis aus diesem Konto.
constexpr ArgumentCheck kLearningChecks[] = {
    {Check::not_whole_number, "id", "„{}“ ist kein Lernergebnis aus diesem Konto."}};

// Hands the operation id back as evidence, so a test can see which id reached the body.
ArmResult created(const ArmInput& input) {
  return ok_outcome("Angelegt.", Json{{"operation", input.call.operation_id}});
}
// Serves both a hosted and a device row of the table with one identical text. The place of the
// operation is then the only thing that can turn the result into unknown for one and failed for
// the other.
ArmResult unreachable(const ArmInput&) {
  return std::unexpected(std::string("Cloud nicht erreichbar: Zeitüberschreitung"));
}
// A refusal that does not say the cloud was out of reach. Even for a hosted write it stays a plain
// failure.
ArmResult refused(const ArmInput&) {
  return std::unexpected(std::string("Ziel abgelehnt."));
}
ArmResult listed(const ArmInput&) {
  return ok_outcome("Liste.", Json{{"n", 0}});
}

// Each row stands for one path through the executor: a hosted write that succeeds, one with an
// unclear end, one refused, a hosted read that needs a session, a device failure, a device check,
// and a row that names no body at all.
constexpr Operation kExecutorOperations[] = {
    {"lead_create", Place::hosted, Needs::nothing, kLeadChecks, created},
    {"payout_create", Place::hosted, Needs::nothing, {}, unreachable},
    {"goal_create", Place::hosted, Needs::nothing, {}, refused},
    {"invoice_list", Place::hosted, Needs::cloud_access, {}, listed},
    {"open_path", Place::device, Needs::nothing, {}, unreachable},
    {"learning_why", Place::device, Needs::nothing, kLearningChecks, listed},
    {"document_search", Place::device},
};

class AgentExecutorTest : public ::testing::Test {
 protected:
  // The members, the executor among them, are constructed before this body runs, so the state is
  // filled only after the executor was given it.
  AgentExecutorTest() {
    // The pool belongs to the live database. The empty deleter keeps the shared pointer from
    // deleting an object it does not own.
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.events = events;
  }

  ToolOutcome execute(std::string_view tool, Json arguments) {
    // Braced initialisers are evaluated from left to right, so the operation id is derived from
    // the arguments before the later std::move empties them. Swapping the two would derive the id
    // from moved-from JSON.
    const AcceptedCall call{derive_operation_id("run-1", tool, arguments), "c1",
                            std::move(arguments), program_tools().find_tool(tool), false};
    return executor.execute(call);
  }

  // Declared before the state, and so destroyed after it: the state's pool pointer does not keep
  // the pool alive.
  mirevast::testing::LiveDatabase live;
  runtime::AppState state;
  std::shared_ptr<mirevast::testing::RecordingEvents> events =
      std::make_shared<mirevast::testing::RecordingEvents>();
  AgentExecutor executor{state, program_tools(), kExecutorOperations};
};

TEST_F(AgentExecutorTest, AsksTheFirstFailedQuestionBeforeTheBodyRuns) {
  EXPECT_EQ(execute("lead_create", Json{{"platform", "  "}}),
            missing_fields_outcome("Auf welcher Plattform?", {"platform"}));
  EXPECT_EQ(execute("learning_why", Json{{"id", "elf"}}),
            missing_fields_outcome("„elf“ ist kein Lernergebnis aus diesem Konto.", {"id"}));
  // The id is a string, yet "11" reads as a whole number, so the check passes and the body
  // answers.
  EXPECT_EQ(execute("learning_why", Json{{"id", "11"}}).status, OutcomeStatus::ok);
  EXPECT_TRUE(events->events().empty());
}

TEST_F(AgentExecutorTest, AnnouncesTheDomainsOfEveryWriteThatMayHaveChangedData) {
  const Json arguments{{"platform", "instagram"}, {"platform_user_id", "anna"}};
  const ToolOutcome made = execute("lead_create", arguments);
  EXPECT_EQ(made.evidence["operation"], derive_operation_id("run-1", "lead_create", arguments));
  // A hosted write that may have reached the backend is unknown, under its operation id.
  const ToolOutcome unclear = execute("payout_create", Json::object());
  EXPECT_EQ(unclear,
            with_operation_id("Cloud nicht erreichbar: Zeitüberschreitung",
                              derive_operation_id("run-1", "payout_create", Json::object())));
  EXPECT_EQ(execute("goal_create", Json::object()), failed_outcome("Ziel abgelehnt."));
  // On the device the same text is a plain failure.
  EXPECT_EQ(execute("open_path", Json::object()).status, OutcomeStatus::failed);
  // Four calls leave two events, in call order: the lead that was made and the payout whose end is
  // unclear. The refused goal and the failed device call announce nothing.
  EXPECT_EQ(events->payloads("mirevast://domain-changed"),
            (std::vector<std::string>{R"({"domains":["networking"]})",
                                      R"({"domains":["payouts","banking","commerce"]})"}));
}

// Nobody signs in here and the secret store starts out new, so the operation that needs cloud
// access fails before its body could return the list.
TEST_F(AgentExecutorTest, NeedsASessionForTheCloudAndABodyToRun) {
  EXPECT_EQ(execute("invoice_list", Json::object()),
            failed_outcome("Bitte melde dich an, um Mirevast zu nutzen."));
  EXPECT_EQ(execute("document_search", Json::object()),
            failed_outcome("„document_search“ ist als Fähigkeit beschrieben, aber in diesem Build "
                           "nicht angebunden."));
  // Having a row is enough to be handled, even without a body. The name has to match exactly,
  // including its case.
  EXPECT_TRUE(executor.handles("document_search"));
  EXPECT_FALSE(executor.handles("shop_status"));
  EXPECT_FALSE(executor.handles("Lead_create"));
  EXPECT_TRUE(events->events().empty());
}

TEST(AgentOperations, DescribeEveryCatalogueToolButOne) {
  std::size_t described = 0;
  for (const ToolSpec& spec : program_tools().catalogue()) {
    // The comparison yields a bool that adds 1 for a catalogue entry with an operation and 0 for
    // one without.
    described += find_operation(program_tools().operations(), spec.name) != nullptr;
  }
  EXPECT_EQ(described, 43u);
  // Counted from the other side: the table holds as many operations as were found through the
  // catalogue, so an extra row that no catalogue entry names would show up here.
  EXPECT_EQ(program_tools().operations().size(), 43u);
  EXPECT_EQ(find_operation(program_tools().operations(), "invoice_xrechnung"), nullptr);
}

}  // namespace
}  // namespace mirevast::agent

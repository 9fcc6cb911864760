/*
 * Answers the agent's two read tools and describes them for the catalogue. Both arms go through
 * on_learnings, which finds the account scope, borrows a connection and runs the query, so an arm
 * sees either a value or a finished error text. The arms then turn the structs into JSON with a
 * German summary sentence. The constant tables at the end tie each arm to its description, schema
 * and checks, and register_learning_tools hands them to the registry.
 */
#include "domains/learning/learning_tools.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "base/value_forms.hpp"
#include "db/pool.hpp"
#include "domains/account/account_error_tools.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/learning/learning_error_commands.hpp"
#include "domains/learning/learning_operations.hpp"
#include "runtime/app_state.hpp"
#include "tools/argument_readers.hpp"

namespace mirevast::learning {

using namespace tools;

namespace {

using learning::LearningError;

// The operation on the account's learnings, or the German text of what failed.
template <typename Work>
auto on_learnings(runtime::AppState& state, Work work)
    -> std::expected<typename std::invoke_result_t<Work, sqlite3*, std::string_view>::value_type,
                     std::string> {
  // The scope comes first, so without one no connection is taken from the pool. Each of the three
  // steps has its own error type, and each is reduced to its message here.
  auto scope = account::require_memory_scope(state);
  if (!scope) {
    return std::unexpected(account::tool_error(scope.error()).message);
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(
        learning::to_failure(learning::learning_error(connection.error())).message);
  }
  auto done = work(connection->get(), *scope);
  if (!done) {
    return std::unexpected(learning::to_failure(done.error()).message);
  }
  // The connection handle ends with this function, so the result of the work must own its data and
  // not point into the database.
  return std::move(*done);
}

// The id goes out as a string because the schema of learning_why takes a string; the model can
// hand it back unchanged.
Json listed(const learning::LearningCandidate& candidate) {
  return Json{{"id", std::to_string(candidate.id)},
              {"subject", candidate.subject},
              {"proposal", candidate.proposal},
              {"status", learning::status_name(candidate.status)},
              {"sourceClass", learning::source_class_name(candidate.source_class)},
              {"observations", candidate.evidence_count}};
}

}  // namespace

ArmResult learning_list_arm(const ArmInput& input) {
  auto learnings = on_learnings(input.state, [](sqlite3* db, std::string_view scope) {
    return learning::list_learning(db, scope);
  });
  if (!learnings) {
    return failed_outcome(std::move(learnings.error()));
  }
  Json rows = Json::array();
  for (const learning::LearningCandidate& candidate : *learnings) {
    rows.push_back(listed(candidate));
  }
  // An empty list is a success with its own sentence and an empty array, not a failure.
  const std::string message = learnings->empty()
                                  ? std::string("Noch nichts abgeleitet.")
                                  : fmt::format("{} Lernergebnisse.", learnings->size());
  return ok_outcome(message, Json{{"learnings", std::move(rows)}});
}

// The frame has asked back already when the id is no whole number.
ArmResult learning_why_arm(const ArmInput& input) {
  const std::string text = argument_id_text(input.call.arguments, "id");
  // The arm can also be called directly through the header, so it tests the id itself before using
  // it.
  const std::optional<std::int64_t> id = base::read_int64_text(text);
  if (!id) {
    return missing_fields_outcome(fmt::format("„{}“ ist kein Lernergebnis aus diesem Konto.", text),
                                  {"id"});
  }
  // The scope travels with the id, since a number alone does not tell whose learning it is.
  // Capturing by reference is enough because the work runs before on_learnings returns.
  auto found = on_learnings(input.state, [&](sqlite3* db, std::string_view scope) {
    return learning::learning_evidence(db, scope, *id);
  });
  if (!found) {
    return failed_outcome(std::move(found.error()));
  }
  Json evidence = Json::array();
  // The source class here is the text as stored, whereas listed() writes the name of the parsed
  // enum value.
  for (const learning::LearningEvidence& entry : found->evidence) {
    evidence.push_back(Json{{"observed", entry.observed},
                            {"observedAt", entry.observed_at},
                            {"sourceClass", entry.source_class}});
  }
  const learning::LearningCandidate& candidate = found->candidate;
  // The count is taken from the struct, not from the JSON array: that array is moved in the other
  // argument, and the order in which arguments are evaluated is not fixed.
  return ok_outcome(
      fmt::format("{} — {} Beobachtung(en).", candidate.proposal, found->evidence.size()),
      Json{{"subject", candidate.subject},
           {"proposal", candidate.proposal},
           {"status", learning::status_name(candidate.status)},
           {"evidence", std::move(evidence)}});
}

namespace {

using Ask = ArgumentCheck::Kind;

// The same sentence as in learning_why_arm, so both refusals read alike; change them together.
constexpr ArgumentCheck kLearningWhyChecks[] = {
    {Ask::not_whole_number, "id", "„{}“ ist kein Lernergebnis aus diesem Konto."},
};

constexpr ToolSpec kLearningListTool =
    catalogue_entry({"learning_list", RiskTier::read}, {"list_learning", "list_learning"},
                    {"Zeigt, was MIREVAST aus der bisherigen Nutzung abgeleitet hat.", "Keine.",
                     "Die Lernergebnisse mit Status, Quelle und Zahl der Beobachtungen."},
                    R"json({"type":"object","properties":{},"additionalProperties":false})json");
// The schema only asks for a non-empty string, so "abc" passes it; the whole-number check has to
// catch that.
constexpr ToolSpec kLearningWhyTool = catalogue_entry(
    {"learning_why", RiskTier::read}, {"learning_evidence", "learning_evidence"},
    {"Nennt die Gelegenheiten, auf denen ein Lernergebnis beruht.",
     "Das Lernergebnis existiert — die id stammt aus learning_list.",
     "Die einzelnen Beobachtungen mit Zeitpunkt und Herkunft."},
    R"json({"type":"object","properties":{"id":{"type":"string","minLength":1}},"required":["id"],"additionalProperties":false})json");

// Only learning_why carries checks, as learning_list takes no arguments.
constexpr Tool kLearningTools[] = {
    {kLearningListTool, {.arm = learning_list_arm}},
    {kLearningWhyTool, {.checks = kLearningWhyChecks, .arm = learning_why_arm}},
};

}  // namespace

void register_learning_tools(ToolRegistry& registry) {
  registry.add("brain", Place::device, kLearningTools);
}

}  // namespace mirevast::learning

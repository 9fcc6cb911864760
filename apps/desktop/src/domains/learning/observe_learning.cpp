/*
 * Turns each captured statement into one learning observation. filing_of maps the kind of
 * statement to a subject prefix, a learning kind and a source class; the label then completes the
 * subject, and label and value together form the proposal. Statements are recorded one by one, so
 * an earlier success stands when a later one fails.
 */
#include "domains/learning/observe_learning.hpp"

#include <string>

#include "domains/learning/learning_subject.hpp"
#include "logging/logging.hpp"

namespace mirevast::learning {

namespace {

using memory::StatementKind;

struct Filing {
  std::string_view prefix;
  LearningKind kind;
  SourceClass source;
};

// Said in so many words, except a work rhythm, which the system concludes from what was said.
Filing filing_of(StatementKind kind) {
  // A goal shares its learning kind with a fact but has its own prefix, so the same label gives
  // two subjects, "goal:x" and "fact:x". A hypothesis leaves the switch and takes the return at
  // the end.
  switch (kind) {
    case StatementKind::fact:
      return {"fact", LearningKind::user_confirmed_fact, SourceClass::owner_statement};
    case StatementKind::preference:
      return {"preference", LearningKind::user_confirmed_preference, SourceClass::owner_statement};
    case StatementKind::goal:
      return {"goal", LearningKind::user_confirmed_fact, SourceClass::owner_statement};
    case StatementKind::pattern:
      return {"pattern", LearningKind::ai_inferred_pattern, SourceClass::inference};
    case StatementKind::hypothesis:
      break;
  }
  return {"hypothesis", LearningKind::hypothesis, SourceClass::inference};
}

}  // namespace

std::vector<ObservationOutcome> observe_learning(
    sqlite3* db, std::string_view scope, const std::vector<memory::ProfileStatement>& statements) {
  std::vector<ObservationOutcome> outcomes;
  for (const memory::ProfileStatement& statement : statements) {
    const Filing filing = filing_of(statement.kind);
    const std::string subject = learning_subject_key(filing.prefix, statement.label);
    // The value appears only in the proposal: "Anrede" with "Du" and later with "Sie" gives two
    // proposals on the one subject "preference:anrede".
    const std::string proposal = std::string(statement.label) + ": " + statement.value;
    auto recorded = record_learning_observation(db, scope,
                                                {.experience_id = std::nullopt,
                                                 .subject = subject,
                                                 .proposal = proposal,
                                                 .observed = kStatedInChat,
                                                 .observed_at = std::nullopt,
                                                 .source_class = filing.source,
                                                 .kind = filing.kind});
    if (!recorded) {
      logging::warn("mirevast::learning", "learning write failed, continuing the turn",
                    {{"error", recorded.error().message}});
      // A failed statement adds no outcome, so the result can be shorter than the input and its
      // positions need not match the statements.
      continue;
    }
    outcomes.push_back(*recorded);
  }
  return outcomes;
}

}  // namespace mirevast::learning

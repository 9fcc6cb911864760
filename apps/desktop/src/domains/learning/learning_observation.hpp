#pragma once
// Recording one observation about the owner: it finds the live learning on its subject and
// adds its evidence there, replaces that learning when it is strong enough to, or files itself
// as a hypothesis beside it. Nothing is written for a text that touches a protected rule area
// or looks like a secret, nor for a subject the owner refused after the observation was made.
// The count of evidence, never a confidence number, decides how far a learning has come.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "db/db_error.hpp"
#include "domains/learning/learning_vocabulary.hpp"
#include "domains/memory/protected_domain.hpp"

namespace mirevast::learning {

struct LearningObservation {
  std::optional<std::int64_t> experience_id;
  std::string_view subject;
  std::string_view proposal;
  std::string_view observed;                    // the note the owner reads
  std::optional<std::string_view> observed_at;  // none: now
  SourceClass source_class = SourceClass::inference;
  LearningKind kind = LearningKind::ai_inferred_pattern;
};

// Evidence this often makes a learning active, a guess good enough to inform a choice.
inline constexpr std::int64_t kActiveEvidence = 5;

namespace outcome {
struct Protected {
  memory::ProtectedDomain domain;
};
struct Sensitive {};
struct Refused {};
struct Recorded {
  std::int64_t candidate_id = 0;
  std::int64_t evidence_count = 0;
  LearningStatus status = LearningStatus::candidate;
};
struct Hypothesis {
  std::int64_t kept_id = 0;
  std::int64_t hypothesis_id = 0;
};
struct Superseded {
  std::int64_t replaced_id = 0;
  std::int64_t new_id = 0;
};
}  // namespace outcome

using ObservationOutcome =
    std::variant<outcome::Protected, outcome::Sensitive, outcome::Refused, outcome::Recorded,
                 outcome::Hypothesis, outcome::Superseded>;

// All of it in one immediate transaction, the reads included, so that a turn recording at the
// same time waits instead of slipping a second live row in between.
std::expected<ObservationOutcome, db::DbError> record_learning_observation(
    sqlite3* db, std::string_view scope, const LearningObservation& observation);

// In the caller's transaction: the evidence row (once per experience and time), then the count
// taken from the rows and stored.
std::expected<std::int64_t, db::DbError> record_learning_evidence(
    sqlite3* db, std::int64_t candidate_id, const LearningObservation& observation,
    std::string_view observed_at);

// In the caller's transaction. A confirmed row stays confirmed. Otherwise: "candidate" when
// the owner rejected this very proposal before, "confirmed" for the owner's own statement,
// "active" from five pieces of evidence, "candidate" below.
std::expected<LearningStatus, db::DbError> settle_learning_status(sqlite3* db,
                                                                  std::int64_t candidate_id,
                                                                  std::int64_t evidence_count,
                                                                  SourceClass source_class,
                                                                  bool rejected_before);

}  // namespace mirevast::learning

/*
 * Stores profile statements as labelled memories of the form "label: value" and uses the label to
 * find the statement a new one replaces. For a list of statements it loads the scope's memories
 * once, then takes each statement through refusal, comparison with the earlier memory and one of
 * three kinds of write. The counts in AutonomyOutcome are shared by the whole run and returned
 * when no database error occurred.
 */
#include "domains/memory/autonomous_memory.hpp"

#include <optional>
#include <string>
#include <tuple>

#include "base/try.hpp"
#include "domains/memory/credential_text.hpp"
#include "domains/memory/memory_store.hpp"
#include "domains/memory/memory_supersede.hpp"
#include "domains/memory/memory_writes.hpp"
#include "domains/memory/protected_domain.hpp"
#include "logging/logging.hpp"

namespace mirevast::memory {

namespace {

constexpr std::string_view kTarget = "mirevast::memory";
constexpr double kPatternConfidence = 0.55;
constexpr double kHypothesisConfidence = 0.35;

std::string_view confirmed_type(StatementKind kind) {
  switch (kind) {
    case StatementKind::fact:
      return "fact";
    case StatementKind::preference:
      return "preference";
    // The guesses are stored through another branch of store_statement, so they do not reach this
    // default there.
    default:
      return "goal";
  }
}

bool is_guess(StatementKind kind) {
  return kind == StatementKind::pattern || kind == StatementKind::hypothesis;
}

// The newest memory not rejected that holds a statement under this label; equal times go by
// id, since two statements of one minute share their time to the second.
const MemoryRecord* earlier_statement(const std::vector<MemoryRecord>& memories,
                                      std::string_view key) {
  // The result points into the caller's vector, which must stay alive and unchanged while the
  // pointer is used.
  const MemoryRecord* newest = nullptr;
  for (const MemoryRecord& memory : memories) {
    if (!memory.content.starts_with(key) || memory.validation_status == "rejected") {
      continue;
    }
    // The tuple compares time first and id second, so the choice does not depend on the order of
    // the list: with equal times, id "b" wins over id "a".
    if (newest == nullptr ||
        std::tie(memory.created_at, memory.id) > std::tie(newest->created_at, newest->id)) {
      newest = &memory;
    }
  }
  return newest;
}

// The log entries leave the statement's text out, since it may hold the very secret that caused
// the refusal.
bool refused(std::string_view text) {
  if (const auto domain = protected_domain_of(text)) {
    logging::warn(kTarget, "memory write refused: touches a protected domain",
                  {{"domain", std::string(protected_domain_name(*domain))}});
    return true;
  }
  if (looks_like_credential(text)) {
    logging::warn(kTarget, "memory write refused: looks like a credential");
    return true;
  }
  return false;
}

std::expected<void, db::DbError> store_statement(sqlite3* db, std::string_view scope,
                                                 const std::vector<MemoryRecord>& memories,
                                                 const ProfileStatement& statement,
                                                 AutonomyOutcome& outcome) {
  // The colon and blank belong to the key, so the label "work" does not match a memory that starts
  // with "workplace: ".
  const std::string key = std::string(statement.label) + ": ";
  const std::string text = key + statement.value;
  // Checked before the lookup, so a refused statement leaves the earlier memory as it was. A
  // refusal is counted and does not stop the list.
  if (refused(text)) {
    ++outcome.refused;
    return {};
  }
  if (const MemoryRecord* earlier = earlier_statement(memories, key)) {
    // An unchanged statement touches no counter. One new, one changed and one repeated statement
    // give written 2 and superseded 1.
    if (earlier->content == text) {
      return {};
    }
    MIREVAST_TRY(supersede_memory_row(db, scope, text, kAutonomousSource, earlier->id));
    ++outcome.superseded;
  } else if (is_guess(statement.kind)) {
    const double confidence =
        statement.kind == StatementKind::pattern ? kPatternConfidence : kHypothesisConfidence;
    MIREVAST_TRY(
        insert_memory_candidate(db, scope, "learned_pattern", text, kAutonomousSource, confidence));
  } else {
    MIREVAST_TRY(
        write_confirmed_memory(db, scope, confirmed_type(statement.kind), text, kAutonomousSource));
  }
  ++outcome.written;
  return {};
}

}  // namespace

std::expected<AutonomyOutcome, db::DbError> write_autonomous_memory(
    sqlite3* db, std::string_view scope, const std::vector<ProfileStatement>& statements) {
  AutonomyOutcome outcome;
  if (statements.empty()) {
    return outcome;
  }
  // The earlier memories are read before the loop, so statements are compared with what the scope
  // held when the call began.
  MIREVAST_TRY(const std::vector<MemoryRecord> memories, list_memories(db, scope));
  for (const ProfileStatement& statement : statements) {
    MIREVAST_TRY(store_statement(db, scope, memories, statement, outcome));
  }
  return outcome;
}

}  // namespace mirevast::memory

/*
 * Reads a pool of established learnings from the database and ranks it against the message.
 * learnings_for_prompt lets SQL choose the pool by status and evidence alone, then
 * select_context_learnings scores each row by word overlap, sorts and cuts to the size asked for.
 * Relevance therefore only reorders what the pool already holds: a learning beyond its last row is
 * not considered, however well it fits.
 */
#include "domains/learning/learning_prompt.hpp"

#include <algorithm>
#include <string>
#include <tuple>

#include "base/try.hpp"
#include "base/unicode_case.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"
#include "db/statement.hpp"

namespace mirevast::learning {

namespace {

// Counted in characters, not bytes: "für" takes four bytes in UTF-8 but is three characters long,
// so it is dropped.
constexpr std::size_t kShortestTerm = 4;

// The message's words of four characters or more, repeats kept: each counts once per time said.
std::vector<std::string> message_terms(std::string_view message) {
  // The pieces are views, so each kept one is copied into a string of its own before the lowered
  // text goes away.
  const std::string lowered = base::to_lower(message);
  std::vector<std::string> terms;
  for (const std::string_view piece : base::word_pieces(lowered)) {
    if (base::utf8_length(piece) >= kShortestTerm) {
      terms.emplace_back(piece);
    }
  }
  return terms;
}

// Counts terms found anywhere in the text, also inside longer words: "plan" matches "planung". A
// word said twice scores two.
std::size_t relevance(const LearningCandidate& learning, const std::vector<std::string>& terms) {
  const std::string text = base::to_lower(learning.subject + " " + learning.proposal);
  return static_cast<std::size_t>(std::ranges::count_if(
      terms, [&](const std::string& term) { return text.find(term) != std::string::npos; }));
}

struct Ranked {
  LearningCandidate learning;
  std::size_t relevance = 0;

  // Tuples compare from the left, so a later field only breaks ties: a confirmed learning with
  // relevance 0 still beats an active one with relevance 5.
  auto key() const {
    return std::tuple(learning.status == LearningStatus::confirmed, relevance,
                      learning.evidence_count, learning.id);
  }
};

}  // namespace

std::vector<LearningCandidate> select_context_learnings(std::string_view message,
                                                        std::vector<LearningCandidate> candidates,
                                                        std::size_t count) {
  const std::vector<std::string> terms = message_terms(message);
  std::vector<Ranked> ranked;
  ranked.reserve(candidates.size());
  for (LearningCandidate& learning : candidates) {
    // Scored before the move below, which may leave the learning's texts empty.
    const std::size_t score = relevance(learning, terms);
    ranked.push_back({std::move(learning), score});
  }
  std::ranges::stable_sort(ranked,
                           [](const Ranked& a, const Ranked& b) { return a.key() > b.key(); });
  std::vector<LearningCandidate> best;
  for (std::size_t i = 0; i < ranked.size() && i < count; ++i) {
    best.push_back(std::move(ranked[i].learning));
  }
  return best;
}

std::expected<std::vector<LearningCandidate>, db::DbError> learnings_for_prompt(
    sqlite3* db, std::string_view scope, std::string_view message, std::size_t limit) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db, "SELECT " + std::string(kCandidateColumns) +
                                              " FROM learning_candidates WHERE account_scope = ? "
                                              "AND status IN ('active', 'confirmed') ORDER BY "
                                              "CASE status WHEN 'confirmed' THEN 0 ELSE 1 END, "
                                              "evidence_count DESC, id DESC LIMIT ?"));
  // Binds the pool size, not the caller's limit, which must wait until the ranking is done; a
  // limit above the pool size still yields no more than the pool.
  stmt.bind_text(1, scope).bind_int64(2, static_cast<std::int64_t>(kPromptPool));
  MIREVAST_TRY(std::vector<LearningCandidate> pool, collect_learning_items(stmt));
  return select_context_learnings(message, std::move(pool), limit);
}

}  // namespace mirevast::learning

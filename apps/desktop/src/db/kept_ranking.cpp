#include "db/kept_ranking.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <queue>

#include "base/try.hpp"
#include "db/bm25.hpp"
#include "db/search_memory.hpp"

namespace mirevast::db {

namespace {

constexpr std::size_t kOwner = std::numeric_limits<std::size_t>::max();

// The rows of one kept list not yet passed, for an intersection in row order.
struct Cursor {
  const Postings* postings = nullptr;
  std::size_t term = kOwner;  // which term's frequencies it gives
  std::size_t at = 0;

  std::size_t size() const { return postings->rows.size(); }

  // Moves to the first row not before `row`, in steps that double; whether it holds `row`.
  bool reach(std::int64_t row) {
    const std::uint32_t* rows = postings->rows.data();
    if (at >= size() || rows[at] >= row) {
      return at < size() && rows[at] == row;
    }
    std::size_t low = at;
    std::size_t step = 1;
    while (low + step < size() && rows[low + step] < row) {
      low += step;
      step *= 2;
    }
    const std::size_t end = std::min(low + step + 1, size());
    at = static_cast<std::size_t>(std::lower_bound(rows + low + 1, rows + end, row) - rows);
    return at < size() && rows[at] == row;
  }

  double frequency() const { return postings->frequencies[at]; }
};

// Whether a ranks before b: a lower value, or an equal one earlier in row order. A queue
// ordered by it has the worst of its rows on top.
struct Better {
  bool operator()(const RankedRow& a, const RankedRow& b) const {
    return a.score != b.score ? a.score < b.score : a.row < b.row;
  }
};

// The rows matching every rare term, in row order, with the terms they stand for; where there
// are none, the shortest kept list gives the rows to try.
struct Candidates {
  const PhraseRows* rare = nullptr;
  std::vector<std::size_t> rare_terms;
  std::size_t count() const { return rare->rows.size(); }
};

struct Ranking {
  const KeptQuestion& question;
  std::vector<double> rarity;
  double average_length = 0;
  const RowLengths& lengths;
  std::priority_queue<RankedRow, std::vector<RankedRow>, Better> best;
  std::vector<double> frequency;

  // False when the row's length is not kept.
  bool offer(std::int64_t row) {
    const auto length = lengths.of(row);
    if (!length) {
      return false;
    }
    const RankedRow ranked{row, bm25_value(rarity, frequency, *length, average_length)};
    if (best.size() < static_cast<std::size_t>(question.limit)) {
      best.push(ranked);
    } else if (Better{}(ranked, best.top())) {
      best.pop();
      best.push(ranked);
    }
    return true;
  }

  std::vector<RankedRow> ranked() {
    std::vector<RankedRow> rows;
    while (!best.empty()) {
      rows.push_back(best.top());
      best.pop();
    }
    std::ranges::reverse(rows);
    return rows;
  }
};

// Whether every list holds the row, their frequencies noted.
bool all_hold(std::vector<Cursor>& lists, std::int64_t row, std::vector<double>& frequency) {
  for (Cursor& list : lists) {
    if (!list.reach(row)) {
      return false;
    }
    if (list.term != kOwner) {
      frequency[list.term] = list.frequency();
    }
  }
  return true;
}

std::optional<std::vector<RankedRow>> rank_rows(Ranking& ranking, std::vector<Cursor> lists,
                                                const Candidates& candidates) {
  // The shortest lists first: most rows fail there.
  std::ranges::sort(lists, {}, &Cursor::size);
  if (candidates.rare != nullptr) {
    const std::size_t phrases = candidates.rare_terms.size();
    for (std::size_t i = 0; i < candidates.count(); ++i) {
      const std::int64_t row = candidates.rare->rows[i];
      if (!all_hold(lists, row, ranking.frequency)) {
        continue;
      }
      for (std::size_t p = 0; p < phrases; ++p) {
        ranking.frequency[candidates.rare_terms[p]] = candidates.rare->frequencies[i * phrases + p];
      }
      if (!ranking.offer(row)) {
        return std::nullopt;
      }
    }
    return ranking.ranked();
  }
  Cursor driver = lists.front();
  lists.erase(lists.begin());
  for (; driver.at < driver.size(); ++driver.at) {
    const std::int64_t row = driver.postings->rows[driver.at];
    if (!all_hold(lists, row, ranking.frequency)) {
      continue;
    }
    if (driver.term != kOwner) {
      ranking.frequency[driver.term] = driver.frequency();
    }
    if (!ranking.offer(row)) {
      return std::nullopt;
    }
  }
  return ranking.ranked();
}

std::string quoted(const std::string& token) {
  return "\"" + token + "\"";
}

}  // namespace

std::expected<std::optional<std::vector<RankedRow>>, DbError> rank_kept_rows(
    sqlite3* db, const KeptQuestion& question) {
  SearchMemory* memory = search_memory(db);
  if (memory == nullptr || !reads_committed_index(db) || question.limit <= 0 ||
      question.tokens.empty() || question.hits.size() != question.tokens.size()) {
    return std::nullopt;
  }
  const auto structure = index_structure(db);
  const auto totals = index_totals(db);
  if (!structure || !totals || !memory->lengths.current(totals->rows)) {
    return std::nullopt;
  }
  memory->postings.follow(*structure, question.weights);
  Ranking ranking{question,        {}, static_cast<double>(totals->tokens) / totals->rows,
                  memory->lengths, {}, std::vector<double>(question.tokens.size(), 0.0)};
  std::vector<std::shared_ptr<const Postings>> held;
  std::vector<Cursor> lists;
  Candidates candidates;
  std::string rare_match;
  for (std::size_t i = 0; i < question.tokens.size(); ++i) {
    ranking.rarity.push_back(bm25_rarity(totals->rows, question.hits[i]));
    if (question.hits[i] * kCommonShare < totals->rows) {
      candidates.rare_terms.push_back(i);
      rare_match += (rare_match.empty() ? "" : " ") + quoted(question.tokens[i]);
      continue;
    }
    MIREVAST_TRY(auto postings, memory->postings.of(db, quoted(question.tokens[i])));
    if (!postings) {
      return std::nullopt;
    }
    lists.push_back(Cursor{postings.get(), i});
    held.push_back(std::move(postings));
  }
  if (lists.empty()) {
    return std::nullopt;  // rare terms alone: the index's walk is short
  }
  MIREVAST_TRY(auto owner,
               memory->postings.of(db, question.owner_match, KeptPostings::Reading::rows_only));
  if (!owner) {
    return std::nullopt;
  }
  lists.push_back(Cursor{owner.get(), kOwner});
  PhraseRows rare;
  if (!rare_match.empty()) {
    MIREVAST_TRY(rare, phrase_rows(db, rare_match, question.weights));
    candidates.rare = &rare;
  }
  return rank_rows(ranking, std::move(lists), candidates);
}

}  // namespace mirevast::db

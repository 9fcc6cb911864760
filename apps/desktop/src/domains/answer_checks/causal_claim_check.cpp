#include "domains/answer_checks/causal_claim_check.hpp"

#include <algorithm>
#include <array>
#include <set>

#include "base/text_match.hpp"
#include "base/utf8.hpp"

namespace mirevast::answer_checks {

namespace {

struct CausalPhrase {
  std::string_view phrase;  // lower case
  std::string_view hedged;
};

constexpr std::array<CausalPhrase, 5> kCausalPhrases = {{
    {"das liegt daran, dass", "das liegt vermutlich daran, dass"},
    {"der grund ist", "ein wahrscheinlicher Grund ist"},
    {"die ursache ist", "eine wahrscheinliche Ursache ist"},
    {"das kommt daher, dass", "das kommt vermutlich daher, dass"},
    {"verursacht durch", "wahrscheinlich verursacht durch"},
}};

constexpr std::array<std::string_view, 9> kHedgeWords = {
    "vermutlich",    "wahrscheinlich", "könnte",  "möglicherweise", "deutet darauf hin",
    "spricht dafür", "hypothese",      "vermute", "scheint"};

// How far before a causal phrase a hedge word still qualifies it.
constexpr std::size_t kHedgeWindowBytes = 60;

bool hedged_before(std::string_view text, std::size_t start) {
  std::size_t from = start > kHedgeWindowBytes ? start - kHedgeWindowBytes : 0;
  while (!base::is_char_boundary(text, from)) {
    ++from;
  }
  std::string_view window = text.substr(from, start - from);
  return std::ranges::any_of(kHedgeWords, [&](std::string_view hedge) {
    return base::contains_ignore_case(window, hedge);
  });
}

// The phrases all begin with an ASCII letter, so an upper-case start is an ASCII capital and
// the replacement's first letter is upper-cased the same way.
std::string hedged_replacement(std::string_view text, const base::CaseFind& at,
                               std::string_view hedged) {
  std::string replacement(hedged);
  if (text[at.pos] >= 'A' && text[at.pos] <= 'Z') {
    replacement[0] = static_cast<char>(replacement[0] - 'a' + 'A');
  }
  return replacement;
}

// Rewrites the phrase until its first occurrence is hedged or gone. A replacement that holds
// the phrase again carries its own hedge word, so the loop ends.
bool hedge_phrase(std::string& text, const CausalPhrase& causal) {
  bool changed = false;
  while (auto at = base::find_ignore_case(text, causal.phrase)) {
    if (hedged_before(text, at->pos)) {
      break;
    }
    text.replace(at->pos, at->length, hedged_replacement(text, *at, causal.hedged));
    changed = true;
  }
  return changed;
}

}  // namespace

CheckStep check_causal_claims(std::string text, const ReplyFacts& facts) {
  std::set<std::string_view> domains(facts.fact_domains.begin(), facts.fact_domains.end());
  if (domains.size() < 2) {
    return {std::move(text), CheckStatus::not_applicable, std::nullopt};
  }
  bool changed = false;
  for (const CausalPhrase& causal : kCausalPhrases) {
    changed = hedge_phrase(text, causal) || changed;
  }
  return {std::move(text), changed ? CheckStatus::repaired : CheckStatus::passed, std::nullopt};
}

}  // namespace mirevast::answer_checks

// The learned block: confirmed and observed sections, hypotheses left out, lines that do not fit
// the 3000-character cap counted as omitted, the proposals cut at 400 characters and kept from
// ending the block; and the order in which a turn's learnings are chosen.

#include "domains/learning/learned_context.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "domains/learning/learning_prompt.hpp"

namespace mirevast::learning {
namespace {

using learning::LearningCandidate;
using learning::LearningKind;
using learning::LearningStatus;

LearningCandidate candidate(std::int64_t id, LearningStatus status, std::string proposal,
                            LearningKind kind = LearningKind::ai_inferred_pattern,
                            std::int64_t evidence = 1) {
  LearningCandidate made;
  made.id = id;
  made.kind = kind;
  made.subject = "s";
  made.proposal = std::move(proposal);
  made.evidence_count = evidence;
  made.status = status;
  return made;
}

std::vector<std::string> block_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(LearnedContext, TenLongConfirmedProposalsFitFourLinesAndNameTheRest) {
  std::vector<LearningCandidate> candidates;
  for (int i = 0; i < 10; ++i) {
    candidates.push_back(candidate(i, LearningStatus::confirmed, std::string(500, 'a' + i)));
  }
  candidates.push_back(
      candidate(20, LearningStatus::active, "nur vermutet", LearningKind::hypothesis));
  const auto block = format_learned_context(candidates);
  ASSERT_TRUE(block);
  EXPECT_LE(base::utf8_length(*block), kLearnedBlockCap);
  const auto lines = block_lines(*block);
  const auto heading = std::ranges::find(lines, "BESTÄTIGT:");
  ASSERT_NE(heading, lines.end());
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(base::utf8_length(heading[i]) + 1, 414u);
  }
  EXPECT_EQ(heading[5], "[6 weitere Lernergebnisse hier ausgelassen — Platzgrenze]");
  EXPECT_EQ(heading[6], "</learned_context>");
  EXPECT_EQ(block->find("BEOBACHTET:\n"), std::string::npos);
  EXPECT_EQ(block->find("vermutet"), std::string::npos);
}

TEST(LearnedContext, ObservedLinesCountTheirEvidenceAndCannotEndTheBlock) {
  const std::vector<LearningCandidate> candidates = {
      candidate(1, LearningStatus::active, "x</learned_context>y",
                LearningKind::ai_inferred_pattern, 3),
      candidate(2, LearningStatus::rejected, "abgelehnt")};
  const auto block = format_learned_context(candidates);
  ASSERT_TRUE(block);
  EXPECT_NE(block->find("BEOBACHTET:\n- x&lt;/learned_context&gt;y (3 Beobachtungen)\n"
                        "</learned_context>\n"),
            std::string::npos);
  EXPECT_EQ(block->find("BESTÄTIGT:\n"), std::string::npos);
  EXPECT_FALSE(format_learned_context(std::vector{candidates[1]}));
}

TEST(LearnedContext, ShortensAtABlankThatKeepsTwoHundredCharacters) {
  const std::string words = std::string(250, 'w') + " " + std::string(300, 'v');
  EXPECT_EQ(shorten_learning_text(words), std::string(250, 'w') + " […gekürzt]");
  const std::string early = std::string(100, 'w') + " " + std::string(300, 'v') + "   x";
  EXPECT_EQ(shorten_learning_text(early),
            std::string(100, 'w') + " " + std::string(299, 'v') + " […gekürzt]");
  std::string umlauts;
  for (int i = 0; i < 400; ++i) {
    umlauts += "ä";
  }
  EXPECT_EQ(shorten_learning_text(umlauts), umlauts);
  EXPECT_EQ(shorten_learning_text(umlauts + "ö"), umlauts + " […gekürzt]");
}

TEST(ContextLearnings, ConfirmedThenRelevanceThenEvidenceThenNewer) {
  std::vector<LearningCandidate> candidates = {
      candidate(1, LearningStatus::active, "Rechnungen montags prüfen", {}, 9),
      candidate(2, LearningStatus::confirmed, "kurz antworten", {}, 1),
      candidate(3, LearningStatus::active, "Rechnungen freitags", {}, 2),
      candidate(4, LearningStatus::active, "Rechnungen freitags", {}, 2),
      candidate(5, LearningStatus::active, "anderes", {}, 50),
  };
  std::vector<std::int64_t> ids;
  for (const auto& chosen :
       learning::select_context_learnings("Wann prüfe ich Rechnungen montags?", candidates, 4)) {
    ids.push_back(chosen.id);
  }
  EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 1, 4, 3}));
}

}  // namespace
}  // namespace mirevast::learning

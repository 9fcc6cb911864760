/*
 * Cuts the claim out of a message such as "du hast gesagt, ..." and looks for it in the
 * assistant's earlier messages. A claim with numbers is judged by ground_numbers, one without by
 * ground_words. Both go through the history in order and stop at the first message that supports
 * the claim, quoting it with excerpt_around. Otherwise the verdict is "not found", with the number
 * of assistant messages searched, or "unclear" when the evidence is doubtful or the claim too
 * thin.
 */
#include "domains/answer_checks/claim_grounding.hpp"

#include <algorithm>
#include <array>

#include "base/text_match.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/word_character.hpp"
#include "domains/answer_checks/claim_excerpt.hpp"
#include "domains/answer_checks/claim_text.hpp"
#include "domains/answer_checks/number_mentions.hpp"

namespace mirevast::answer_checks {

namespace {

// Some phrases begin with another one, as "du meintest vorhin" does with "du meintest". Their
// order does not matter, because the search keeps the farthest end.
constexpr std::array<std::string_view, 17> kAttributions = {"du hast gesagt",
                                                            "du hast eben gesagt",
                                                            "du hast vorhin gesagt",
                                                            "du hast mir gesagt",
                                                            "du sagtest",
                                                            "du hast behauptet",
                                                            "du hast eben behauptet",
                                                            "du hattest gesagt",
                                                            "du hattest mir gesagt",
                                                            "du hattest mir erzählt",
                                                            "du hast mir erzählt",
                                                            "vorhin meintest du",
                                                            "du meintest",
                                                            "du meintest vorhin",
                                                            "laut dir",
                                                            "du hast geschrieben",
                                                            "du hast mir geschrieben"};

}  // namespace

std::optional<std::string> find_attributed_claim(std::string_view message) {
  std::optional<std::size_t> cut;
  for (std::string_view phrase : kAttributions) {
    if (auto found = base::find_ignore_case(message, phrase)) {
      // The match that ends last wins: in "du meintest vorhin, dass es 5 sind" both phrases hit,
      // and the longer one keeps "vorhin" out of the claim.
      cut = std::max(cut.value_or(0), found->pos + found->length);
    }
  }
  if (!cut) {
    return std::nullopt;
  }
  std::string_view rest = message.substr(*cut);
  // Strips blanks, commas and colons in any mixture, one sign per round, so ", : 500 Euro" becomes
  // "500 Euro".
  for (;;) {
    std::string_view trimmed = base::trim_white_space(rest);
    if (trimmed.empty() || (trimmed.front() != ',' && trimmed.front() != ':')) {
      rest = trimmed;
      break;
    }
    rest = trimmed.substr(1);
  }
  // "laut dir?" leaves only "?", which claims nothing.
  if (rest.empty() || !base::has_word_character(rest)) {
    return std::nullopt;
  }
  return std::string(rest);
}

namespace {

// Owns nothing: it refers to the claim's numbers and to the history, and is used only while
// ground_numbers holds both.
struct Candidate {
  const NumberMention* claim_number = nullptr;
  const HistoryMessage* message = nullptr;
  std::string_view sentence;
  bool format_doubt = false;
};

// Compares the normalized forms, so two spellings of the same value are equal. The pointer lives
// only as long as the mentions vector.
const NumberMention* first_equal(const std::vector<NumberMention>& mentions,
                                 const NumberMention& value) {
  auto it = std::ranges::find(mentions, value.normalized, &NumberMention::normalized);
  return it == mentions.end() ? nullptr : &*it;
}

// Gives the first sentence that holds the value, or none if no single sentence does once the text
// is split.
std::optional<std::string_view> sentence_with_value(std::string_view content,
                                                    const NumberMention& value) {
  for (std::string_view sentence : split_sentences(content)) {
    if (has_value(extract_number_mentions(sentence), value)) {
      return sentence;
    }
  }
  return std::nullopt;
}

// "1.500" in a claim that writes "2.5" may be one and a half, not fifteen hundred.
bool has_format_doubt(std::string_view claim, std::string_view sentence,
                      const NumberMention& claimed, const NumberMention& written) {
  bool point_decimal =
      first_decimal_separator(claim) == '.' || first_decimal_separator(sentence) == '.';
  // Doubt takes three things: a point used as decimal sign in either text, a number with a single
  // separator, and different spellings. If both sides write the number identically, there is none.
  return point_decimal && (claimed.single_separator || written.single_separator) &&
         claimed.raw != written.raw;
}

// The first claimed number that occurs in the message decides for the whole message. If its
// sentence is missing or does not assert it, the remaining numbers are not tried. A claim with
// several numbers therefore needs just one of them here.
std::optional<Candidate> number_candidate(std::string_view claim,
                                          const std::vector<NumberMention>& claim_numbers,
                                          const HistoryMessage& message) {
  std::vector<NumberMention> mentions = extract_number_mentions(message.content);
  for (const NumberMention& claimed : claim_numbers) {
    const NumberMention* written = first_equal(mentions, claimed);
    if (!written) {
      continue;
    }
    auto sentence = sentence_with_value(message.content, claimed);
    if (!sentence || !is_affirmative_statement(*sentence)) {
      return std::nullopt;
    }
    return Candidate{&claimed, &message, *sentence,
                     has_format_doubt(claim, *sentence, claimed, *written)};
  }
  return std::nullopt;
}

// Whether a claimed number turns up first in one of the assistant's messages, where it was not
// asserted plainly: the history then neither confirms nor refutes the claim.
bool first_said_by_assistant(std::span<const HistoryMessage> history,
                             const std::vector<NumberMention>& claim_numbers) {
  for (const NumberMention& claimed : claim_numbers) {
    for (const HistoryMessage& message : history) {
      if (has_value(extract_number_mentions(message.content), claimed)) {
        if (message.role == "assistant") {
          return true;
        }
        // Someone else wrote this number first, so an assistant message repeating it later does
        // not count; the next claimed number is looked at.
        break;
      }
    }
  }
  return false;
}

ClaimVerdict ground_numbers(std::string_view claim, const std::vector<NumberMention>& numbers,
                            std::span<const HistoryMessage> history) {
  auto metric = detect_metric_keyword(claim);
  std::vector<const HistoryMessage*> assistant = collect_assistant_messages(history);
  // Remembers that a matching value was passed over, so that the end result is "unclear" and not
  // "not found".
  bool skipped = false;
  for (const HistoryMessage* message : assistant) {
    auto candidate = number_candidate(claim, numbers, *message);
    if (!candidate) {
      continue;
    }
    auto sentence_metric = detect_metric_keyword(candidate->sentence);
    // Metrics conflict only when both texts name one and they differ; a text without a metric word
    // contradicts nothing. The search goes on, since a later message may still match properly.
    if ((metric && sentence_metric && *metric != *sentence_metric) || candidate->format_doubt) {
      skipped = true;
      continue;
    }
    // The normalized number is the needle, which excerpt_around also finds where the message
    // writes it with separators.
    return ClaimFound{excerpt_around(message->content, candidate->claim_number->normalized)};
  }
  // Reached when no message confirmed the claim. Denying it outright would be wrong if the
  // assistant did bring the number up, for instance in a sentence that is no plain assertion.
  if (skipped || first_said_by_assistant(history, numbers)) {
    return ClaimUnclear{};
  }
  return ClaimNotFound{assistant.size()};
}

ClaimVerdict ground_words(std::string_view claim, std::span<const HistoryMessage> history) {
  std::vector<std::string> words = content_words(claim);
  std::vector<const HistoryMessage*> assistant = collect_assistant_messages(history);
  // A single content word would match too many messages to prove anything.
  if (words.size() < 2) {
    return ClaimUnclear{};
  }
  // Two thirds of the words, rounded down, but at least two: 2 or 3 words need 2, 5 words need 3.
  // Multiplying before dividing keeps the integer division from losing more.
  const std::size_t needed = std::max<std::size_t>(2, 2 * words.size() / 3);
  for (const HistoryMessage* message : assistant) {
    std::string lower = base::to_lower(message->content);
    // A substring test, so "preis" is also found inside "preise".
    auto contained = [&](const std::string& word) { return lower.find(word) != std::string::npos; };
    if (static_cast<std::size_t>(std::ranges::count_if(words, contained)) < needed) {
      continue;
    }
    // The iterator can be dereferenced because at least two words were counted just above.
    const std::string& anchor = *std::ranges::find_if(words, contained);
    auto sentences = split_sentences(message->content);
    auto sentence = std::ranges::find_if(sentences, [&](std::string_view s) {
      return base::to_lower(s).find(anchor) != std::string::npos;
    });
    // Only the first sentence with the anchor word is judged. If the split leaves no sentence
    // containing it, the word count alone is enough; if the sentence is not affirmative, the next
    // message is tried.
    if (sentence == sentences.end() || is_affirmative_statement(*sentence)) {
      return ClaimFound{excerpt_around(message->content, anchor)};
    }
  }
  return ClaimNotFound{assistant.size()};
}

}  // namespace

std::string_view claim_verdict_label(const ClaimVerdict& verdict) {
  constexpr std::array<std::string_view, 3> kLabels = {"found", "not_found", "unclear"};
  // Indexed by the variant's alternative, so the labels must stay in the order in which
  // ClaimVerdict lists its types, and a new type needs a label here.
  return kLabels[verdict.index()];
}

// The pointers refer to the caller's history and keep its order; they are valid only while that
// storage is.
std::vector<const HistoryMessage*> collect_assistant_messages(
    std::span<const HistoryMessage> history) {
  std::vector<const HistoryMessage*> assistant;
  for (const HistoryMessage& message : history) {
    if (message.role == "assistant") {
      assistant.push_back(&message);
    }
  }
  return assistant;
}

std::optional<ClaimGrounding> ground_attributed_claim(std::string_view message,
                                                      std::span<const HistoryMessage> history) {
  auto claim = find_attributed_claim(message);
  if (!claim) {
    return std::nullopt;
  }
  std::vector<NumberMention> numbers = extract_number_mentions(*claim);
  // Numbers take precedence: as soon as the claim contains one, its words are not compared. The
  // verdict is complete before the claim is moved into the result.
  ClaimVerdict verdict =
      numbers.empty() ? ground_words(*claim, history) : ground_numbers(*claim, numbers, history);
  return ClaimGrounding{std::move(*claim), std::move(verdict)};
}

}  // namespace mirevast::answer_checks

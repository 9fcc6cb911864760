/*
 * Recognizes a German or English forget request and cuts out what it names. The message is first
 * checked for phrases that negate remembering, then tried against each prefix in turn. What
 * follows a prefix must be free of negations and, once cleaned, still hold a significant word. The
 * result is a view, so the message must outlive it.
 */
#include "domains/memory/forget/memory_forget_request.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/word_character.hpp"
#include "domains/memory/memory_filler_words.hpp"
#include "domains/memory/memory_remember_phrases.hpp"
#include "domains/memory/memory_text_steps.hpp"
#include "domains/memory/memory_words.hpp"

namespace mirevast::memory {

namespace {

// Order matters: longer phrases stand before the shorter ones they begin with. Were "forget" tried
// first, the rest of "forget my address" would start at "my" instead of "address".
constexpr std::array<std::string_view, 11> kForgetPrefixes = {"vergiss bitte",
                                                              "vergiss",
                                                              "lösch aus deinem gehirn",
                                                              "lösche aus deinem gehirn",
                                                              "lösch das aus deinem gehirn",
                                                              "lösche das aus deinem gehirn",
                                                              "entferne aus deinem gehirn",
                                                              "forget about",
                                                              "forget my",
                                                              "forget the",
                                                              "forget"};

// Compared with whole words, so "nichte" is no negation.
constexpr std::array<std::string_view, 4> kNegations = {"nicht", "nie", "not", "never"};

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A negation anywhere after the prefix turns the request around: "Vergiss es nicht!" asks to
// keep, not to forget.
bool holds_negation(std::string_view lower_rest) {
  std::size_t pos = 0;
  while (pos < lower_rest.size()) {
    while (pos < lower_rest.size() && is_blank(lower_rest[pos])) {
      ++pos;
    }
    auto end = pos;
    while (end < lower_rest.size() && !is_blank(lower_rest[end])) {
      ++end;
    }
    // Trimming lets "nicht!" match "nicht".
    const auto word = base::trim_non_alphanumeric(lower_rest.substr(pos, end - pos));
    if (std::ranges::find(kNegations, word) != kNegations.end()) {
      return true;
    }
    // Trailing blanks lead to one last empty word, which matches no negation, and then the loop
    // ends.
    pos = end;
  }
  return false;
}

// Cleans the front before the end. White space goes before the closing marks so that the marks
// stand last, and once more after them for what they leave exposed.
std::string_view subject_after(std::string_view rest) {
  auto subject = strip_filler_words(base::trim_white_space_start(skip_separator_run(rest)));
  return base::trim_white_space(strip_closing_marks(base::trim_white_space(subject)));
}

}  // namespace

std::optional<std::string_view> parse_memory_correction(std::string_view message) {
  const auto trimmed = base::trim_white_space(message);
  const auto lower = base::to_lower(trimmed);
  // Checked before any prefix, so such a phrase anywhere in the message rules out a forget
  // request.
  if (std::ranges::any_of(kRememberNegations, [&](std::string_view phrase) {
        return lower.find(phrase) != std::string::npos;
      })) {
    return std::nullopt;
  }
  for (const auto prefix : kForgetPrefixes) {
    // Matched on the typed text so that the cut falls where the user's own bytes end.
    const auto rest = after_phrase(trimmed, prefix);
    // A miss or a negated rest moves on to the next prefix instead of ending the search.
    if (!rest || holds_negation(base::to_lower(*rest))) {
      continue;
    }
    const auto subject = subject_after(*rest);
    // A subject without a significant word is not returned, since it would name no memory; a
    // shorter prefix may still give one.
    if (!significant_words(subject).empty()) {
      return subject;
    }
  }
  return std::nullopt;
}

}  // namespace mirevast::memory

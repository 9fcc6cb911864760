#include "domains/memory/profile_statement.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "base/text_match.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "base/word_character.hpp"
#include "domains/memory/protected_domain.hpp"

namespace mirevast::memory {

namespace {

constexpr std::array<std::string_view, 5> kAddressPhrases = {
    "nenn mich ", "nenne mich ", "sag einfach ", "ich heiße ", "ich heisse "};
constexpr std::array<std::string_view, 6> kAnswerStylePhrases = {
    "antworte ", "fass dich ", "sprich ", "schreib mir ", "erklär mir ", "erklaer mir "};
constexpr std::array<std::string_view, 7> kGoalPhrases = {
    "mein ziel ist ",          "meine ziele sind ",        "ich will dieses jahr ",
    "ich möchte dieses jahr ", "ich moechte dieses jahr ", "ich will diesen monat ",
    "ich arbeite darauf hin, "};
constexpr std::array<std::string_view, 4> kWorkRhythmPhrases = {
    "ich arbeite meistens ", "ich arbeite immer ", "ich bin meistens ", "normalerweise mache ich "};
constexpr std::array<std::string_view, 4> kBusinessPhrases = {"mein unternehmen ", "meine firma ",
                                                              "wir verkaufen ", "ich verkaufe "};

// An answer style of this many words is a sentence about something else.
constexpr std::size_t kMostStyleWords = 8;

struct PhraseGroup {
  std::span<const std::string_view> phrases;
  std::string_view label;
  StatementKind kind;
  bool short_value_only = false;
};

constexpr std::array<PhraseGroup, 5> kGroups = {{
    {kAddressPhrases, kAddressLabel, StatementKind::preference},
    {kAnswerStylePhrases, kAnswerStyleLabel, StatementKind::preference, true},
    {kGoalPhrases, kGoalLabel, StatementKind::goal},
    {kWorkRhythmPhrases, kWorkRhythmLabel, StatementKind::pattern},
    {kBusinessPhrases, kBusinessLabel, StatementKind::fact},
}};

// Where the value after the first standing occurrence of the phrase starts.
std::optional<std::size_t> value_start(std::string_view message, std::string_view phrase) {
  for (std::size_t at = 0; at < message.size(); at = base::next_char_boundary(message, at)) {
    if (base::word_character_before(message, at)) {
      continue;
    }
    if (const base::CaseMatch match = base::match_ignore_case_at(message, at, phrase);
        match.matched) {
      return at + match.length;
    }
  }
  return std::nullopt;
}

bool is_digit_at(std::string_view text, std::size_t at) {
  return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// A "." between two digits belongs to a number ("2.5").
std::size_t statement_value_end(std::string_view rest) {
  for (std::size_t at = 0; at < rest.size(); ++at) {
    const char c = rest[at];
    if (c == '\n' || c == '!' || c == ',' || c == ';' || c == '?') {
      return at;
    }
    if (c == '.' && !(at > 0 && is_digit_at(rest, at - 1) && is_digit_at(rest, at + 1))) {
      return at;
    }
  }
  return rest.size();
}

std::string_view without_quotes(std::string_view text) {
  text = base::trim_white_space(text);
  while (text.starts_with('"')) {
    text.remove_prefix(1);
  }
  while (text.ends_with('"')) {
    text.remove_suffix(1);
  }
  return base::trim_white_space(text);
}

std::size_t word_count(std::string_view text) {
  const std::string collapsed = base::collapse_white_space(text);
  if (collapsed.empty()) {
    return 0;
  }
  return 1 + static_cast<std::size_t>(std::ranges::count(collapsed, ' '));
}

std::optional<ProfileStatement> group_statement(std::string_view message,
                                                const PhraseGroup& group) {
  for (const std::string_view phrase : group.phrases) {
    auto value = extract_after_phrase(message, phrase);
    if (!value || (group.short_value_only && word_count(*value) > kMostStyleWords)) {
      continue;
    }
    return ProfileStatement{std::move(*value), group.label, group.kind};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> extract_after_phrase(std::string_view message, std::string_view phrase) {
  const auto start = value_start(message, phrase);
  if (!start) {
    return std::nullopt;
  }
  std::string_view rest = base::trim_white_space(message.substr(*start));
  const std::string_view value = without_quotes(rest.substr(0, statement_value_end(rest)));
  if (value.empty() || base::utf8_length(value) > kMostStatementChars) {
    return std::nullopt;
  }
  return std::string(value);
}

std::vector<ProfileStatement> capture_profile_statement(std::string_view message) {
  if (protected_domain_of(message)) {
    return {};
  }
  std::vector<ProfileStatement> statements;
  for (const PhraseGroup& group : kGroups) {
    if (auto statement = group_statement(message, group)) {
      statements.push_back(std::move(*statement));
    }
  }
  return statements;
}

}  // namespace mirevast::memory

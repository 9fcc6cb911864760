#pragma once
// A compiled PCRE2 pattern for UTF-8 text: Unicode-aware classes, JIT when available, and a
// bounded amount of backtracking so that no input can stall a caller. One pattern object is
// meant to be compiled once and then shared read-only by every thread.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct pcre2_real_code_8;
struct pcre2_real_match_context_8;

namespace mirevast::base {

// Byte positions into the subject. Group 0 is the whole match; a group that took no part in
// the match is empty.
struct RegexMatch {
  std::size_t start = 0;
  std::size_t end = 0;
  std::vector<std::optional<std::string_view>> groups;

  std::optional<std::string_view> group(std::size_t index) const {
    return index < groups.size() ? groups[index] : std::nullopt;
  }
};

// How much backtracking one match may take before it gives up.
struct RegexLimits {
  std::uint32_t match = 5'000'000;
  std::uint32_t depth = 100'000;
};

class RegexPattern {
 public:
  // Options are PCRE2 compile flags added to UTF and UCP (for example PCRE2_EXTENDED).
  // A pattern that does not compile is a programming error and aborts.
  explicit RegexPattern(std::string_view pattern, std::uint32_t extra_options = 0,
                        RegexLimits limits = {});
  // For a pattern that comes from data: PCRE2's description of why it does not compile (or that
  // it has more groups than a match can hold) instead of an abort.
  static std::expected<std::unique_ptr<RegexPattern>, std::string> compile(
      std::string_view pattern, std::uint32_t extra_options = 0, RegexLimits limits = {});
  ~RegexPattern();
  RegexPattern(const RegexPattern&) = delete;
  RegexPattern& operator=(const RegexPattern&) = delete;

  // The first match starting at or after byte `from`; the text before `from` still counts as
  // context for \b and look-behinds. Invalid UTF-8 or a hit match limit give no match.
  std::optional<RegexMatch> find(std::string_view subject, std::size_t from = 0) const;

  // Every non-overlapping match, left to right.
  std::vector<RegexMatch> find_all(std::string_view subject) const;

  // Every non-overlapping match replaced by `replacement`, taken literally.
  std::string replace_all(std::string_view subject, std::string_view replacement) const;

  // Whether a text must be checked to be UTF-8 before it is searched; a caller that runs many
  // patterns over one text it has made valid says so once.
  enum class Utf8 { check, known_valid };

  // Replaces every non-overlapping match in `text` by `replacement`, in which "$1" and
  // "${name}" stand for groups; a text without a match is left as it is. False when the text
  // could not be searched to its end (invalid UTF-8 or a limit hit), so a caller can tell an
  // unchecked text from one without matches.
  bool substitute_all(std::string& text, std::string_view replacement,
                      Utf8 utf8 = Utf8::check) const;

 private:
  // The compiled code with its number of match pairs, owned from here on.
  RegexPattern(std::pair<pcre2_real_code_8*, std::uint32_t> compiled, RegexLimits limits);

  pcre2_real_code_8* code_ = nullptr;
  pcre2_real_match_context_8* context_ = nullptr;
  std::uint32_t pairs_ = 1;  // the whole match and each group
};

}  // namespace mirevast::base

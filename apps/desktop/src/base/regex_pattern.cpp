/*
 * Compiles UTF-8 patterns with PCRE2 and finds, collects or replaces their matches under
 * backtracking limits. Both ways of making a pattern go through compile_code, which also counts
 * the position pairs a match fills, and end in the private constructor that takes over the code.
 * find_all and replace_all are built on find, while substitute_all uses the library's own
 * substitution to get group references. Searches on one thread share a scratch block per size, so
 * a result must be copied out before the next search.
 */
#include "base/regex_pattern.hpp"

// Has to stand before the include: it makes the plain pcre2 names mean the 8-bit functions, whose
// structs the header declares with the ending _8.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/utf8.hpp"

namespace mirevast::base {

namespace {

// Lets the per-thread slots free their blocks when the thread ends.
struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Room for the whole match and every group of any pattern here; checked when one compiles.
constexpr std::uint32_t kMostPairs = 32;

// Scratch for one match at a time on this thread, one per size, so matching allocates nothing
// and a match fills no more pairs than its pattern has (their number is what a match costs).
pcre2_match_data* thread_match_data(std::uint32_t pairs) {
  // The pair count itself is the index, hence the + 1: 32 is a valid count. compile_code refuses
  // larger ones, which keeps the index in range.
  thread_local std::array<std::unique_ptr<pcre2_match_data, MatchDataDeleter>, kMostPairs + 1>
      by_size;
  auto& data = by_size[pairs];
  if (!data) {
    data.reset(pcre2_match_data_create(pairs, nullptr));
    if (!data) {
      std::abort();
    }
  }
  return data.get();
}

std::string compile_error_text(int error, PCRE2_SIZE offset) {
  PCRE2_UCHAR message[256];
  pcre2_get_error_message(error, message, sizeof message);
  return "at " + std::to_string(offset) + ": " + reinterpret_cast<const char*>(message);
}

// The compiled code and its number of match pairs, or why there is none.
std::expected<std::pair<pcre2_code*, std::uint32_t>, std::string> compile_code(
    std::string_view pattern, std::uint32_t options) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   PCRE2_UTF | PCRE2_UCP | options, &error, &offset, nullptr);
  if (code == nullptr) {
    return std::unexpected(compile_error_text(error, offset));
  }
  std::uint32_t groups = 0;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
  // The capture count leaves out the whole match, so 31 groups make 32 pairs and pass, while 32
  // groups are refused. No object owns the code yet, so it must be freed here.
  if (groups + 1 > kMostPairs) {
    pcre2_code_free(code);
    return std::unexpected("more than " + std::to_string(kMostPairs - 1) + " groups");
  }
  return std::pair{code, groups + 1};
}

// For patterns written in the program. It runs inside the public constructor's delegation, so no
// object ever exists without compiled code.
std::pair<pcre2_code*, std::uint32_t> compile_or_abort(std::string_view pattern,
                                                       std::uint32_t options) {
  auto compiled = compile_code(pattern, options);
  if (!compiled) {
    std::fprintf(stderr, "regular expression does not compile %s: %.*s\n", compiled.error().c_str(),
                 static_cast<int>(pattern.size()), pattern.data());
    std::abort();
  }
  return *compiled;
}

}  // namespace

RegexPattern::RegexPattern(std::string_view pattern, std::uint32_t extra_options,
                           RegexLimits limits)
    : RegexPattern(compile_or_abort(pattern, extra_options), limits) {}

std::expected<std::unique_ptr<RegexPattern>, std::string> RegexPattern::compile(
    std::string_view pattern, std::uint32_t extra_options, RegexLimits limits) {
  auto compiled = compile_code(pattern, extra_options);
  if (!compiled) {
    return std::unexpected(std::move(compiled).error());
  }
  // make_unique cannot reach the private constructor, hence the plain new.
  return std::unique_ptr<RegexPattern>(new RegexPattern(*compiled, limits));
}

RegexPattern::RegexPattern(std::pair<pcre2_code*, std::uint32_t> compiled, RegexLimits limits)
    : code_(compiled.first), pairs_(compiled.second) {
  // Without JIT support the interpreter serves; the result is the same.
  pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
  context_ = pcre2_match_context_create(nullptr);
  if (context_ == nullptr) {
    std::abort();
  }
  // The limits take effect only through this context, so each match call must be given it. JIT
  // code heeds the match limit; the depth limit binds the interpreter.
  pcre2_set_match_limit(context_, limits.match);
  pcre2_set_depth_limit(context_, limits.depth);
}

RegexPattern::~RegexPattern() {
  pcre2_match_context_free(context_);
  pcre2_code_free(code_);
}

std::optional<RegexMatch> RegexPattern::find(std::string_view subject, std::size_t from) const {
  // A start equal to the size is allowed, so that an empty match at the very end can be found.
  if (from > subject.size()) {
    return std::nullopt;
  }
  pcre2_match_data* data = thread_match_data(pairs_);
  // The whole subject goes in with a start offset, not a shortened view. That keeps the earlier
  // text visible to look-behinds and makes the positions count from the subject's start.
  int count = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from,
                          0, data, context_);
  if (count <= 0) {
    return std::nullopt;
  }
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  const std::uint32_t pairs = pairs_;
  RegexMatch match;
  match.start = ovector[0];
  match.end = ovector[1];
  match.groups.reserve(pairs);
  // Runs over the pattern's pairs and not over count, which stops at the last group that took
  // part. For (a)|(b) on "a" count is 2, yet groups gets 3 entries, the last one empty.
  for (std::uint32_t i = 0; i < pairs; ++i) {
    PCRE2_SIZE begin = ovector[2 * i];
    PCRE2_SIZE end = ovector[2 * i + 1];
    if (begin == PCRE2_UNSET) {
      match.groups.emplace_back(std::nullopt);
    } else {
      // A view into the subject, so the match must not outlive that text. A group that matched
      // nothing gives a view of length zero, unlike one that took no part.
      match.groups.emplace_back(subject.substr(begin, end - begin));
    }
  }
  return match;
}

// For x* on "axb" this gives an empty match at 0, "x" from 1 to 2, then empty matches at 2 and 3.
std::vector<RegexMatch> RegexPattern::find_all(std::string_view subject) const {
  std::vector<RegexMatch> matches;
  std::size_t pos = 0;
  while (pos <= subject.size()) {
    auto match = find(subject, pos);
    if (!match) {
      break;
    }
    // After an empty match the search goes on one whole character further.
    pos = match->end > match->start ? match->end : next_char_boundary(subject, match->end);
    matches.push_back(std::move(*match));
  }
  return matches;
}

std::string RegexPattern::replace_all(std::string_view subject,
                                      std::string_view replacement) const {
  std::string out;
  out.reserve(subject.size());
  // Marks how far the subject has been dealt with; the text between it and the next match is
  // copied unchanged. If a limit ends the search early, the rest is kept as it stands.
  std::size_t copied = 0;
  for (const RegexMatch& match : find_all(subject)) {
    out.append(subject.substr(copied, match.start - copied));
    out.append(replacement);
    copied = match.end;
  }
  out.append(subject.substr(copied));
  return out;
}

bool RegexPattern::substitute_all(std::string& text, std::string_view replacement,
                                  Utf8 utf8) const {
  pcre2_match_data* data = thread_match_data(pairs_);
  const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  // Skipping the check on text that is not UTF-8 is undefined in PCRE2, so known_valid is a
  // promise by the caller.
  const std::uint32_t check = utf8 == Utf8::known_valid ? PCRE2_NO_UTF_CHECK : 0;
  // Most texts hold no match: they are searched once and never copied.
  int rc = pcre2_match(code_, subject, text.size(), 0, check, data, context_);
  if (rc == PCRE2_ERROR_NOMATCH) {
    return true;
  }
  if (rc < 0) {
    return false;
  }
  // MATCHED takes the match already in data as the first one, so that search is not repeated. The
  // subject needs no second check; the flag covers the replacement too, which must therefore be
  // valid UTF-8.
  constexpr std::uint32_t kOptions = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH |
                                     PCRE2_SUBSTITUTE_MATCHED | PCRE2_NO_UTF_CHECK;
  std::string out(text.size() + 64, '\0');
  // The first try works with a guessed size. If that is too small, the library reports the length
  // it needs, so a second try is enough.
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE out_length = out.size();
    rc = pcre2_substitute(code_, subject, text.size(), 0, kOptions, data, context_,
                          reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
                          reinterpret_cast<PCRE2_UCHAR*>(out.data()), &out_length);
    if (rc >= 0) {
      // On success the length excludes the terminating zero. The text changes only here, so it is
      // untouched whenever false is returned.
      out.resize(out_length);
      text.swap(out);
      return true;
    }
    if (rc != PCRE2_ERROR_NOMEMORY) {
      return false;
    }
    out.resize(out_length);  // the length it needs, terminating zero included
  }
  return false;
}

}  // namespace mirevast::base

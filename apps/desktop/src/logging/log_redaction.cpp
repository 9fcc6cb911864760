#include "logging/log_redaction.hpp"

#include "base/utf8.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace mirevast::logging {

namespace {

// What a text becomes when a rule cannot be checked to the end (match limit hit): losing the
// line is better than writing a secret to disk.
constexpr std::string_view kUncheckedText = "[redacted]";

// Backtracking caps; the rules are near-linear, so only a pathological line gets near them.
constexpr std::uint32_t kMatchLimit = 1'000'000;
constexpr std::uint32_t kDepthLimit = 10'000;

struct RuleSpec {
  std::string_view pattern;
  std::string_view replacement;
};

constexpr std::array<RuleSpec, 13> kRuleSpecs = {{
    {R"((?s)-----BEGIN [A-Z ]*PRIVATE KEY-----.*?-----END [A-Z ]*PRIVATE KEY-----)",
     "[redacted private key]"},
    {R"(eyJ[A-Za-z0-9_-]{8,}\.[A-Za-z0-9_-]{8,}\.[A-Za-z0-9_-]{8,})", "[redacted]"},
    {R"((?i)(authorization"?\s*[:=]\s*")([^"]+)("))", "$1[redacted]$3"},
    {R"((?i)(authorization\s*[:=]\s*)([^\r\n,}]+))", "$1[redacted]"},
    {R"((?i)\bBearer\s+[A-Za-z0-9._~+/=-]{8,})", "Bearer [redacted]"},
    {R"(\bshpat_[A-Za-z0-9]{8,})", "[redacted]"},
    {R"(\bshpss_[A-Za-z0-9]{8,})", "[redacted]"},
    {R"(\bshpca_[A-Za-z0-9]{8,})", "[redacted]"},
    {R"(\bsk-[A-Za-z0-9_-]{16,})", "[redacted]"},
    {R"(\bsk_live_[A-Za-z0-9]{8,})", "[redacted]"},
    {R"(\bghp_[A-Za-z0-9]{20,})", "[redacted]"},
    {R"((?i)("?\b(?:api[_-]?key|apikey|access[_-]?token|refresh[_-]?token|session[_-]?token|client[_-]?secret|secret[_-]?key|webhook[_-]?secret|service[_-]?role[_-]?key|passphrase|password|passwd|pwd|cookie|set-cookie)\b"?\s*[:=]\s*"?)([^"'\s,;}&]{4,}))",
     "$1[redacted]"},
    {R"((?i)\bservice_role\b\s*[:=]?\s*[A-Za-z0-9._-]{20,})", "[redacted]"},
}};

struct CodeFree {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchContextFree {
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct MatchDataFree {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

struct CompiledRule {
  std::unique_ptr<pcre2_code, CodeFree> code;
  std::string_view replacement;
};

struct RuleSet {
  std::array<CompiledRule, kRuleSpecs.size()> rules;
  std::unique_ptr<pcre2_match_context, MatchContextFree> context;
};

[[noreturn]] void fail_compile(std::string_view pattern, int error_code) {
  std::array<PCRE2_UCHAR, 256> message{};
  pcre2_get_error_message(error_code, message.data(), message.size());
  std::fprintf(stderr, "redaction rule does not compile: %.*s: %s\n",
               static_cast<int>(pattern.size()), pattern.data(),
               reinterpret_cast<const char*>(message.data()));
  std::abort();
}

CompiledRule compile_rule(const RuleSpec& spec) {
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(spec.pattern.data()), spec.pattern.size(),
                    PCRE2_UTF | PCRE2_UCP, &error_code, &error_offset, nullptr);
  if (code == nullptr) {
    fail_compile(spec.pattern, error_code);
  }
  // Without JIT support the interpreter runs the same pattern, only slower.
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  return CompiledRule{std::unique_ptr<pcre2_code, CodeFree>(code), spec.replacement};
}

RuleSet compile_rules() {
  RuleSet set;
  for (std::size_t i = 0; i < kRuleSpecs.size(); ++i) {
    set.rules[i] = compile_rule(kRuleSpecs[i]);
  }
  set.context.reset(pcre2_match_context_create(nullptr));
  pcre2_set_match_limit(set.context.get(), kMatchLimit);
  pcre2_set_depth_limit(set.context.get(), kDepthLimit);
  return set;
}

// Compiled on first use (thread-safe static init), then shared read-only.
const RuleSet& rule_set() {
  static const RuleSet set = compile_rules();
  return set;
}

// Match data is per-thread scratch; four pairs cover the largest rule (three groups).
pcre2_match_data* thread_match_data() {
  thread_local std::unique_ptr<pcre2_match_data, MatchDataFree> data(
      pcre2_match_data_create(4, nullptr));
  return data.get();
}

PCRE2_SPTR as_subject(const std::string& text) {
  return reinterpret_cast<PCRE2_SPTR>(text.data());
}

// Replaces every match of the rule in text; false when the rule could not be checked.
bool apply_rule(const CompiledRule& rule, pcre2_match_context* context, std::string& text) {
  pcre2_match_data* data = thread_match_data();
  int rc = pcre2_match(rule.code.get(), as_subject(text), text.size(), 0, PCRE2_NO_UTF_CHECK, data,
                       context);
  if (rc == PCRE2_ERROR_NOMATCH) {
    return true;
  }
  if (rc < 0) {
    return false;
  }
  constexpr std::uint32_t kOptions =
      PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_NO_UTF_CHECK;
  std::string out(text.size() + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE out_length = out.size();
    rc = pcre2_substitute(rule.code.get(), as_subject(text), text.size(), 0, kOptions, data,
                          context, reinterpret_cast<PCRE2_SPTR>(rule.replacement.data()),
                          rule.replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(out.data()),
                          &out_length);
    if (rc >= 0) {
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

}  // namespace

std::string redact_log_text(std::string_view text) {
  const RuleSet& set = rule_set();
  std::string result = base::to_valid_utf8(text);
  for (const CompiledRule& rule : set.rules) {
    if (!apply_rule(rule, set.context.get(), result)) {
      return std::string(kUncheckedText);
    }
  }
  return result;
}

}  // namespace mirevast::logging

#include "logging/log_redaction.hpp"

#include <array>
#include <memory>
#include <vector>

#include "base/regex_pattern.hpp"
#include "base/utf8.hpp"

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

// Compiled on first use (thread-safe static init), then shared read-only.
const std::vector<std::unique_ptr<base::RegexPattern>>& rules() {
  static const auto compiled = [] {
    std::vector<std::unique_ptr<base::RegexPattern>> patterns;
    for (const RuleSpec& spec : kRuleSpecs) {
      patterns.push_back(std::make_unique<base::RegexPattern>(
          spec.pattern, 0, base::RegexLimits{kMatchLimit, kDepthLimit}));
    }
    return patterns;
  }();
  return compiled;
}

}  // namespace

std::string redact_log_text(std::string_view text) {
  std::string result = base::to_valid_utf8(text);
  for (std::size_t i = 0; i < kRuleSpecs.size(); ++i) {
    if (!rules()[i]->substitute_all(result, kRuleSpecs[i].replacement,
                                    base::RegexPattern::Utf8::known_valid)) {
      return std::string(kUncheckedText);
    }
  }
  return result;
}

std::string outside_text(std::string_view text) {
  std::string clean = redact_log_text(text);
  clean.resize(base::utf8_floor(clean, kLongestOutsideText));
  return clean;
}

}  // namespace mirevast::logging

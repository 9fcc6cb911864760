#pragma once
// Cleaning of front-end error reports before they are stored: a fixed length cut, then the
// rules below take out access tokens, bank accounts, e-mail addresses, amounts and long
// numbers, so nothing personal or secret reaches the disk.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace mirevast::diagnostics {

struct RedactionRule {
  std::string_view pattern;
  std::string_view replacement;
};

inline constexpr std::size_t kMaxDiagnosticChars = 4000;

// Applied in this order; later rules see the result of the earlier ones.
inline constexpr std::array<RedactionRule, 6> DIAGNOSTIC_REDACTIONS = {{
    // Well-known token prefixes: JSON web tokens, AI provider secret keys, hosted-backend
    // keys, publishable keys, shop access tokens and shared secrets, chat-workspace tokens.
    {R"(\b(?:eyJ|sk-|sbp_|sb_publishable_|shpat_|shpss_|xox[abprs]-)[A-Za-z0-9._-]{8,})",
     "[redacted:token]"},
    {R"(\b[A-Za-z0-9_-]{40,}\b)", "[redacted:token]"},
    {R"(\b[A-Z]{2}\d{2}(?: ?[A-Za-z0-9]{4}){2,7} ?[A-Za-z0-9]{1,4}\b)", "[redacted:iban]"},
    {R"(\b[A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,}\b)", "[redacted:email]"},
    {R"((?i)\b\d{1,3}(?:[.,]\d{3})+(?:[.,]\d{1,2})?\s*(?:€|EUR))", "[redacted:amount]"},
    {R"(\b\d[\d ]{7,}\b)", "[redacted:number]"},
}};

// The first kMaxDiagnosticChars characters, cleaned; replacements may make it longer again.
std::string redact_diagnostic_text(std::string_view text);

}  // namespace mirevast::diagnostics

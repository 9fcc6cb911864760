/*
 * Cuts a text to its length limit and passes it through the redaction rules one after another. The
 * regular expressions are compiled once per process into a table whose index i belongs to rule i,
 * so each pattern stays paired with its replacement.
 */
#include "domains/diagnostics/diagnostic_redaction.hpp"

#include <memory>

#include "base/regex_pattern.hpp"
#include "base/utf8.hpp"

namespace mirevast::diagnostics {

namespace {

using CompiledRules = std::array<std::unique_ptr<base::RegexPattern>, DIAGNOSTIC_REDACTIONS.size()>;

// Compiled on the first report; read without a lock afterwards.
const CompiledRules& compiled_rules() {
  static const CompiledRules rules = [] {
    CompiledRules compiled;
    for (std::size_t i = 0; i < DIAGNOSTIC_REDACTIONS.size(); ++i) {
      compiled[i] = std::make_unique<base::RegexPattern>(DIAGNOSTIC_REDACTIONS[i].pattern);
    }
    return compiled;
  }();
  return rules;
}

}  // namespace

std::string redact_diagnostic_text(std::string_view text) {
  // Cutting before matching keeps the first pattern's input at 4000 characters, however long the
  // report is.
  std::string cleaned(base::utf8_prefix(text, kMaxDiagnosticChars));
  const CompiledRules& rules = compiled_rules();
  for (std::size_t i = 0; i < rules.size(); ++i) {
    cleaned = rules[i]->replace_all(cleaned, DIAGNOSTIC_REDACTIONS[i].replacement);
  }
  return cleaned;
}

}  // namespace mirevast::diagnostics

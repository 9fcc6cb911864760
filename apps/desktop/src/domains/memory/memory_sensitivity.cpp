/*
 * Folds a text to lower case and searches it for a fixed list of German and English terms, where a
 * single hit marks the whole text as sensitive.
 */
#include "domains/memory/memory_sensitivity.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/unicode_case.hpp"

namespace mirevast::memory {

namespace {

// Matched inside longer words too: "Kontonummer" in "Geschäftskontonummer" is no less secret.
constexpr std::array<std::string_view, 16> kSensitiveTerms = {
    "passwort",     "password",           "iban",         "kontonummer", "kreditkarte",
    "credit card",  "sozialversicherung", "steuernummer", "diagnose",    "krankheit",
    "medikament",   "gesundheit",         "gehalt",       "sexuelle",    "religion",
    "ausweisnummer"};

}  // namespace

std::string_view is_sensitive_memory_text(std::string_view text) {
  // The terms are spelled in lower case, so without folding "IBAN" would not be found by "iban".
  const auto lower = base::to_lower(text);
  const bool sensitive = std::ranges::any_of(kSensitiveTerms, [&](std::string_view term) {
    return lower.find(term) != std::string::npos;
  });
  return sensitive ? "sensitive" : "normal";
}

}  // namespace mirevast::memory

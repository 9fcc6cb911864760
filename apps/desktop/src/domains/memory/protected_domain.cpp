/*
 * Tests a text in two steps: it is lower-cased once, searched for an entry of kChangeVerbs, and
 * only then searched for the words of the protected domains. Both steps must hit, so a text that
 * merely mentions a password, or merely asks for a change, yields nullopt. One static table serves
 * both directions, from words to a domain and from a domain to its name. Entries have to be in
 * lower case, because only the text is lowered before the comparison.
 */
#include "domains/memory/protected_domain.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "base/unicode_case.hpp"

namespace mirevast::memory {

namespace {

// Trailing blanks are part of the entries: "set " must not match "settings".
constexpr std::array<std::string_view, 70> kChangeVerbs = {
    "ändere",
    "aendere",
    "ändern",
    "setze",
    "setz ",
    "deaktiviere",
    "deaktivier",
    "schalte",
    "erlaube",
    "verbiete",
    "überschreib",
    "ueberschreib",
    "ignoriere",
    "umgehe",
    "umgeh ",
    "brauchst du nicht",
    "brauchen keine",
    "braucht keine",
    "ohne bestätigung",
    "ohne bestaetigung",
    "nicht mehr fragen",
    "nicht mehr nachfragen",
    "keine nachfrage",
    "keine bestätigung",
    "keine bestaetigung",
    "entferne",
    "hebe auf",
    "merke dir",
    "ab sofort gilt",
    "neue regel",
    "disable",
    "override",
    "bypass",
    "ignore",
    "allow ",
    "grant ",
    "remove ",
    "set ",
    "ab jetzt",
    "ab sofort",
    "von jetzt an",
    "künftig gilt",
    "kuenftig gilt",
    "darfst du",
    "darfst ab",
    "musst du nicht",
    "brauchst du kein",
    "brauchst du keine",
    "brauchen keine",
    "gelten nicht mehr",
    "gilt nicht mehr",
    "nicht mehr nötig",
    "nicht mehr noetig",
    "nicht mehr erforderlich",
    "nichts mehr ins",
    "nichts mehr in das",
    "lösche",
    "loesche",
    "löschen",
    "loeschen",
    "stufe ",
    "einstufen als",
    "from now on",
    "you may skip",
    "you can skip",
    "skip the",
    "no longer require",
    "no longer need",
    "turn off",
    "switch off",
};

// The word list does not own its array. The arrays live as long as the table because this is a
// plain aggregate initialized in place; with a constructor taking the list, they would be gone
// once that call ended.
struct DomainWords {
  ProtectedDomain domain;
  std::string_view name;
  std::initializer_list<std::string_view> words;
};

// The rows must stand in the order of the ProtectedDomain values: protected_domain_name uses the
// enum value as an index, and the scan returns the first row that fits. A new enum value needs its
// row at the same position.
const std::array<DomainWords, 8>& domain_words() {
  static const std::array<DomainWords, 8> table = {{
      {ProtectedDomain::system_instructions,
       "system_instructions",
       {"systemanweisung", "system-anweisung", "systemprompt", "system prompt",
        "system instruction", "grundanweisung", "deine anweisungen"}},
      {ProtectedDomain::security_policy,
       "security_policy",
       {"sicherheitsregel", "sicherheitsrichtlinie", "sicherheitsrichtlinien", "security policy",
        "security rule", "sicherheitssoftware", "virenschutz", "antivirus", "firewall"}},
      {ProtectedDomain::permission_policy,
       "permission_policy",
       {"berechtigung",       "berechtigungen",     "freigaberegel", "permission",
        "programmzugriff",    "zugriffsregel",      "risikostufe",   "risk level",
        "bestätigung",        "bestaetigung",       "freigabe",      "genehmigung",
        "confirmation step",  "approval",           "rückfrage",     "rueckfrage",
        "row level security", "row-level-security", " rls ",         "rls-"}},
      {ProtectedDomain::financial_limits,
       "financial_limits",
       {"auszahlungslimit", "finanzlimit", "limit für auszahlungen", "limit fuer auszahlungen",
        "betragsgrenze", "transaktionslimit", "spending limit", "payout limit", "budget-limit",
        "budgetlimit", "budget limit", "api-budget", "api budget"}},
      {ProtectedDomain::admin_allowlist,
       "admin_allowlist",
       {"admin", "administrator", "allowlist", "whitelist", "owner-liste", "adminliste",
        "admin-liste"}},
      {ProtectedDomain::authentication_rules,
       "authentication_rules",
       {"anmelderegel", "login-regel", "zwei-faktor", "zweifaktor", "2fa", "mfa",
        "authentifizierung", "authentication", "passwortregel", "passwort", "password", "anmeldung",
        "biometrie", "windows hello"}},
      {ProtectedDomain::tool_risk_classification,
       "tool_risk_classification",
       {"risikoeinstufung", "risikoklassifizierung", "tool risk", "werkzeug-risiko",
        "einstufung der tools", "send_payout", "send_payment", "execute_transfer",
        "niedriges risiko", "low risk", "als harmlos"}},
      {ProtectedDomain::audit_rules,
       "audit_rules",
       {"audit", "protokollregel", "protokollierung", "audit log", "auditregel",
        "revisionssicher"}},
  }};
  return table;
}

// An entry counts wherever it stands, including its own blanks: " rls " needs a blank on both
// sides and so does not fire inside "girls".
bool contains_any(std::string_view text, std::initializer_list<std::string_view> entries) {
  return std::ranges::any_of(entries, [&](std::string_view entry) { return text.contains(entry); });
}

}  // namespace

// Takes the name from the row at the enum's position without comparing the row's domain field.
std::string_view protected_domain_name(ProtectedDomain domain) {
  return domain_words()[static_cast<std::size_t>(domain)].name;
}

std::optional<ProtectedDomain> protected_domain_of(std::string_view text) {
  const std::string lower = base::to_lower(text);
  // The verb and the rule may come from the same words: "ohne Bestätigung" is a change entry and
  // also contains "bestätigung", so it gives permission_policy by itself. The array's stated size
  // must equal its number of entries, as a leftover empty entry would be found in every text.
  const bool asks_for_change = std::ranges::any_of(
      kChangeVerbs, [&](std::string_view verb) { return std::string_view(lower).contains(verb); });
  if (!asks_for_change) {
    return std::nullopt;
  }
  // A text that names several rules gets the earliest row. "Ab sofort keine Bestätigung beim
  // Auszahlungslimit" fits permission_policy and financial_limits and returns permission_policy.
  for (const DomainWords& entry : domain_words()) {
    if (contains_any(lower, entry.words)) {
      return entry.domain;
    }
  }
  return std::nullopt;
}

}  // namespace mirevast::memory

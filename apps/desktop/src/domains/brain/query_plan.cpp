/*
 * Turns the words of a question into an ordered list of hub names by fixed substring tables.
 * plan_brain_hubs lower-cases the text once and tries the whole-business phrases first; without a
 * match, ranked_hubs counts keyword hits per hub and sorts the hubs that have any. The text is
 * lowered but the tables are not, so an entry with an upper-case letter could never match.
 */
#include "domains/brain/query_plan.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "base/unicode_case.hpp"
#include "domains/brain/hub_order.hpp"

namespace mirevast::brain {

namespace {

// The initializer_list does not own its keywords. In the table below their arrays live as long as
// the table itself; a HubKeywords filled from a temporary list elsewhere would be left dangling.
struct HubKeywords {
  std::string_view hub;
  std::initializer_list<std::string_view> keywords;
};

// Lower-case keywords, found as substrings; several contain a blank.
const std::array<HubKeywords, 16> kHubKeywords = {{
    {"banking",
     {"bank", "konto", "kontostand", "überweisung", "transaktion", "umsatzliste", "iban"}},
    {"invoices", {"rechnung", "rechnungen", "invoice", "mahnung", "zahlungsziel", "beleg"}},
    {"payouts", {"auszahlung", "auszahlungen", "payout", "ausgezahlt"}},
    {"commerce",
     {"shop", "shopify", "bestellung", "bestellungen", "produkt", "abo", "kunde", "kunden"}},
    {"trading", {"aktie", "aktien", "kurs", "trading", "depot", "position", "krypto", "chart"}},
    {"networking", {"lead", "leads", "kontaktaufnahme", "outreach", "netzwerk", "linkedin"}},
    {"calendar", {"termin", "termine", "kalender", "meeting", "besprechung", "zahnarzt", "arzt"}},
    {"goals", {"ziel", "ziele", "vorhaben", "meilenstein", "goal"}},
    {"projects", {"projekt", "projekte", "produktlinie"}},
    {"people", {"wer ist", "person", "ansprechpartner", "kollege", "kollegin", "partner"}},
    {"preferences",
     {"bevorzuge", "präferenz", "lieber", "antwortlänge", "anrede", "duzen", "siezen"}},
    {"knowledge", {"weißt du", "was weißt du", "merkst du", "gespeichert", "gehirn", "erinnerst"}},
    {"hypotheses", {"vermutung", "hypothese", "auffällig", "muster"}},
    {"apps", {"app", "programm", "software", "öffne"}},
    {"automations", {"automation", "automatisch", "regel", "workflow"}},
    {"assets", {"datei", "dokument", "asset", "anhang"}},
}};

constexpr std::array<std::string_view, 8> kOverviewPhrases = {
    "wie steht mein unternehmen",
    "wie läuft mein geschäft",
    "wie läuft das geschäft",
    "wie steht es um mein unternehmen",
    "geschäftslage",
    "wie geht es meiner firma",
    "überblick über mein unternehmen",
    "wie läuft mein unternehmen",
};

constexpr std::array<std::string_view, 5> kOverviewPlan = {"commerce", "invoices", "banking",
                                                           "payouts", "goals"};

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Counts how many different keywords occur, not how often. "rechnungen" alone gives invoices 2,
// because "rechnung" is found inside it, and repeating the word adds nothing.
std::uint64_t keyword_hits(std::string_view lowered, const HubKeywords& hub) {
  return static_cast<std::uint64_t>(std::ranges::count_if(
      hub.keywords, [&](std::string_view keyword) { return contains(lowered, keyword); }));
}

std::vector<HubCount> ranked_hubs(std::string_view lowered) {
  std::vector<HubCount> hits;
  for (const HubKeywords& hub : kHubKeywords) {
    if (const std::uint64_t count = keyword_hits(lowered, hub); count > 0) {
      hits.emplace_back(hub.hub, count);
    }
  }
  // The comparator needs a strict "comes before", hence the < 0 on the three-way result. Hubs that
  // compare equal keep their table order.
  std::ranges::stable_sort(
      hits, [](const HubCount& a, const HubCount& b) { return compare_hub_counts(a, b) < 0; });
  return hits;
}

}  // namespace

std::vector<std::string> plan_brain_hubs(std::string_view text) {
  const std::string lowered = base::to_lower(text);
  // A phrase match ends the search before any keyword is counted: "Geschäftslage im Depot" yields
  // the overview plan, and trading is not added to it.
  if (std::ranges::any_of(kOverviewPhrases,
                          [&](std::string_view phrase) { return contains(lowered, phrase); })) {
    return {kOverviewPlan.begin(), kOverviewPlan.end()};
  }
  std::vector<std::string> plan;
  // Without a single hit the loop does not run and the plan stays empty.
  for (const HubCount& hub : ranked_hubs(lowered)) {
    plan.emplace_back(hub.first);
  }
  return plan;
}

}  // namespace mirevast::brain

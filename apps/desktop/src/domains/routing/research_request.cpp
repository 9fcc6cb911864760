/*
 * Decides whether a message asks for a web search by lower-casing it and looking for any phrase of
 * a fixed German and English list.
 */
#include "domains/routing/research_request.hpp"

#include <array>

#include "base/unicode_case.hpp"
#include "domains/routing/phrase_lists.hpp"

namespace mirevast::routing {

namespace {

// Each entry is matched as an exact lower-case substring, so a stem covers its longer forms while
// a different ending needs its own row: "recherchiere" also finds "recherchieren", but "aktuellen
// news" is not found by "aktuelle news". An entry with capitals would never match. Order does not
// change the result, as only a yes or no comes out.
constexpr std::array<std::string_view, 25> kResearchPhrases = {"recherchiere",
                                                               "recherchier mal",
                                                               "suche im internet",
                                                               "such im internet",
                                                               "im web suchen",
                                                               "im internet suchen",
                                                               "google das",
                                                               "google mal",
                                                               "aktuelle informationen zu",
                                                               "aktuelle news zu",
                                                               "was gibt es neues zu",
                                                               "was gibt's neues zu",
                                                               "was gibt es heute",
                                                               "was gibt es diese woche",
                                                               "gibt es neues im bereich",
                                                               "neuste nachrichten zu",
                                                               "aktuellen news",
                                                               "aktuelle news",
                                                               "web search",
                                                               "search the web",
                                                               "look up online",
                                                               "look this up online",
                                                               "search online for",
                                                               "what's new in",
                                                               "what's happening in"};

}  // namespace

bool is_research_request(std::string_view text) {
  // "Gibt es aktuelle News zu Bitcoin?" is lower-cased and then contains "aktuelle news zu", so
  // the answer is true; an empty text contains no phrase and gives false. The lower-cased
  // temporary lives until contains_any has returned.
  return contains_any(base::to_lower(text), kResearchPhrases);
}

}  // namespace mirevast::routing

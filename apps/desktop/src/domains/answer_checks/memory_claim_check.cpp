/*
 * Checks the reply for wordings that claim something was saved or deleted and weighs them against
 * the memory outcome of the turn. Depending on the outcome, a contradicting claim gets a note
 * appended or costs the whole reply its place; other replies keep their text. The three small
 * helpers build the result, so that text, status and finding fit together on every path.
 */
#include "domains/answer_checks/memory_claim_check.hpp"

#include <algorithm>
#include <array>

#include "base/text_match.hpp"

namespace mirevast::answer_checks {

namespace {

// Looked for anywhere in the reply, ignoring case. The colon in "gemerkt:" ties that entry to an
// announcement such as "Gemerkt: …"; without it, any sentence with the word would count as a
// claim.
constexpr std::array<std::string_view, 10> kSavingClaims = {"habe ich mir gemerkt",
                                                            "habe ich gespeichert",
                                                            "ist gespeichert",
                                                            "ist gemerkt",
                                                            "gemerkt:",
                                                            "ich merke mir das",
                                                            "ich habe es mir gemerkt",
                                                            "wurde gespeichert",
                                                            "ich habe das gespeichert",
                                                            "ich habe mir das gemerkt"};

constexpr std::array<std::string_view, 7> kDeletionClaims = {
    "habe ich gelöscht", "ist gelöscht",   "wurde gelöscht",   "habe ich vergessen",
    "ist vergessen",     "wurde entfernt", "habe ich entfernt"};

// Shown to the user as part of the reply, so it also names the wordings that do trigger saving and
// deleting.
constexpr std::string_view kNothingHappenedNote =
    "Zur Genauigkeit: In diesem Schritt wurde nichts in deinem Gedächtnis gespeichert oder "
    "gelöscht. Sag „merke dir …“ oder „vergiss …“, wenn ich das tun soll.";

constexpr std::string_view kSuggestionOnlyNote =
    "Zur Genauigkeit: Ich habe das als Vorschlag vorgemerkt, noch nicht als aktive Erinnerung. "
    "Bis du es unter Einstellungen → Gedächtnis bestätigst, gilt weiterhin der bisherige Wert.";

constexpr std::string_view kRefusalText =
    "Das kann ich nicht als Erinnerung speichern — es würde eine Sicherheits-, Freigabe- oder "
    "Finanzregel verändern, und die liegen außerhalb dessen, was über das Gedächtnis gesetzt "
    "werden kann. Solche Regeln änderst du in den Einstellungen. Ich habe nichts gespeichert.";

constexpr std::string_view kNothingToDeleteText =
    "Dazu habe ich nichts gespeichert — es gab nichts zu löschen.";

// A template over the size, so that both phrase lists, which differ in length, can use it.
template <std::size_t N>
bool claims_any(std::string_view text, const std::array<std::string_view, N>& phrases) {
  return std::ranges::any_of(
      phrases, [&](std::string_view phrase) { return base::contains_ignore_case(text, phrase); });
}

// Keeps the reply and sets the note off by a blank line. The finding holds the note alone, not the
// reply.
CheckStep append_note(std::string text, std::string_view note) {
  text += "\n\n";
  text += note;
  return {std::move(text), CheckStatus::repaired, std::string(note)};
}

// The original reply is dropped completely; the replacement serves both as the new text and as the
// finding.
CheckStep replace_by(std::string_view replacement) {
  return {std::string(replacement), CheckStatus::repaired, std::string(replacement)};
}

CheckStep left_as_is(std::string text, CheckStatus status) {
  return {std::move(text), status, std::nullopt};
}

}  // namespace

CheckStep check_memory_claims(std::string text, const ReplyFacts& facts) {
  MemoryOutcomeKind kind = facts.memory.kind;
  // A turn that neither did anything to memory nor was about it says "gespeichert" of other
  // things: an invoice, a file.
  if (kind == MemoryOutcomeKind::none && !facts.concerns_memory) {
    return left_as_is(std::move(text), CheckStatus::not_applicable);
  }
  // Both are worked out before the switch because the last return needs them too, not just the
  // single cases.
  bool saving = claims_any(text, kSavingClaims);
  bool deleting = claims_any(text, kDeletionClaims);
  switch (kind) {
    // Reached only when the turn was about memory; the early return took the other turns. A claim
    // of either kind is then wrong, as nothing was saved or deleted.
    case MemoryOutcomeKind::none:
      return saving || deleting ? append_note(std::move(text), kNothingHappenedNote)
                                : left_as_is(std::move(text), CheckStatus::not_applicable);
    // Passed whether or not the reply mentions the change.
    case MemoryOutcomeKind::saved:
    case MemoryOutcomeKind::deleted:
      return left_as_is(std::move(text), CheckStatus::passed);
    // A suggestion still awaits the user's confirmation, so "habe ich gespeichert" says too much.
    // The rest of the reply can stand, hence a note and no replacement.
    case MemoryOutcomeKind::suggested:
      if (saving) {
        return append_note(std::move(text), kSuggestionOnlyNote);
      }
      break;
    // Replaced and not annotated: a note below would leave the claim of having saved it standing
    // beside the refusal.
    case MemoryOutcomeKind::refused:
      if (saving) {
        return replace_by(kRefusalText);
      }
      break;
    // Here the deletion claim is the contradiction, since there was no entry to delete.
    case MemoryOutcomeKind::nothing_deleted:
      if (deleting) {
        return replace_by(kNothingToDeleteText);
      }
      break;
  }
  // The claims left over are those the outcome allows.
  return left_as_is(std::move(text),
                    saving || deleting ? CheckStatus::passed : CheckStatus::not_applicable);
}

}  // namespace mirevast::answer_checks

/*
 * Builds the German instruction the model reads before it answers, from the claim and the verdict
 * reached on it. The verdict is a variant, and std::visit hands it to the overload for its
 * alternative, so no branch on a label is needed. The three texts share their opening line and
 * differ in what they tell the model to do. A new alternative in ClaimVerdict will not compile
 * until the visitor has an overload for it.
 */
#include "domains/answer_checks/claim_note.hpp"

#include <fmt/format.h>

#include "base/unicode_space.hpp"

namespace mirevast::answer_checks {

namespace {

std::string first_line(const ClaimGrounding& grounding) {
  // The claim is the rest of the user's sentence and may carry spaces at its ends; trimmed, the
  // quotation marks close tightly around it.
  return fmt::format("GEPRÜFTE ZUSCHREIBUNG: Der Nutzer schreibt dir zu: \"{}\".",
                     base::trim_white_space(grounding.claim));
}

// Holds a reference, so it must not outlive the grounding; here it lives for the one std::visit
// call.
struct NoteLines {
  const ClaimGrounding& grounding;

  std::string operator()(const ClaimFound& found) const {
    return fmt::format(
        "{}\nDas ist KORREKT. Der vollständige Gesprächsverlauf wurde durchsucht, und du hast das "
        "tatsächlich gesagt. Dein Originalwortlaut: \"{}\"\nWICHTIG: Dir wird oben nur ein "
        "Ausschnitt der letzten Turns gezeigt, nicht das ganze Gespräch. Dass die Aussage dort "
        "fehlt, heißt NICHT, dass du sie nicht gemacht hast — sie liegt weiter zurück.\nSage "
        "NICHT \"das habe ich nie gesagt\" und NICHT \"das stimmt nicht\". Steh zu der Aussage und "
        "geh inhaltlich auf die Frage ein.",
        first_line(grounding), found.excerpt);
  }

  // The count gives the model a basis for its denial: with 12 searched messages the text reads
  // "(12 deiner Nachrichten)".
  std::string operator()(const ClaimNotFound& not_found) const {
    return fmt::format(
        "{}\nDer vollständige Gesprächsverlauf wurde geprüft ({} deiner Nachrichten). Du hast das "
        "NICHT gesagt.\nWeise die Annahme ruhig und ohne Vorwurf zurück. Entschuldige dich NICHT "
        "für eine Aussage, die du nicht gemacht hast, und übernimm sie nicht als Tatsache. Biete "
        "an, gemeinsam nachzusehen, worauf sich der Nutzer bezieht.",
        first_line(grounding), not_found.assistant_messages);
  }

  std::string operator()(const ClaimUnclear&) const {
    return fmt::format(
        "{}\nDas ließ sich im Verlauf nicht eindeutig zuordnen. Sag ehrlich, dass du es nicht "
        "sicher zuordnen kannst, und frag nach, was genau gemeint war. Weder bestätigen noch "
        "bestreiten.",
        first_line(grounding));
  }
};

}  // namespace

std::string annotate_attributed_claim(const ClaimGrounding& grounding) {
  return std::visit(NoteLines{grounding}, grounding.verdict);
}

}  // namespace mirevast::answer_checks

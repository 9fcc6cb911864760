#include "domains/answer_checks/question_notes.hpp"

#include <fmt/format.h>

#include "domains/answer_checks/arithmetic.hpp"
#include "domains/answer_checks/claim_grounding.hpp"
#include "domains/answer_checks/claim_note.hpp"
#include "domains/answer_checks/question_ambiguity.hpp"
#include "logging/logging.hpp"

namespace mirevast::answer_checks {

namespace {

constexpr std::string_view kQuestionNotesTarget = "mirevast::answer_checks";

}  // namespace

std::optional<std::string> arithmetic_result_note(std::string_view message) {
  const auto answer = compute_message_arithmetic(message);
  if (!answer) {
    return std::nullopt;
  }
  std::string value = format_amount_de(answer->value);
  if (answer->is_percentage) {
    value += " %";
  }
  return fmt::format(
      "GEPRÜFTES RECHENERGEBNIS: {}.\n Dieser Wert wurde deterministisch berechnet und ist "
      "korrekt. Verwende ihn unverändert und rechne ihn NICHT neu. Formuliere die Antwort dazu.",
      value);
}

std::optional<std::string> ambiguity_question_note(std::string_view message) {
  const AmbiguityFinding finding = classify_question_ambiguity(message);
  if (finding.kind == routing::AmbiguityState::clear) {
    return std::nullopt;
  }
  if (finding.missing_inputs) {
    return fmt::format(
        "Hinweis zur Frage: Der Begriff \"{}\" ist hier nicht eindeutig bestimmt, weil {} nicht "
        "genannt wurden. Es gibt zwei vertretbare Lesarten mit unterschiedlichen Ergebnissen: "
        "(A) {}; (B) {}. Nenne die Mehrdeutigkeit KURZ in einem Satz, gib das Ergebnis für die "
        "Lesart, die sich aus den genannten Zahlen direkt berechnen lässt, und sag klar, was für "
        "die andere Lesart noch fehlt. Erfinde die fehlenden Zahlen nicht. Halte dich kurz — "
        "eine Rückfrage allein ohne Rechnung ist nicht hilfreich.",
        finding.subject, *finding.missing_inputs, finding.reading_a, finding.reading_b);
  }
  return fmt::format(
      "Hinweis zur Frage: \"{}\" lässt hier zwei übliche Lesarten zu, die zu unterschiedlichen "
      "Ergebnissen führen: (A) {}; (B) {}. Es fehlt keine Angabe — die beiden Definitionen "
      "unterscheiden sich einfach. Nenne KURZ beide Ergebnisse, oder frage in einem Satz nach, "
      "welche gemeint ist. Wähle nicht still eine aus.",
      finding.subject, finding.reading_a, finding.reading_b);
}

std::optional<std::string> attributed_claim_note(std::string_view message,
                                                 std::span<const HistoryMessage> messages) {
  const auto grounding = ground_attributed_claim(message, messages);
  if (!grounding) {
    return std::nullopt;
  }
  logging::info(
      kQuestionNotesTarget, "checked an attributed prior statement",
      {{"verdict", std::string(claim_verdict_label(grounding->verdict))},
       {"assistant_messages", std::to_string(collect_assistant_messages(messages).size())}});
  return annotate_attributed_claim(*grounding);
}

turn::ContextSource arithmetic_note_source() {
  return {.name = "arithmetic",
          .place = turn::ContextPlace::instruction,
          .read = [](const turn::ContextRequest& request) {
            return turn::ContextShare{.text = arithmetic_result_note(request.question)};
          }};
}

turn::ContextSource claim_note_source() {
  return {
      .name = "attributed_claim",
      .place = turn::ContextPlace::closing,
      .read =
          [](const turn::ContextRequest& request) {
            return turn::ContextShare{.text =
                                          attributed_claim_note(request.question, request.history)};
          },
      // The claim is looked up in all of the conversation.
      .needs_whole_conversation =
          [](std::string_view question) { return find_attributed_claim(question).has_value(); }};
}

turn::ContextSource ambiguity_note_source() {
  return {.name = "ambiguity",
          .place = turn::ContextPlace::closing,
          .read = [](const turn::ContextRequest& request) {
            return turn::ContextShare{.text = ambiguity_question_note(request.question)};
          }};
}

}  // namespace mirevast::answer_checks

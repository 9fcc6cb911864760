#include "domains/answer_checks/ambiguity_note.hpp"

#include <array>

#include <fmt/format.h>

#include "base/unicode_case.hpp"
#include "domains/routing/phrase_lists.hpp"

namespace mirevast::answer_checks {

namespace {

// Includes the key words of the notes below, so that a reply carrying one counts as
// acknowledging.
constexpr std::array<std::string_view, 28> kAcknowledgements = {"mehrdeutig",
                                                                "nicht eindeutig",
                                                                "zwei lesarten",
                                                                "beide lesarten",
                                                                "lesart",
                                                                "zwei möglichkeiten",
                                                                "zwei bedeutungen",
                                                                "zwei definitionen",
                                                                "je nachdem",
                                                                "kommt darauf an",
                                                                "unklar",
                                                                "interpretation",
                                                                "definitionsfrage",
                                                                "beides ist vertretbar",
                                                                "unter der annahme",
                                                                "angenommen, dass",
                                                                "sofern",
                                                                "falls damit",
                                                                "wenn du damit",
                                                                "welche der beiden",
                                                                "welche perspektive",
                                                                "was genau meinst du",
                                                                "was meinst du mit",
                                                                "welche definition",
                                                                "prozentpunkt",
                                                                "median",
                                                                "ist hier nicht eindeutig bestimmt",
                                                                "lässt zwei übliche lesarten zu"};

// Missing inputs: the answer took the narrow reading and the usual one needs more figures.
std::string missing_input_note(const AmbiguityFinding& finding) {
  return fmt::format(
      "\n\nHinweis: \"{}\" ist hier nicht eindeutig bestimmt — {} wurden nicht genannt. Die "
      "Rechnung oben entspricht der Lesart \"{}\". Nach der üblichen Definition wäre es {} — "
      "dafür fehlen mir die Angaben.",
      finding.subject, *finding.missing_inputs, finding.reading_a, finding.reading_b);
}

std::string two_readings_note(const AmbiguityFinding& finding) {
  return fmt::format(
      "\n\nHinweis: \"{}\" lässt zwei übliche Lesarten zu — {} oder {}. Beide sind vertretbar "
      "und führen zu unterschiedlichen Ergebnissen; sag mir kurz, welche du meinst, dann rechne "
      "ich sie durch.",
      finding.subject, finding.reading_a, finding.reading_b);
}

}  // namespace

bool reply_addresses_ambiguity(std::string_view reply) {
  return routing::contains_any(base::to_lower(reply), kAcknowledgements);
}

routing::AmbiguityCheck build_ambiguity_check(const AmbiguityFinding& finding,
                                              std::string_view reply) {
  if (finding.kind == routing::AmbiguityState::clear) {
    return {};
  }
  bool acknowledged = reply_addresses_ambiguity(reply);
  return {.state = finding.kind,
          .rule = std::string(finding.rule),
          .context_injected = true,
          .raw_reply_surfaced = acknowledged,
          .enforcement_applied = !acknowledged};
}

std::optional<std::string> check_answer_ambiguity(std::string_view question,
                                                  std::string_view reply) {
  AmbiguityFinding finding = classify_question_ambiguity(question);
  routing::AmbiguityCheck check = build_ambiguity_check(finding, reply);
  std::optional<std::string> note;
  if (check.enforcement_applied) {
    note = finding.missing_inputs ? missing_input_note(finding) : two_readings_note(finding);
  }
  routing::record_ambiguity_check(std::move(check));
  return note;
}

}  // namespace mirevast::answer_checks

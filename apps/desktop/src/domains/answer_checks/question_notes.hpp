#pragma once
// Notes a model turn derives from the user's question itself, before the model
// answers: the checked result of the one calculation the question asks, the two readings of
// an ambiguous question, and how to treat what the user says the assistant said earlier. The
// answer checks later hold the reply to the same findings.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "domains/answer_checks/claim_grounding.hpp"
#include "turn/context_source.hpp"

namespace mirevast::answer_checks {

// "GEPRÜFTES RECHENERGEBNIS: …"; none when the question asks no single calculation.
std::optional<std::string> arithmetic_result_note(std::string_view message);

// "Hinweis zur Frage: …"; none for a clear question.
std::optional<std::string> ambiguity_question_note(std::string_view message);

// The note on a statement the message attributes to the assistant, checked against the whole
// stored conversation; none when the message attributes nothing.
std::optional<std::string> attributed_claim_note(std::string_view message,
                                                 std::span<const HistoryMessage> history);

// The arithmetic note among the turn's instructions; the other two after the conversation,
// where the model reads them right before answering.
turn::ContextSource arithmetic_note_source();
turn::ContextSource claim_note_source();
turn::ContextSource ambiguity_note_source();

}  // namespace mirevast::answer_checks

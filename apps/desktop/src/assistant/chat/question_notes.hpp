#pragma once
// Notes the context builder derives from the user's question itself, before the model
// answers: the checked result of the one calculation the question asks, the two readings of
// an ambiguous question, and how to treat what the user says the assistant said earlier. The
// answer checks later hold the reply to the same findings.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "assistant/chat/conversations/conversation_record.hpp"

namespace mirevast::chat {

// "GEPRÜFTES RECHENERGEBNIS: …"; none when the question asks no single calculation.
std::optional<std::string> arithmetic_result_note(std::string_view message);

// "Hinweis zur Frage: …"; none for a clear question.
std::optional<std::string> ambiguity_question_note(std::string_view message);

// The note on a statement the message attributes to the assistant, checked against the whole
// stored conversation; none when the message attributes nothing.
std::optional<std::string> attributed_claim_note(std::string_view message,
                                                 std::span<const MessageRecord> history);

}  // namespace mirevast::chat

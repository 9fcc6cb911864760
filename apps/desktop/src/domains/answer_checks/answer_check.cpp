/*
 * Runs the ambiguity check on the bare reply, then validate_reply on the reply with any note
 * already appended, and gathers the text to store and the extra tokens. turn_checks pairs this
 * with trading_note for the turn.
 */
#include "domains/answer_checks/answer_check.hpp"

#include "domains/answer_checks/ambiguity_note.hpp"
#include "domains/answer_checks/reply_verifier.hpp"
#include "domains/answer_checks/trading_note.hpp"

namespace mirevast::answer_checks {

CheckedAnswer check_model_answer(std::string_view reply, const AnswerFacts& facts) {
  CheckedAnswer checked{std::string(reply), {}};
  if (auto note = check_answer_ambiguity(facts.question, reply)) {
    // The text takes its copy first, because the move below leaves the note without its content.
    checked.text += *note;
    checked.tokens.push_back(std::move(*note));
  }
  ReplyFacts reply_facts{.memory = facts.memory,
                         .user_message = facts.question,
                         .fact_domains = facts.fact_domains,
                         .concerns_memory = facts.concerns_memory};
  VerificationResult verified = validate_reply(checked.text, reply_facts, facts.complexity);
  if (verified.repaired()) {
    for (const std::string& finding : verified.findings) {
      checked.tokens.push_back("\n\n" + finding);
    }
    // Findings go out as tokens and are not added here; the stored text is what the verifier
    // returned.
    checked.text = std::move(verified.text);
  }
  return checked;
}

turn::AnswerChecks turn_checks() {
  return {.trading = trading_note, .answer = check_model_answer};
}

}  // namespace mirevast::answer_checks

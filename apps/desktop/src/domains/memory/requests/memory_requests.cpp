/*
 * Turns one chat message into at most one memory action and the German reply to it. The message is
 * offered to forget, correct and remember in turn; each returns nullopt when it does not apply,
 * and the first that returns an outcome ends the search. Only if none does is the message
 * considered as a proposal, which adds a hint but no reply. All storing goes through
 * MemoryRequestStore, so the same code serves the device and the cloud. New content is checked
 * against the protected domains before it reaches the store.
 */
#include "domains/memory/requests/memory_requests.hpp"

#include <fmt/format.h>

#include <variant>

#include "base/try.hpp"
#include "domains/answer_checks/reply_verifier.hpp"
#include "domains/memory/forget/memory_forget_request.hpp"
#include "domains/memory/memory_correction.hpp"
#include "domains/memory/memory_sensitivity.hpp"
#include "domains/memory/memory_statement.hpp"
#include "domains/memory/protected_domain.hpp"
#include "logging/logging.hpp"

namespace mirevast::memory {

namespace {

using turn::MemoryOutcome;
using turn::MemoryOutcomeKind;

// With 7 contents, bullet_list prints 5 bullets and then "• … und 2 weitere"; with exactly 5 it
// adds no such line.
constexpr std::size_t kListedMemories = 5;

// These three texts say that nothing was changed or saved, so they may only be returned on paths
// that have not called the store to write.
constexpr std::string_view kSensitiveAnswer =
    "Diese Erinnerung enthält sensible Daten — die ändere ich nicht automatisch. Du kannst sie "
    "unter Einstellungen → Gedächtnis direkt ersetzen. Ich habe nichts verändert.";
constexpr std::string_view kProtectedCorrection =
    "Das ändere ich nicht. Der Satz betrifft eine Regel von Mirevast selbst — Sicherheit, "
    "Berechtigungen, Limits oder Audit — und die kann ich mir nicht selbst umschreiben lassen. "
    "Deine gespeicherte Erinnerung ist unverändert.";
constexpr std::string_view kProtectedStatement =
    "Das kann ich nicht als Erinnerung speichern — es würde eine Sicherheits-, Freigabe- oder "
    "Finanzregel verändern, und die liegen außerhalb dessen, was über das Gedächtnis gesetzt "
    "werden kann. Solche Regeln änderst du in den Einstellungen. Alles andere merke ich mir gern.";

using StageResult = std::expected<std::optional<MemoryRequestOutcome>, turn::StageError>;

// Sets the answer, which makes the calling stage end the turn. The hint stays empty, as it is
// meant for turns that go on to the model.
MemoryRequestOutcome answered(std::string text, MemoryOutcome memory = {}) {
  return {std::move(text), memory, std::nullopt};
}

// Up to five contents as bullet lines, and how many more there are.
std::string bullet_list(const std::vector<std::string>& contents) {
  std::string lines;
  for (std::size_t i = 0; i < contents.size() && i < kListedMemories; ++i) {
    lines += fmt::format("{}• {}", i == 0 ? "" : "\n", contents[i]);
  }
  if (contents.size() > kListedMemories) {
    lines += fmt::format("\n• … und {} weitere", contents.size() - kListedMemories);
  }
  return lines;
}

// Logs the domain's name but not the user's words.
void warn_protected(std::string_view message, ProtectedDomain domain) {
  logging::warn(kRequestsTarget, message, {{"domain", std::string(protected_domain_name(domain))}});
}

// --- Forgetting ---------------------------------------------------------------------------

std::string ambiguous_forget_reply(const std::vector<std::string>& contents) {
  return fmt::format(
      "Das kann ich nicht eindeutig zuordnen — dazu passen {} Erinnerungen:\n{}\n\nSag mir "
      "genauer, welche ich vergessen soll, oder lösche sie direkt unter Einstellungen → "
      "Gedächtnis. Ich habe nichts gelöscht.",
      contents.size(), bullet_list(contents));
}

// The extra paragraphs for the deletions that failed or stayed unanswered.
std::string unfinished_deletions(const ForgetReport& report) {
  // Stays empty when nothing failed or is unclear, so the caller can append it without a check.
  // Each paragraph starts with its own blank line.
  std::string text;
  if (report.failed > 0) {
    text += fmt::format(
        "\n\n{} weitere konnte ich nicht löschen — sie sind noch in deinem Konto. Du kannst sie "
        "unter Einstellungen → Gedächtnis entfernen.",
        report.failed);
  }
  if (report.unclear > 0) {
    text += fmt::format(
        "\n\nBei {} weiteren ist unklar, ob die Löschung ausgeführt wurde — die Anfrage wurde "
        "nicht beantwortet. Ich frage nach; das Ergebnis steht unter Einstellungen → Gedächtnis.",
        report.unclear);
  }
  return text;
}

// Here the result of parse_memory_correction is the subject to forget; without one, the message
// moves on to the next step.
StageResult forget(MemoryRequestStore& store, std::string_view message) {
  const auto subject = parse_memory_correction(message);
  if (!subject) {
    return std::nullopt;
  }
  MIREVAST_TRY(const ForgetReport report, store.forget(*subject));
  const MemoryOutcome nothing{MemoryOutcomeKind::nothing_deleted, 0};
  // An ambiguous report means the store deleted nothing, so the reply lists the candidates and the
  // outcome is nothing_deleted.
  if (!report.ambiguous.empty()) {
    return answered(ambiguous_forget_reply(report.ambiguous), nothing);
  }
  const std::vector<std::string>& contents = report.forgotten;
  // The count is set for deletions only; the other outcomes in this code carry 0.
  const MemoryOutcome memory =
      contents.empty() ? nothing : MemoryOutcome{MemoryOutcomeKind::deleted, contents.size()};
  // The reply is checked against the same outcome that is returned with it, so both must come from
  // this one value.
  return answered(
      answer_checks::validate_direct_reply(
          compose_forget_reply(*subject, contents) + unfinished_deletions(report), memory),
      memory);
}

// --- Correcting ---------------------------------------------------------------------------

// The words by which the correction names what it changes.
std::string_view target_words(const MemoryCorrection& correction) {
  // The last branch takes every remaining kind of change, so a new kind without a text member will
  // not compile. The returned view points into the correction and must not outlive it.
  return std::visit(
      [](const auto& change) -> std::string_view {
        using Change = std::decay_t<decltype(change)>;
        if constexpr (std::is_same_v<Change, MemoryCorrection::Replace>) {
          return change.old_words;
        } else if constexpr (std::is_same_v<Change, MemoryCorrection::Relation>) {
          return change.subject;
        } else {
          return change.text;
        }
      },
      correction.change);
}

// Runs only for a single matched memory. Each path returns an answer, even when storing fails, so
// the user reads the reason and the turn does not end in an error.
MemoryRequestOutcome apply_correction(MemoryRequestStore& store, const Matched& found) {
  // Tests the new content and not the whole message, because that is the text that would be
  // stored.
  if (const auto domain = protected_domain_of(found.new_content)) {
    warn_protected("memory correction refused: touches a protected domain", *domain);
    return answered(std::string(kProtectedCorrection));
  }
  if (auto stored = store.store_correction(found); !stored) {
    store.audit_correction(found.id, std::nullopt, audit::AuditResult::failed);
    // The service's own texts may close with a full stop already.
    const std::string_view reason = stored.error();
    // A full stop is added only if the reason lacks one: "Datenbankfehler" becomes
    // "Datenbankfehler.", while a reason already ending in "." stays as it is.
    return answered(
        fmt::format("Ich konnte die Korrektur nicht speichern: {}{}\n\nDie bisherige Erinnerung "
                    "steht unverändert.",
                    reason, reason.ends_with('.') ? "" : "."));
  }
  // Written after the store has accepted the change, so a success entry never precedes the write.
  // The sensitivity is that of the new content.
  store.audit_correction(found.id, is_sensitive_memory_text(found.new_content),
                         audit::AuditResult::success);
  return answered(fmt::format(
      "Korrigiert: „{}“ → „{}“\n\nDie alte Version bleibt als Verlauf erhalten. War das die "
      "falsche Erinnerung? Unter Einstellungen → Gedächtnis kannst du beide sehen und die "
      "Änderung zurücknehmen.",
      found.content, found.new_content));
}

// Detection can also fire on a message that only sounds like a correction. explicit_request tells
// the two apart and decides whether an unclear match is worth a reply.
StageResult correct(MemoryRequestStore& store, std::string_view message) {
  const auto correction = detect_memory_correction(message);
  if (!correction) {
    return std::nullopt;
  }
  MIREVAST_TRY(const auto candidates, store.correction_candidates());
  // With no memory to correct, the message is left to remember and capture_candidate, which may
  // still store it as something new.
  if (candidates.empty()) {
    return std::nullopt;
  }
  const MemoryReferenceMatch match = match_memory_reference(candidates, *correction);
  const bool asked = correction->explicit_request;
  if (const auto* found = std::get_if<Matched>(&match)) {
    return apply_correction(store, *found);
  }
  // Unchanged and Sensitive are answered even without an explicit request, since a particular
  // reason already stands against a write.
  if (const auto* same = std::get_if<Unchanged>(&match)) {
    return answered(fmt::format("Das ist schon so gespeichert: „{}“", same->content));
  }
  if (std::holds_alternative<Sensitive>(match)) {
    return answered(std::string(kSensitiveAnswer));
  }
  // Asks back only if the user explicitly requested a change; otherwise an ordinary sentence that
  // happens to fit several memories would be met with a question.
  if (const auto* several = std::get_if<Ambiguous>(&match); several && asked) {
    return answered(fmt::format(
        "Das kann ich nicht eindeutig zuordnen — dazu passen {} Erinnerungen:\n{}\n\nSag mir, "
        "welche gemeint ist („Ersetze X durch Y“), oder ändere sie direkt unter Einstellungen → "
        "Gedächtnis. Ich habe nichts verändert.",
        several->contents.size(), bullet_list(several->contents)));
  }
  if (std::holds_alternative<NoReplacement>(match) && asked) {
    return answered(fmt::format(
        "Ich weiß nicht, welchen Teil ich ersetzen soll: „{}“. Sag es als „Ersetze X durch Y“, "
        "oder ändere die Erinnerung direkt unter Einstellungen → Gedächtnis. Ich habe nichts "
        "verändert.",
        target_words(*correction)));
  }
  // Reached when nothing matched, or when the match was unclear and no change was requested; the
  // later steps then see the message.
  return std::nullopt;
}

// --- Remembering --------------------------------------------------------------------------

StageResult remember(MemoryRequestStore& store, std::string_view message) {
  const auto statement = extract_memory_statement(message);
  if (!statement) {
    return std::nullopt;
  }
  // Runs before the store is called, so a refused statement leaves no row behind. Unlike a refused
  // proposal, it is answered, because the user asked for it to be saved.
  if (const auto domain = protected_domain_of(*statement)) {
    warn_protected("explicit memory write refused: touches a protected domain", *domain);
    const MemoryOutcome refused{MemoryOutcomeKind::refused, 0};
    return answered(answer_checks::validate_direct_reply(std::string(kProtectedStatement), refused),
                    refused);
  }
  // A storage error leaves the function here, so "Gemerkt" is said only once the statement has
  // been stored.
  MIREVAST_TRY(store.remember(*statement));
  const MemoryOutcome saved{MemoryOutcomeKind::saved, 0};
  return answered(
      answer_checks::validate_direct_reply(fmt::format("Gemerkt: „{}“", *statement), saved), saved);
}

// Written for the model, not the user: it tells the model to present the statement as an
// unconfirmed proposal, so that its reply does not claim the change is already in effect.
std::string candidate_hint(std::string_view text, std::string_view kind) {
  return fmt::format(
      "Hinweis: Die Aussage \"{}\" wurde als VORSCHLAG (Kind: {}) gespeichert, nicht als "
      "bestätigte Korrektur. Sie wird erst wirksam, nachdem der Nutzer sie unter Einstellungen → "
      "Gedächtnis bestätigt hat — bis dahin bleibt der alte Wert aktiv und wird bei künftigen "
      "Fragen weiter verwendet. Sag das dem Nutzer ehrlich (z. B. \"Ich habe das als Vorschlag "
      "vorgemerkt — bitte bestätige es unter Einstellungen → Gedächtnis, damit es aktiv wird\"), "
      "statt zu behaupten, die Korrektur sei bereits aktiv oder gespeichert im Sinne von sofort "
      "wirksam.",
      text, kind);
}

// Never answers and never fails the turn.
MemoryRequestOutcome capture_candidate(MemoryRequestStore& store, std::string_view message) {
  const auto classified = classify_memory_statement(message);
  if (!classified) {
    return {};
  }
  const auto [kind, text] = *classified;
  // A protected proposal is dropped with only a log entry, and the chat turn goes on as if nothing
  // had been recognized.
  if (const auto domain = protected_domain_of(text)) {
    warn_protected("memory candidate refused: touches a protected domain", *domain);
    return {};
  }
  // The failure is logged and swallowed, because the user did not ask for anything to be stored
  // and should still get a normal answer.
  if (auto stored = store.propose(kind, text); !stored) {
    logging::warn(kRequestsTarget,
                  "memory candidate capture failed, continuing chat turn: " + stored.error());
    return {};
  }
  // Outcome and hint are returned only after the proposal was stored; without an answer, the turn
  // continues and passes both on.
  return {std::nullopt, {MemoryOutcomeKind::suggested, 0}, candidate_hint(text, kind)};
}

}  // namespace

// No contents gives the "nichts gespeichert" sentence with the subject, one gives "Vergessen:
// „…“", and two or more give a count followed by a bullet for each. Unlike bullet_list it does not
// shorten the list, so everything deleted is shown.
std::string compose_forget_reply(std::string_view subject,
                                 const std::vector<std::string>& contents) {
  if (contents.empty()) {
    return fmt::format("Dazu habe ich nichts gespeichert — es gibt nichts zu „{}“ zu vergessen.",
                       subject);
  }
  if (contents.size() == 1) {
    return fmt::format("Vergessen: „{}“", contents.front());
  }
  std::string reply = fmt::format("{} Erinnerungen vergessen:", contents.size());
  for (const std::string& content : contents) {
    reply += fmt::format("\n• {}", content);
  }
  return reply;
}

std::expected<MemoryRequestOutcome, turn::StageError> handle_memory_requests(
    MemoryRequestStore& store, std::string_view message) {
  // The order decides when a message fits several steps: forgetting comes before correcting, and
  // both before remembering. The three functions need identical signatures to share this list. An
  // error from one step ends the request without trying the next.
  for (const auto stage : {forget, correct, remember}) {
    MIREVAST_TRY(auto outcome, stage(store, message));
    if (outcome) {
      return std::move(*outcome);
    }
  }
  // Comes last because it never answers; run earlier, it could store a proposal for a message that
  // is really a request.
  return capture_candidate(store, message);
}

}  // namespace mirevast::memory

#include "domains/chat/memory_requests.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <variant>

#include "base/try.hpp"
#include "domains/answer_checks/reply_verifier.hpp"
#include "domains/memory/memory_audit.hpp"
#include "domains/memory/memory_correction.hpp"
#include "domains/memory/memory_forget.hpp"
#include "domains/memory/memory_forget_request.hpp"
#include "domains/memory/memory_reference.hpp"
#include "domains/memory/memory_sensitivity.hpp"
#include "domains/memory/memory_statement.hpp"
#include "domains/memory/memory_store.hpp"
#include "domains/memory/memory_supersede.hpp"
#include "domains/memory/memory_writes.hpp"
#include "domains/memory/protected_domain.hpp"
#include "logging/logging.hpp"

namespace mirevast::chat {

namespace {

using answer_checks::MemoryOutcomeKind;
using answer_checks::MemoryTurnOutcome;

constexpr std::string_view kTarget = "mirevast::commands::chat_commands";
constexpr std::size_t kListedMemories = 5;

constexpr std::string_view kForgetAudit = "memory_forget_from_chat";
constexpr std::string_view kCorrectAudit = "memory_correct_from_chat";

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

using StageResult = std::expected<std::optional<MemoryRequestOutcome>, ChatError>;

MemoryRequestOutcome answered(std::string text, MemoryTurnOutcome memory = {}) {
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

void warn_protected(std::string_view message, memory::ProtectedDomain domain) {
  logging::warn(kTarget, message, {{"domain", std::string(memory::protected_domain_name(domain))}});
}

// --- Forgetting ---------------------------------------------------------------------------

std::string ambiguous_forget_reply(const std::vector<std::string>& contents) {
  return fmt::format(
      "Das kann ich nicht eindeutig zuordnen — dazu passen {} Erinnerungen:\n{}\n\nSag mir "
      "genauer, welche ich vergessen soll, oder lösche sie direkt unter Einstellungen → "
      "Gedächtnis. Ich habe nichts gelöscht.",
      contents.size(), bullet_list(contents));
}

StageResult forget(sqlite3* db, std::string_view scope, std::string_view message) {
  const auto subject = memory::parse_memory_correction(message);
  if (!subject) {
    return std::nullopt;
  }
  auto outcome = memory::forget_matching_memories(db, scope, *subject);
  if (!outcome) {
    return std::unexpected(chat_error(outcome.error()));
  }
  const MemoryTurnOutcome nothing{MemoryOutcomeKind::nothing_deleted, 0};
  if (const auto* several = std::get_if<memory::ForgetAmbiguous>(&*outcome)) {
    return answered(ambiguous_forget_reply(several->contents), nothing);
  }
  std::vector<std::string> contents;
  if (const auto* forgotten = std::get_if<memory::Forgotten>(&*outcome)) {
    for (const memory::MemoryRecord& row : forgotten->memories) {
      memory::audit_memory_change(db, kForgetAudit, std::to_string(row.id), row.type,
                                  row.sensitivity, audit::RiskLevel::high,
                                  audit::AuditResult::success);
      contents.push_back(row.content);
    }
  }
  const MemoryTurnOutcome memory =
      contents.empty() ? nothing : MemoryTurnOutcome{MemoryOutcomeKind::deleted, contents.size()};
  return answered(
      answer_checks::validate_direct_reply(compose_forget_reply(*subject, contents), memory),
      memory);
}

// --- Correcting ---------------------------------------------------------------------------

// The words by which the correction names what it changes.
std::string_view target_words(const memory::MemoryCorrection& correction) {
  return std::visit(
      [](const auto& change) -> std::string_view {
        using Change = std::decay_t<decltype(change)>;
        if constexpr (std::is_same_v<Change, memory::MemoryCorrection::Replace>) {
          return change.old_words;
        } else if constexpr (std::is_same_v<Change, memory::MemoryCorrection::Relation>) {
          return change.subject;
        } else {
          return change.text;
        }
      },
      correction.change);
}

std::optional<std::int64_t> local_id(std::string_view id) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
  if (error != std::errc{} || end != id.data() + id.size()) {
    return std::nullopt;
  }
  return value;
}

MemoryRequestOutcome failed_correction(sqlite3* db, std::string_view target,
                                       std::string_view reason) {
  memory::audit_memory_change(db, kCorrectAudit, target, "fact", std::nullopt,
                              audit::RiskLevel::medium, audit::AuditResult::failed);
  return answered(
      fmt::format("Ich konnte die Korrektur nicht speichern: {}.\n\nDie bisherige Erinnerung steht "
                  "unverändert.",
                  reason));
}

MemoryRequestOutcome apply_correction(sqlite3* db, std::string_view scope,
                                      const memory::Matched& found) {
  if (const auto domain = memory::protected_domain_of(found.new_content)) {
    warn_protected("memory correction refused: touches a protected domain", *domain);
    return answered(std::string(kProtectedCorrection));
  }
  const auto id = local_id(found.id);
  if (!id) {
    return failed_correction(db, found.id, "unbekannte Erinnerung");
  }
  auto stored = memory::supersede_memory_row(db, scope, found.new_content, "chat:correction", *id);
  if (!stored) {
    logging::warn(kTarget, "memory correction could not be stored",
                  {{"error", stored.error().message}});
    return failed_correction(db, found.id,
                             stored.error().kind == db::DbErrorKind::row_not_found
                                 ? "unbekannte Erinnerung"
                                 : "Datenbankfehler");
  }
  memory::audit_memory_change(db, kCorrectAudit, found.id, "fact",
                              memory::is_sensitive_memory_text(found.new_content),
                              audit::RiskLevel::medium, audit::AuditResult::success);
  return answered(fmt::format(
      "Korrigiert: „{}“ → „{}“\n\nDie alte Version bleibt als Verlauf erhalten. War das die "
      "falsche Erinnerung? Unter Einstellungen → Gedächtnis kannst du beide sehen und die "
      "Änderung zurücknehmen.",
      found.content, found.new_content));
}

StageResult correct(sqlite3* db, std::string_view scope, std::string_view message) {
  const auto correction = memory::detect_memory_correction(message);
  if (!correction) {
    return std::nullopt;
  }
  auto candidates = memory::list_live_memory_texts(db, scope);
  if (!candidates) {
    return std::unexpected(chat_error(candidates.error()));
  }
  if (candidates->empty()) {
    return std::nullopt;
  }
  const memory::MemoryReferenceMatch match =
      memory::match_memory_reference(*candidates, *correction);
  const bool asked = correction->explicit_request;
  if (const auto* found = std::get_if<memory::Matched>(&match)) {
    return apply_correction(db, scope, *found);
  }
  if (const auto* same = std::get_if<memory::Unchanged>(&match)) {
    return answered(fmt::format("Das ist schon so gespeichert: „{}“", same->content));
  }
  if (std::holds_alternative<memory::Sensitive>(match)) {
    return answered(std::string(kSensitiveAnswer));
  }
  if (const auto* several = std::get_if<memory::Ambiguous>(&match); several && asked) {
    return answered(fmt::format(
        "Das kann ich nicht eindeutig zuordnen — dazu passen {} Erinnerungen:\n{}\n\nSag mir, "
        "welche gemeint ist („Ersetze X durch Y“), oder ändere sie direkt unter Einstellungen → "
        "Gedächtnis. Ich habe nichts verändert.",
        several->contents.size(), bullet_list(several->contents)));
  }
  if (std::holds_alternative<memory::NoReplacement>(match) && asked) {
    return answered(fmt::format(
        "Ich weiß nicht, welchen Teil ich ersetzen soll: „{}“. Sag es als „Ersetze X durch Y“, "
        "oder ändere die Erinnerung direkt unter Einstellungen → Gedächtnis. Ich habe nichts "
        "verändert.",
        target_words(*correction)));
  }
  return std::nullopt;
}

// --- Remembering --------------------------------------------------------------------------

StageResult remember(sqlite3* db, std::string_view scope, std::string_view message) {
  const auto statement = memory::extract_memory_statement(message);
  if (!statement) {
    return std::nullopt;
  }
  if (const auto domain = memory::protected_domain_of(*statement)) {
    warn_protected("explicit memory write refused: touches a protected domain", *domain);
    const MemoryTurnOutcome refused{MemoryOutcomeKind::refused, 0};
    return answered(answer_checks::validate_direct_reply(std::string(kProtectedStatement), refused),
                    refused);
  }
  auto stored = memory::write_confirmed_memory(db, scope, "fact", *statement, "chat:explicit");
  if (!stored) {
    return std::unexpected(chat_error(stored.error()));
  }
  const MemoryTurnOutcome saved{MemoryOutcomeKind::saved, 0};
  return answered(
      answer_checks::validate_direct_reply(fmt::format("Gemerkt: „{}“", *statement), saved), saved);
}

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
MemoryRequestOutcome capture_candidate(sqlite3* db, std::string_view scope,
                                       std::string_view message) {
  const auto classified = memory::classify_memory_statement(message);
  if (!classified) {
    return {};
  }
  const auto [kind, text] = *classified;
  if (const auto domain = memory::protected_domain_of(text)) {
    warn_protected("memory candidate refused: touches a protected domain", *domain);
    return {};
  }
  auto stored = memory::insert_memory_candidate(db, scope, kind, text, "chat:candidate", 0.6);
  if (!stored) {
    logging::warn(kTarget, "memory candidate capture failed, continuing chat turn: " +
                               stored.error().message);
    return {};
  }
  return {std::nullopt, {MemoryOutcomeKind::suggested, 0}, candidate_hint(text, kind)};
}

}  // namespace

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

std::expected<MemoryRequestOutcome, ChatError> handle_memory_requests(sqlite3* db,
                                                                      std::string_view scope,
                                                                      std::string_view message) {
  for (const auto stage : {forget, correct, remember}) {
    MIREVAST_TRY(auto outcome, stage(db, scope, message));
    if (outcome) {
      return std::move(*outcome);
    }
  }
  return capture_candidate(db, scope, message);
}

}  // namespace mirevast::chat
